#include "WindowOpener.h"

#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

struct ModalScript::State {
    QQueue<ModalScript::Step> steps;
    int unexpected = 0;
    QStringList opened;
    State *outer = nullptr;   // the script this one stands in for while it lives
};

namespace {

// The script in charge: the one made last of those still alive.
ModalScript::State *g_script = nullptr;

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
    : m_state(new State)
{
    m_state->outer = g_script;
    g_script = m_state;
}

ModalScript::~ModalScript()
{
    // Scripts end in the reverse order of their making; one that ends early is taken out
    // of the chain all the same, so that no other script is left pointing at it.
    if (g_script == m_state) {
        g_script = m_state->outer;
    } else {
        for (State *s = g_script; s; s = s->outer) {
            if (s->outer == m_state) {
                s->outer = m_state->outer;
                break;
            }
        }
    }
    delete m_state;
}

ModalScript &ModalScript::then(Step step)
{
    m_state->steps.enqueue(std::move(step));
    return *this;
}

int ModalScript::pendingSteps() const
{
    return static_cast<int>(m_state->steps.size());
}

int ModalScript::unexpectedWindows() const
{
    return m_state->unexpected;
}

const QStringList &ModalScript::opened() const
{
    return m_state->opened;
}
