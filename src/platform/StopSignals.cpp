#include "StopSignals.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

// Everything the handler touches is set up before it can run, and it calls only
// functions that are safe inside a signal handler (write, _exit). It wakes two readers
// through pipes: the main thread's event loop and the watchdog.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_received{0};
int g_pipe[2] = {-1, -1};
int g_watchdogPipe[2] = {-1, -1};
std::chrono::milliseconds g_grace{0};
std::function<void()> g_stop;
bool g_installed = false;

extern "C" void onStopSignal(int signal)
{
    int first = 0;
    if (!g_received.compare_exchange_strong(first, signal))
        // Asked again: the orderly stop is taking too long for whoever is asking.
        _exit(128 + signal);
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_watchdogPipe[1], &byte, 1);
    written = write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

// Neither end is inherited by programs the process starts; the write ends never block a
// handler, and the watchdog's read end blocks until there is something to read.
bool makePipe(int ends[2], bool nonBlockingRead)
{
    if (pipe(ends) != 0)
        return false;
    for (int fd : {ends[0], ends[1]})
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    if (nonBlockingRead)
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
    return true;
}

void setHandler(int signal)
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a second signal waits until the first has been noted.
    for (int s : Handled)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Ends the process when the main thread has not done so within the grace time: a busy
// main thread must not keep a shutdown waiting. Nothing is committed by ending here; the
// database engine discards the unfinished transactions of a process that is gone.
void watchdog()
{
    char byte;
    while (read(g_watchdogPipe[0], &byte, 1) != 1) {
    }
    std::this_thread::sleep_for(g_grace);
    _exit(128 + g_received.load());
}

void runStop()
{
    char buffer[16];
    while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    try {
        if (g_stop)
            g_stop();
    } catch (...) {
        // The process ends either way; what was not committed is not kept.
    }
    std::fflush(nullptr);
    _exit(128 + g_received.load());
}

} // namespace

void StopSignals::install(std::function<void()> stop, std::chrono::milliseconds grace)
{
    Q_ASSERT(QCoreApplication::instance());
    if (g_installed)
        return;
    if (!makePipe(g_pipe, true) || !makePipe(g_watchdogPipe, false)) {
        std::perror("StopSignals");
        return;
    }
    g_stop = std::move(stop);
    g_grace = grace;
    std::thread(watchdog).detach();
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { runStop(); });
    g_installed = true;
    for (int s : Handled)
        setHandler(s);
}

void StopSignals::reclaim() noexcept
{
    if (!g_installed)
        return;
    for (int s : Handled) {
        struct sigaction current = {};
        sigaction(s, nullptr, &current);
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != onStopSignal)
            setHandler(s);
    }
}

#else

// Windows sends a program with windows none of these signals: a closing session closes
// its windows instead.
void StopSignals::install(std::function<void()>, std::chrono::milliseconds)
{
}

void StopSignals::reclaim() noexcept
{
}

#endif
