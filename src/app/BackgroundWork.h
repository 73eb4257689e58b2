#pragma once

#include "AppError.h"

#include <QObject>

#include <functional>
#include <optional>

class QThread;

// A piece of long database work (a backup, a restore) on a thread of its own, with its own
// attachments to the engine, so that the window that started it goes on at once. The
// work's error is kept for the window to tell; nothing here shows anything.
class BackgroundWork : public QObject
{
    Q_OBJECT
public:
    // Starts the work at once.
    explicit BackgroundWork(std::function<void()> work, QObject *parent = nullptr);
    // Waits for the work: the engine must not be shut down under a running service.
    ~BackgroundWork() override;

    bool isFinished() const;
    // Waits at most `ms` milliseconds (-1: as long as it takes); true when it has ended.
    bool wait(int ms = -1);
    // Once finished: the error that ended the work, if it failed.
    const std::optional<AppError> &error() const { return m_error; }

signals:
    // Emitted in the thread this object lives in, after the work has ended.
    void finished();

private:
    QThread *m_thread = nullptr;
    std::optional<AppError> m_error;
};

// Runs the work in the background under a progress window without "İptal" (the engine's
// services cannot be stopped half-way), the window's input held meanwhile, and throws the
// work's error in the caller's thread. `measure`, when given, says how far the work is
// (done, total); without it the bar only shows that work goes on.
void runWithProgress(QWidget *window, const QString &label, const std::function<void()> &work,
                     const std::function<std::pair<qint64, qint64>()> &measure = {});
