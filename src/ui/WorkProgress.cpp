/*
 * Wraps a window-modal QProgressDialog on a 0–1000 scale and tells the work whether to go on.
 * advance() and pulse() both give the dialog a value, then run any installed ProgressScript step
 * and count the call; the script is kept in a single pointer for this file.
 */
#include "WorkProgress.h"

#include "Dialogs.h"

#include <QProgressDialog>

namespace {

constexpr int ShowAfterMs = 500;
constexpr int Steps = 1000;

struct ScriptState
{
    ProgressScript::Step step;
    int advances = 0;
};

ScriptState *g_script = nullptr;

} // namespace

WorkProgress::WorkProgress(QWidget *window, const QString &label, bool cancellable)
    : m_dialog(std::make_unique<QProgressDialog>(label, QStringLiteral("İptal"), 0, Steps, window))
{
    if (!cancellable)
        m_dialog->setCancelButton(nullptr);
    m_dialog->setWindowTitle(Dialogs::programTitle());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(ShowAfterMs);
    // Reaching the maximum neither hides nor resets the dialog, so the work decides when it ends.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

WorkProgress::~WorkProgress() = default;

bool WorkProgress::advance(qint64 done, qint64 total)
{
    if (m_dialog->wasCanceled())
        return false;
    // Done is capped at total and scaled: 3 of 8 gives 375, 9 of 8 gives 1000, and a total of 0 or
    // less shows the bar full.
    const int value = total > 0 ? static_cast<int>(std::min<qint64>(done, total) * Steps / total) : Steps;
    // A modal progress dialog takes the user's clicks (on "İptal") while it is given a value.
    if (value != m_dialog->value())
        m_dialog->setValue(value);
    if (g_script) {
        ++g_script->advances;
        g_script->step(*m_dialog);
    }
    return !m_dialog->wasCanceled();
}

bool WorkProgress::pulse()
{
    // A range of 0 to 0 turns the bar into a busy indicator; it is set only once.
    if (m_dialog->maximum() != 0)
        m_dialog->setRange(0, 0);
    // A busy bar moves only when it is given a value.
    m_dialog->setValue(0);
    if (g_script) {
        ++g_script->advances;
        g_script->step(*m_dialog);
    }
    return !m_dialog->wasCanceled();
}

ProgressScript::ProgressScript(Step step)
{
    g_script = new ScriptState{std::move(step), 0};
}

ProgressScript::~ProgressScript()
{
    // Once the pointer is cleared, advances() reports 0.
    delete g_script;
    g_script = nullptr;
}

int ProgressScript::advances() const
{
    return g_script ? g_script->advances : 0;
}
