#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of a long piece of work (an export): Qt's progress dialog over the
// window, with "İptal", shown only when the work looks like taking more than half a
// second. The work asks advance() now and then and stops when it says so.
class WorkProgress
{
public:
    // Work that cannot be stopped half-way (a backup the engine is writing) gets no "İptal".
    WorkProgress(QWidget *window, const QString &label, bool cancellable = true);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // Shows how far the work is; false once the user has pressed "İptal".
    bool advance(qint64 done, qint64 total);
    // For work whose end cannot be foreseen: a bar that only shows that work goes on.
    bool pulse();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Test seam: a step run on the progress dialog at every advance, whether or not the dialog
// has appeared yet, to act on it as the user would (press "İptal"). It installs itself for
// its lifetime.
class ProgressScript
{
public:
    using Step = std::function<void(QProgressDialog &dialog)>;

    explicit ProgressScript(Step step);
    ~ProgressScript();
    ProgressScript(const ProgressScript &) = delete;
    ProgressScript &operator=(const ProgressScript &) = delete;

    // How many times the work reported its progress.
    int advances() const;
};
