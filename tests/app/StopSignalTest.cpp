// The system asks the program to end while a card holds changes that were posted but not
// saved. The program is a process of its own (stop-driver, started as the program starts);
// the ledger is read afterwards from this process. On the embedded engine this process
// can open the ledger only once the program has let go of the file; on a server the
// program's attachments must be gone.

#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "IniFile.h"
#include "Query.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace {

struct StopCase
{
    const char *name;
    int signal;
    bool busy;     // the main thread does not answer: the watchdog ends the process
    bool server;   // the ledger on the Firebird test server instead of the embedded engine
    int again = 0; // a second signal soon after the first: the process ends at once, by it
    bool background = false;   // work in the background (as the day's backup) runs statements meanwhile
};

void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.name;
}

class StopSignalTest : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(StopSignalTest, LeavesWithinTwoSecondsKeepingNothingUnsavedAndReleasingTheLedger)
{
    const StopCase &c = GetParam();
    DatabaseSettings settings{{}, QStringLiteral("SYSDBA"), {}, false};
    TestDatabase db;
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA) "
                                            "values (1000, CURRENT_DATE, 'Kira', 'TL', 100)"));
    settings.folder = db.folder();
    if (c.server) {
        const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
        if (host.isEmpty())
            GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
        openFolderToServer(db.folder());
        settings = {host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                    qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    }
    const QString ledger = DatabaseFiles::ledgerFile(settings.folder, db.ledgerName());
    QTemporaryDir settingsFolder;
    ASSERT_TRUE(settingsFolder.isValid());
    IniFile ini(QDir(settingsFolder.path()).filePath(QStringLiteral("Db_Ayar.ini")));
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"), settings.folder);
    if (settings.hasPassword)
        ini.setValue(QStringLiteral("BAGLANTI"), QStringLiteral("Sifre"), settings.password);
    ini.save();

    QProcess program;
    QStringList arguments{settingsFolder.path()};
    if (c.busy)
        arguments << QStringLiteral("busy");
    if (c.background)
        arguments << QStringLiteral("background");
    program.start(QStringLiteral(NURV_STOP_DRIVER), arguments);
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    while (!output.contains("hazır\n") && program.state() == QProcess::Running && program.waitForReadyRead(60000))
        output += program.readAllStandardOutput();
    ASSERT_TRUE(output.contains("hazır\n")) << program.readAllStandardError().toStdString();

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
    if (c.again) {
        QThread::msleep(100);
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.again), 0);
    }
    ASSERT_TRUE(program.waitForFinished(10000));
    const qint64 exitMs = clock.elapsed();
    std::cout << "[ exit     ] " << c.name << ": " << exitMs << " ms\n";
    EXPECT_LT(exitMs, 2000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 128 + (c.again ? c.again : c.signal));

    // The embedded engine refuses a ledger that another process's engine still holds.
    clock.restart();
    EXPECT_EQ(scalar(settings, ledger, QStringLiteral("select ACIKLAMA || ' ' || HARCAMA from TBL_HARCAMA where ID = 1000")),
              QVariant(QStringLiteral("Kira 100.00")));
    std::cout << "[ reopen   ] " << c.name << ": " << clock.elapsed() << " ms\n";
    EXPECT_EQ(scalar(settings, ledger, QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 1)
        << "the new record the card posted is not kept";
    if (c.server) {
        EXPECT_EQ(scalar(settings, ledger, QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                                           "where MON$SYSTEM_FLAG = 0 and MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
                      .toInt(),
                  0)
            << "the program detached from the server";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"SIGTERM", SIGTERM, false, false},
                                           StopCase{"SIGINT", SIGINT, false, false},
                                           StopCase{"SIGHUP", SIGHUP, false, false},
                                           StopCase{"SIGTERM_busy", SIGTERM, true, false},
                                           StopCase{"SIGTERM_busy_then_SIGINT", SIGTERM, true, false, SIGINT},
                                           StopCase{"SIGTERM_server", SIGTERM, false, true},
                                           StopCase{"SIGTERM_background", SIGTERM, false, false, 0, true},
                                           StopCase{"SIGTERM_server_background", SIGTERM, false, true, 0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
