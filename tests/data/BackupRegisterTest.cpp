// The catalogue's record of the backups on a server: which file of the ring a backup goes
// into, the day's backup, and two workstations starting one at the same moment.

#include "BackupRegister.h"
#include "Connection.h"
#include "DataError.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Morning(QDate(2026, 12, 13), QTime(9, 0, 0));

struct Catalogue {
    explicit Catalogue(const TestDatabase &db)
    {
        connection.setDatabaseName(db.catalogueFile());
        connection.connect();
    }
    ~Catalogue() { connection.disconnect(); }
    Connection connection{QStringLiteral("katalog")};
};

QString ringOf(Connection &catalogue, const QString &code)
{
    QStringList shown;
    for (const BackupRegister::Entry &entry : BackupRegister::entries(catalogue, code))
        shown << QStringLiteral("%1@%2%3").arg(entry.slot).arg(entry.at.toString(QStringLiteral("HH:mm"))).arg(entry.whole ? "" : "…");
    return shown.join(u' ');
}

} // namespace

TEST(BackupRegister, FreeSlotsFirstThenTheOldestAndAFailedBackupFreesItsSlot)
{
    TestDatabase db;
    Catalogue catalogue(db);
    Connection &c = catalogue.connection;
    BackupRegister::ensureTable(c);
    BackupRegister::ensureTable(c);   // a catalogue that has it already is left alone
    const QString a = QStringLiteral("A");

    for (int hour = 0; hour < 3; ++hour)
        EXPECT_EQ(BackupRegister::claim(c, a, 3, Morning.addSecs(3600 * hour)), hour + 1);
    BackupRegister::complete(c, a, 1);
    BackupRegister::complete(c, a, 2);
    EXPECT_EQ(ringOf(c, a), QStringLiteral("1@09:00 2@10:00 3@11:00…"));

    EXPECT_EQ(BackupRegister::claim(c, a, 3, Morning.addSecs(3600 * 3)), 1) << "the oldest is overwritten";
    BackupRegister::release(c, a, 3);
    EXPECT_EQ(ringOf(c, a), QStringLiteral("2@10:00 1@12:00…"));
    EXPECT_EQ(BackupRegister::claim(c, a, 3, Morning.addSecs(3600 * 4)), 3) << "a freed slot before the oldest";
    // Another company has a ring of its own; fewer kept: only the first slots go round.
    EXPECT_EQ(BackupRegister::claim(c, QStringLiteral("B"), 3, Morning), 1);
    EXPECT_EQ(BackupRegister::claim(c, a, 1, Morning.addSecs(3600 * 5)), 1);
    EXPECT_EQ(BackupRegister::claim(c, a, 1, Morning.addSecs(3600 * 6)), 1);
    EXPECT_EQ(ringOf(c, a), QStringLiteral("2@10:00 3@13:00… 1@15:00…"));
}

TEST(BackupRegister, TheDaysBackupIsStartedOnceWhenTwoWorkstationsLogInTogether)
{
    TestDatabase db;
    Catalogue first(db);
    Catalogue second(db);
    BackupRegister::ensureTable(first.connection);
    const QString a = QStringLiteral("A");
    ASSERT_EQ(BackupRegister::claim(first.connection, a, 14, Morning.addDays(-1)), 1);

    {
        // The other workstation is claiming right now: the day's backup is left to it, a
        // backup asked for is refused with a message that says why.
        Transaction claiming(second.connection);
        second.connection.executeImmediate(claiming, QStringLiteral("update YEDEK_KAYDI set TARIH = TARIH where SIRA = 0"));
        EXPECT_EQ(BackupRegister::claim(first.connection, a, 14, Morning, Morning.date()), 0);
        try {
            BackupRegister::claim(first.connection, a, 14, Morning);
            ADD_FAILURE() << "claimed while another workstation held the claim";
        } catch (const DataError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("başka bir bilgisayarda alınıyor"))) << error.message().toStdString();
        }
        claiming.rollback();
    }
    EXPECT_FALSE(BackupRegister::madeOn(first.connection, a, Morning.date()));
    EXPECT_EQ(BackupRegister::claim(second.connection, a, 14, Morning, Morning.date()), 2);
    // Started, not yet whole: the day has its backup on every workstation.
    EXPECT_TRUE(BackupRegister::madeOn(first.connection, a, Morning.date()));
    EXPECT_EQ(BackupRegister::claim(first.connection, a, 14, Morning.addSecs(60), Morning.date()), 0);
}
