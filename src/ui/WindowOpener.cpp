#include "WindowOpener.h"

#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

namespace {

struct ScriptState {
    QQueue<ModalScript::Step> steps;
    int unexpected = 0;
    QStringList opened;
};

ScriptState *g_script = nullptr;

void scheduleScriptStep(QDialog *window)
{
    g_script->opened.append(QString::fromLatin1(window->metaObject()->className()));
    // The step must run inside the window's own modal loop, which starts in exec().
    QTimer::singleShot(0, window, [window] {
        if (!g_script)
            return;
        if (g_script->steps.isEmpty()) {
            ++g_script->unexpected;
            window->close();
            return;
        }
        const ModalScript::Step step = g_script->steps.dequeue();
        step(*window);
    });
}

} // namespace

void WindowOpener::runModal(QDialog *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (g_script)
        scheduleScriptStep(window);
    // exec() frees a delete-on-close dialog itself once its loop has ended.
    window->exec();
}

ModalScript::ModalScript()
{
    g_script = new ScriptState;
}

ModalScript::~ModalScript()
{
    delete g_script;
    g_script = nullptr;
}

ModalScript &ModalScript::then(Step step)
{
    g_script->steps.enqueue(std::move(step));
    return *this;
}

int ModalScript::pendingSteps() const
{
    return static_cast<int>(g_script->steps.size());
}

int ModalScript::unexpectedWindows() const
{
    return g_script->unexpected;
}

const QStringList &ModalScript::opened() const
{
    return g_script->opened;
}
