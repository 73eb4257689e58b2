/*
 * Starts a driver with its standard output on a pipe and waits up to a minute for its ready line.
 * It then lets the driver run for killAfterMs, kills it with SIGKILL, and collects every save it
 * acknowledged. Pipe buffers raw bytes and hands out whole lines. The takeLines lambda turns each
 * line into saved records, and the first line it cannot parse becomes the run's failure. After the
 * kill the pipe is drained to end of file and the child is reaped. A failure is also set when the
 * pipe or the spawn fails, the driver is never ready, or it ends on its own.
 */
#include "DriverRun.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace {

// A driver that needs longer than this to open the ledger is stuck, not slow.
constexpr int StartTimeoutMs = 60'000;
// Compared whole, without its newline; only its first occurrence is skipped as the ready signal.
const QByteArray ReadyLine = QByteArrayLiteral("hazir");

class Pipe
{
public:
    explicit Pipe(int fd) : m_fd(fd) {}
    ~Pipe() { ::close(m_fd); }

    // Waits up to `timeoutMs` for output; returns false at end of file.
    bool read(int timeoutMs)
    {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        // A timeout returns true with no data, so the callers' loops go back to their clock
        // checks.
        if (ready <= 0)
            return true;
        char buffer[4096];
        ssize_t n;
        do
            n = ::read(m_fd, buffer, sizeof buffer);
        while (n < 0 && errno == EINTR);
        // Zero bytes means end of file: every write end is closed.
        if (n <= 0)
            return false;
        m_pending.append(buffer, n);
        return true;
    }

    // The complete lines read so far.
    QList<QByteArray> takeLines()
    {
        QList<QByteArray> lines;
        qsizetype end;
        // Bytes after the last newline wait for the next read; "a\nb" gives "a" and keeps "b".
        while ((end = m_pending.indexOf('\n')) >= 0) {
            lines.append(m_pending.left(end));
            m_pending.remove(0, end + 1);
        }
        return lines;
    }

private:
    int m_fd;
    QByteArray m_pending;
};

int remainingMs(const QElapsedTimer &timer, qint64 totalMs)
{
    // Clamped at zero because a negative poll timeout would wait forever.
    return static_cast<int>(std::max<qint64>(0, totalMs - timer.elapsed()));
}

} // namespace

DriverRun runAndKill(const QString &driver, const QStringList &arguments, int killAfterMs)
{
    DriverRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        run.failure = QStringLiteral("pipe: %1").arg(qt_error_string(errno));
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The child keeps only its stdout as a write end and holds no copy of the read end.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // args owns the bytes that argv points into, so it must outlive posix_spawn.
    std::vector<QByteArray> args{driver.toLocal8Bit()};
    for (const QString &a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // Built before the spawn check so the read end is closed on that early return too.
    Pipe output(fds[0]);
    if (spawned != 0) {
        run.failure = QStringLiteral("%1 could not be started: %2").arg(driver, qt_error_string(spawned));
        return run;
    }

    bool ready = false;
    bool open = true;
    auto takeLines = [&] {
        for (const QByteArray &line : output.takeLines()) {
            if (!ready && line == ReadyLine) {
                ready = true;
                continue;
            }
            const std::optional<QList<SaveRecord::Saved>> saved = SaveRecord::parseLine(QString::fromUtf8(line));
            if (saved)
                run.acknowledged += *saved;
            else if (run.failure.isEmpty())
                run.failure = QStringLiteral("the driver wrote \"%1\"").arg(QString::fromUtf8(line));
        }
    };

    QElapsedTimer timer;
    timer.start();
    while (open && !ready && timer.elapsed() < StartTimeoutMs) {
        open = output.read(remainingMs(timer, StartTimeoutMs));
        takeLines();
    }
    if (ready) {
        // killAfterMs counts from the ready line, not from the start.
        timer.restart();
        while (open && timer.elapsed() < killAfterMs) {
            open = output.read(remainingMs(timer, killAfterMs));
            takeLines();
        }
    }
    const bool endedOnItsOwn = !open;
    ::kill(pid, SIGKILL);
    // What it wrote before it died is still in the pipe.
    while (open) {
        // A blocking read ends, because the killed child's write end closes.
        open = output.read(-1);
        takeLines();
    }
    int status = 0;
    // Reaps the child, retrying when a signal interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ready && run.failure.isEmpty())
        run.failure = endedOnItsOwn ? QStringLiteral("the driver ended before it was ready (status %1)").arg(status)
                                    : QStringLiteral("the driver was not ready within %1 s").arg(StartTimeoutMs / 1000);
    else if (endedOnItsOwn && run.failure.isEmpty())
        run.failure = QStringLiteral("the driver ended on its own (status %1)").arg(status);
    return run;
}
