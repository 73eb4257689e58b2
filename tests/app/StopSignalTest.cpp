// The system asks the program to end while a card holds changes that were posted but not
// saved. The program is a process of its own (stop-driver, started as the program starts);
// the ledger is read afterwards from this process, which the embedded engine lets open it
// only once the program has let go of the file.

#include "DatabaseSettings.h"
#include "TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iostream>

namespace {

struct StopCase
{
    const char *name;
    int signal;
    bool busy;   // the main thread does not answer: the watchdog ends the process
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
    TestDatabase db;
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    writeDatabaseFolder(QDir(settings.path()).filePath(QStringLiteral("Db_Ayar.ini")), db.folder());
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA) "
                                            "values (1000, CURRENT_DATE, 'Kira', 'TL', 100)"));

    QProcess program;
    QStringList arguments{settings.path()};
    if (c.busy)
        arguments << QStringLiteral("busy");
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(NURV_STOP_DRIVER), arguments);
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    while (!output.contains("hazır\n") && program.state() == QProcess::Running && program.waitForReadyRead(60000))
        output += program.readAllStandardOutput();
    ASSERT_TRUE(output.contains("hazır\n")) << program.readAllStandardError().toStdString();

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
    ASSERT_TRUE(program.waitForFinished(10000));
    const qint64 exitMs = clock.elapsed();
    std::cout << "[ exit     ] " << c.name << ": " << exitMs << " ms\n";
    EXPECT_LT(exitMs, 2000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 128 + c.signal);

    // Opening the ledger fails while another process's embedded engine holds it.
    clock.restart();
    EXPECT_EQ(scalar(db.ledgerFile(), QStringLiteral("select ACIKLAMA || ' ' || HARCAMA from TBL_HARCAMA where ID = 1000")),
              QVariant(QStringLiteral("Kira 100.00")));
    std::cout << "[ reopen   ] " << c.name << ": " << clock.elapsed() << " ms\n";
    EXPECT_EQ(scalar(db.ledgerFile(), QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 1)
        << "the new record the card posted is not kept";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"SIGTERM", SIGTERM, false}, StopCase{"SIGINT", SIGINT, false},
                                           StopCase{"SIGHUP", SIGHUP, false},
                                           StopCase{"SIGTERM_busy", SIGTERM, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
