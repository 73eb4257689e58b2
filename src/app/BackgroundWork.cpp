/*
 * Runs one function on a thread of its own and keeps whatever error ended it, so the caller's
 * thread can read it after `finished`. runWithProgress builds on it: it starts the work, ticks a
 * progress window every 100 ms from a local event loop until `finished` quits the loop, then joins
 * the thread and rethrows the stored error where the work was asked for.
 */
#include "BackgroundWork.h"

#include "FbApi.h"
#include "WorkProgress.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

BackgroundWork::BackgroundWork(std::function<void()> work, QObject *parent)
    : QObject(parent)
{
    m_thread = QThread::create([this, work = std::move(work)] {
        // Held for the whole of `work()` and released only after the catches have stored any
        // error.
        const FbApi::BackgroundUse engineInUse;
        try {
            work();
        } catch (const AppError &error) {
            m_error = error;
        } catch (const std::exception &error) {
            m_error = AppError(QStringLiteral("Beklenmeyen bir hata oluştu."), QString::fromLocal8Bit(error.what()));
        }
    });
    // QThread::finished comes from the worker; the connection queues it into our thread,
    // after which the error is safe to read.
    connect(m_thread, &QThread::finished, this, &BackgroundWork::finished);
    m_thread->start();
}

BackgroundWork::~BackgroundWork()
{
    // Joins first, since deleting a QThread that is still running is not allowed.
    m_thread->wait();
    delete m_thread;
}

bool BackgroundWork::isFinished() const
{
    return m_thread->isFinished();
}

bool BackgroundWork::wait(int ms)
{
    // A negative `ms` waits without limit; any other value becomes a deadline from now.
    return ms < 0 ? m_thread->wait() : m_thread->wait(QDeadlineTimer(ms));
}

void runWithProgress(QWidget *window, const QString &label, const std::function<void()> &work,
                     const std::function<std::pair<qint64, qint64>()> &measure)
{
    WorkProgress progress(window, label, false);
    BackgroundWork background(work);
    QEventLoop loop;
    QTimer tick;
    const auto show = [&] {
        if (measure) {
            const auto [done, total] = measure();
            progress.advance(done, total);
        } else {
            progress.pulse();
        }
    };
    QObject::connect(&tick, &QTimer::timeout, &loop, show);
    QObject::connect(&background, &BackgroundWork::finished, &loop, &QEventLoop::quit);
    // Shown once before the timer's first tick, so the window has a value at once.
    show();
    tick.start(100);
    // The progress window is modal to the window; the loop keeps it drawn and answering.
    if (!background.isFinished())
        loop.exec();
    // When the work ended before `exec`, the loop is skipped; either way the join comes before
    // `error()` is read.
    background.wait();
    if (background.error())
        throw *background.error();
}
