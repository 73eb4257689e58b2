// The catalogue's record of the backups on a server: which file of the ring a backup goes
// into, the day's backup, and two workstations starting one at the same moment.

#include "BackupRegister.h"
#include "Connection.h"
#include "DataError.h"
#include "ExpectFailure.h"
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
    const auto backUp = [&](int keep, int hour) {
        const int slot = BackupRegister::claim(c, a, keep, Morning.addSecs(3600 * hour));
        BackupRegister::complete(c, a, slot);
        return slot;
    };

    for (int hour = 0; hour < 3; ++hour)
        EXPECT_EQ(backUp(3, hour), hour + 1);
    EXPECT_EQ(ringOf(c, a), QStringLiteral("1@09:00 2@10:00 3@11:00"));
    EXPECT_EQ(backUp(3, 3), 1) << "the oldest is overwritten";
    EXPECT_EQ(BackupRegister::claim(c, a, 3, Morning.addSecs(3600 * 4)), 2);
    EXPECT_EQ(ringOf(c, a), QStringLiteral("3@11:00 1@12:00 2@13:00…"));
    BackupRegister::release(c, a, 2);
    EXPECT_EQ(ringOf(c, a), QStringLiteral("3@11:00 1@12:00"));
    EXPECT_EQ(backUp(3, 5), 2) << "a freed slot before the oldest";
    // Another company has a ring of its own; fewer kept: only the first slots go round.
    EXPECT_EQ(BackupRegister::claim(c, QStringLiteral("B"), 3, Morning), 1);
    EXPECT_EQ(backUp(1, 6), 1);
    EXPECT_EQ(backUp(1, 7), 1);
    EXPECT_EQ(ringOf(c, a), QStringLiteral("3@11:00 2@14:00 1@16:00"));
}

TEST(BackupRegister, TheDaysBackupIsStartedOnceWhenTwoWorkstationsLogInTogether)
{
    TestDatabase db;
    Catalogue first(db);
    Catalogue second(db);
    BackupRegister::ensureTable(first.connection);
    const QString a = QStringLiteral("A");
    ASSERT_EQ(BackupRegister::claim(first.connection, a, 14, Morning.addDays(-1)), 1);
    BackupRegister::complete(first.connection, a, 1);

    {
        // The other workstation is claiming right now: the day's backup is left to it, a
        // backup asked for is refused with a message that says why.
        Transaction claiming(second.connection);
        second.connection.executeImmediate(claiming, QStringLiteral("update YEDEK_KAYDI set TARIH = TARIH where SIRA = 0"));
        EXPECT_EQ(BackupRegister::claim(first.connection, a, 14, Morning, Morning.date()), 0);
        expectFailure([&] { BackupRegister::claim(first.connection, a, 14, Morning); },
                      QStringLiteral("başka bir bilgisayarda alınıyor"));
        claiming.rollback();
    }
    EXPECT_EQ(ringOf(first.connection, a), QStringLiteral("1@09:00")) << "nothing of the refused claims";
    EXPECT_EQ(BackupRegister::claim(second.connection, a, 14, Morning, Morning.date()), 2);
    // Started, not yet whole: the day has its backup on every workstation.
    EXPECT_EQ(BackupRegister::claim(first.connection, a, 14, Morning.addSecs(60), Morning.date()), 0);
}

// A backup that never finished (its workstation stopped on the way) is under way for an
// hour: its slot is not written by another and it is the day's backup. After that it was
// cut off: no backup of its day, and its slot is the first taken again.
TEST(BackupRegister, ABackupCutOffIsNoBackupAndItsSlotIsTakenAgain)
{
    TestDatabase db;
    Catalogue catalogue(db);
    Connection &c = catalogue.connection;
    BackupRegister::ensureTable(c);
    const QString a = QStringLiteral("A");
    ASSERT_EQ(BackupRegister::claim(c, a, 2, Morning.addDays(-1)), 1);
    BackupRegister::complete(c, a, 1);
    ASSERT_EQ(BackupRegister::claim(c, a, 2, Morning), 2);

    EXPECT_EQ(BackupRegister::claim(c, a, 2, Morning.addSecs(600), Morning.date()), 0) << "the day's backup is under way";
    const QString b = QStringLiteral("B");
    ASSERT_EQ(BackupRegister::claim(c, b, 1, Morning), 1);
    // The one slot kept is being written.
    expectFailure([&] { BackupRegister::claim(c, b, 1, Morning.addSecs(600)); }, QStringLiteral("başka bir bilgisayarda alınıyor"));
    EXPECT_EQ(BackupRegister::claim(c, a, 2, Morning.addSecs(7200), Morning.date()), 2);
    EXPECT_EQ(ringOf(c, a), QStringLiteral("1@09:00 2@11:00…"));
}
