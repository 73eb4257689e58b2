#include "StartupBench.h"

#include "AppError.h"
#include "DatabaseSettings.h"
#include "DatabaseSetup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace {

// From the start of the process to the line it prints once its window has been painted;
// what the process does after that (the program goes on filling its window) is not timed.
double timeOneStart(const QString &program, const QStringList &arguments = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NURV_STARTUP_PROBE"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray output;
    while (!output.contains("shown") && process.waitForReadyRead(60000))
        output += process.readAllStandardOutput();
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool finished = process.waitForFinished(60000) && process.exitCode() == 0;
    if (!output.contains("shown") || !finished)
        throw AppError(QStringLiteral("Program açılışta durdu: %1").arg(program),
                       QString::fromLocal8Bit(process.readAllStandardError()));
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

StartupFigures benchStartup(const QString &programPath, const QString &referencePath, const QString &scratchFolder,
                            int runs)
{
    // The program reads its settings beside itself, so it runs as a copy in a folder of
    // its own whose Ayarlar/Db_Ayar.ini names a fresh database folder.
    const QString binFolder = scratchFolder + QStringLiteral("/bin");
    const QString dataFolder = scratchFolder + QStringLiteral("/veri");
    QDir().mkpath(binFolder);
    const QString program = binFolder + QStringLiteral("/nurv-harcama");
    if (!QFile::copy(programPath, program))
        throw AppError(QStringLiteral("Program kopyalanamadı: %1").arg(programPath));
    SetupOptions options;
    options.folder = dataFolder;
    options.user = QStringLiteral("olcum");
    options.password = QStringLiteral("olcum");
    setUpDatabaseFolder(options);
    writeDatabaseFolder(binFolder + QStringLiteral("/Ayarlar/Db_Ayar.ini"), dataFolder);

    // One start of each first, so that both find the libraries in the file cache.
    timeOneStart(program);
    timeOneStart(referencePath);
    const QStringList withText{QStringLiteral("--text")};
    std::vector<double> programTimes, referenceTimes, textReferenceTimes;
    for (int i = 0; i < runs; ++i) {
        programTimes.push_back(timeOneStart(program));
        referenceTimes.push_back(timeOneStart(referencePath));
        textReferenceTimes.push_back(timeOneStart(referencePath, withText));
    }
    return {median(programTimes), median(referenceTimes), median(textReferenceTimes), runs};
}
