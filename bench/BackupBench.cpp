/*
 * Builds a generated ledger and, for each run, times a backup of it made by the program's own
 * `LedgerStore::backUp`, then a `gbak -b` of the same file in a child process. The fastest time of
 * each side is kept, while the two sizes come from the last run. An `AppError` is thrown if `gbak`
 * cannot be found on the path, or if it fails to start or exits non-zero, carrying its standard
 * error.
 */
#include "BackupBench.h"

#include "AppError.h"
#include "BenchLedger.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LedgerStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

double megabytes(const QString &file)
{
    // Converts bytes to MiB, e.g. 5,242,880 bytes gives 5.0.
    return static_cast<double>(QFileInfo(file).size()) / (1024.0 * 1024.0);
}

} // namespace

BackupFigures benchBackup(int rows, const QString &folder, int runs)
{
    QElapsedTimer making;
    making.start();
    const QString ledgerName = makeBenchLedger(rows, folder);
    fprintf(stderr, "  (ledger of %d expenses made in %.0f s)\n", rows, making.elapsed() / 1000.0);
    const QString ledger = DatabaseFiles::ledgerFile(folder, ledgerName);
    const DatabaseSettings settings{QDir(folder).absolutePath(), QStringLiteral("SYSDBA"), {}, false};
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty())
        throw AppError(QStringLiteral("gbak bulunamadı (firebird3.0-utils)."));

    BackupFigures figures;
    figures.rows = rows;
    // Starting at the largest double lets the first run's time win the first `std::min`; with
    // `runs` of zero both times stay at this value.
    figures.programMs = figures.gbakMs = std::numeric_limits<double>::max();
    const QString gbakFile = QDir(folder).filePath(QStringLiteral("gbak.fbk"));
    for (int run = 0; run < runs; ++run) {
        // The program's run holds no attachment afterwards, so the gbak process can open
        // the file (the embedded engine of one process at a time).
        QElapsedTimer timer;
        timer.start();
        // Each run passes a time one second later than the run before.
        const QString file = LedgerStore::forFolder(settings)->backUp(QStringLiteral("BENCH"), ledgerName,
                                                                      QDateTime::currentDateTime().addSecs(run));
        figures.programMs = std::min(figures.programMs, timer.nsecsElapsed() / 1e6);
        figures.programMb = megabytes(file);
        // The program's backup is deleted once measured, so runs do not pile up files in the
        // folder.
        QFile::remove(file);

        // Clears the previous run's `gbak` output before this run writes it again.
        QFile::remove(gbakFile);
        QProcess process;
        timer.restart();
        process.start(gbak, {QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QDir(ledger).absolutePath(), gbakFile});
        // A wait of -1 has no timeout; it returns false if the process never started or did not
        // finish normally.
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            throw AppError(QStringLiteral("gbak -b başarısız oldu."), QString::fromLocal8Bit(process.readAllStandardError()));
        figures.gbakMs = std::min(figures.gbakMs, timer.nsecsElapsed() / 1e6);
        figures.gbakMb = megabytes(gbakFile);
    }
    return figures;
}
