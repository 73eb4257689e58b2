// Posting the recurring entries into a real ledger: each occurrence once, whatever the
// clock, a second workstation or a failure in the middle does.

#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "DataError.h"
#include "RecurringPosting.h"
#include "RecurringStore.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A test ledger holding expense type 7 (Kira) and payment instrument 3 (Banka), both referred to
// by rent(); the connection opened in SetUp serves the whole test.
class RecurringPostingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection.setDatabaseName(db.ledgerFile());
        connection.connect();
        execute(db.ledgerFile(), "insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) values (7, 'Kira')");
        execute(db.ledgerFile(), "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (3, 'Banka')");
    }

    // A monthly rent of 15000.00 TL (1500000 at scale 2) on the 31st from 1 January 2026, so it
    // falls on 31 January, 28 February, 31 March and 30 April.
    RecurringEntry rent()
    {
        RecurringEntry e;
        e.description = QStringLiteral("Dükkan kirası");
        e.type = 7;
        e.instrument = 3;
        e.currency = QStringLiteral("TL");
        e.amount = Money::fromScaled(1500000, 2);
        e.rule.kind = RecurrenceRule::Kind::Monthly;
        e.rule.day = 31;
        e.rule.start = QDate(2026, 1, 1);
        return e;
    }

    // Takes the entry by value, saves it in its own committed transaction and returns the id as
    // RecurringStore::save left it on the copy.
    qint64 save(RecurringEntry e)
    {
        Transaction t(connection);
        RecurringStore::save(t, e);
        t.commit();
        return e.id;
    }

    // The whole expense table in one string, each record as date:amount:type:paid in date then id
    // order, with - for a null type or paid flag.
    QString expenses()
    {
        return scalar(db.ledgerFile(),
                      "select list(TARIH || ':' || HARCAMA || ':' || coalesce(HARCAMA_TURU, '-') || ':' || coalesce(ODENDI, '-'), ' ') "
                      "from (select * from TBL_HARCAMA order by TARIH, ID)")
            .toString();
    }

    qint64 count(const QString &sql) { return scalar(db.ledgerFile(), sql).toLongLong(); }

public:
    // Public so that the free function postTwiceAtOnce can reach the ledger file.
    QString ledgerFile() const { return db.ledgerFile(); }

protected:
    TestDatabase db;
    Connection connection;
};

} // namespace

TEST_F(RecurringPostingTest, PostsEveryOccurrenceDueOnceAndNeverAgain)
{
    save(rent());
    RecurringEntry salary;
    salary.kind = RecurringEntry::Kind::Collection;
    salary.description = QStringLiteral("Danışmanlık");
    salary.fromWhom = QStringLiteral("Işık A.Ş.");
    salary.currency = QStringLiteral("USD");
    salary.amount = Money::fromScaled(25000, 2);
    salary.rule.kind = RecurrenceRule::Kind::EveryDays;
    salary.rule.interval = 14;
    salary.rule.start = QDate(2026, 2, 2);
    save(salary);

    // Up to 1 March: rent on 31 January and 28 February; the collection every 14 days from 2
    // February gives 2 and 16 February, the next being 2 March.
    const RecurringPosting::Result first = RecurringPosting::post(connection, QDate(2026, 3, 1));
    EXPECT_EQ(expenses(), QStringLiteral("2026-01-31:15000.00:7:- 2026-02-28:15000.00:7:-"));
    EXPECT_EQ(scalar(db.ledgerFile(), "select list(TARIH || ':' || TAHSILAT || ':' || KIMDEN || ':' || ODEME_TARIHI, ' ') "
                                      "from (select * from TBL_TAHSILAT order by TARIH)")
                  .toString(),
              QStringLiteral("2026-02-02:250.00:Işık A.Ş.:2026-02-02 2026-02-16:250.00:Işık A.Ş.:2026-02-16"));
    // Totals per kind and currency in Turkish number format: 2 × 15000 = 30.000,00 TL and 2 × 250
    // = 500,00 USD.
    EXPECT_EQ(RecurringPosting::summary(first),
              QStringLiteral("4 düzenli işlem kaydedildi: 2 harcama (30.000,00 TL), 2 tahsilat (500,00 USD)"));

    // Again the same day, and with the clock set back: nothing more.
    EXPECT_TRUE(RecurringPosting::post(connection, QDate(2026, 3, 1)).posted.isEmpty());
    EXPECT_TRUE(RecurringPosting::post(connection, QDate(2026, 1, 15)).posted.isEmpty());
    // A posted record the user deleted stays deleted.
    execute(db.ledgerFile(), "delete from TBL_HARCAMA where TARIH = '2026-01-31'");
    // The amount changed: from the next occurrence on.
    RecurringEntry changed = RecurringStore::entries(*std::make_unique<Transaction>(connection)).first();
    changed.amount = Money::fromScaled(1600000, 2);
    save(changed);
    // Up to 30 April: rent on 31 March and 30 April at the new 16000, collections on 2, 16 and 30
    // March and 13 and 27 April.
    const RecurringPosting::Result later = RecurringPosting::post(connection, QDate(2026, 4, 30));
    EXPECT_EQ(expenses(), QStringLiteral("2026-02-28:15000.00:7:- 2026-03-31:16000.00:7:- 2026-04-30:16000.00:7:-"));
    EXPECT_EQ(later.posted.size(), 7);   // two rents and five collections
    // Four occurrence rows from the first posting plus seven now; the deleted 31 January expense
    // keeps its row and was not posted again.
    EXPECT_EQ(count("select count(*) from DUZENLI_KAYIT"), 11);
}

TEST_F(RecurringPostingTest, PausedEndedAndDeletedEntriesPostNothingAndADeletedTypeIsToldOnce)
{
    RecurringEntry paused = rent();
    paused.active = false;
    save(paused);
    RecurringEntry ended = rent();
    ended.rule.end = QDate(2026, 1, 31);
    save(ended);
    RecurringEntry counted = rent();
    counted.rule.count = 1;
    counted.rule.day = 10;
    const qint64 countedId = save(counted);

    RecurringEntry open = rent();
    open.rule.day = 20;
    save(open);

    // The type is deleted before the first posting, so every record posted below has a null type.
    execute(db.ledgerFile(), "delete from TBL_HARCAMA_TURU where ID = 7");
    // Up to 28 February: counted gives 10 January, open 20 January and 20 February, ended only 31
    // January; paused gives nothing, four expenses in all.
    const RecurringPosting::Result first = RecurringPosting::post(connection, QDate(2026, 2, 28));
    EXPECT_EQ(expenses(), QStringLiteral("2026-01-10:15000.00:-:- 2026-01-20:15000.00:-:- 2026-01-31:15000.00:-:- "
                                         "2026-02-20:15000.00:-:-"));
    // Three notices, matching the three entries that posted in this run.
    ASSERT_EQ(first.notices.size(), 3) << first.notices.join(u'\n').toStdString();
    EXPECT_EQ(first.notices.first(),
              QStringLiteral("\"Dükkan kirası\" düzenli işleminin türü silinmiş; kayıtları türü olmadan yazıldı."));

    // Told once: the entries have forgotten the type; the paused one never posts.
    const RecurringPosting::Result second = RecurringPosting::post(connection, QDate(2026, 6, 30));
    EXPECT_TRUE(second.notices.isEmpty()) << second.notices.join(u'\n').toStdString();
    EXPECT_EQ(second.posted.size(), 4);
    EXPECT_EQ(count("select count(*) from TBL_HARCAMA"), 8);

    // Deleting an entry deletes what it posted from the occurrences, not the records.
    Transaction t(connection);
    RecurringStore::remove(t, countedId);
    t.commit();
    EXPECT_EQ(count(QStringLiteral("select count(*) from DUZENLI_KAYIT where DUZENLI_ID = %1").arg(countedId)), 0);
    EXPECT_EQ(count("select count(*) from TBL_HARCAMA where TARIH = '2026-01-10'"), 1);
}

TEST_F(RecurringPostingTest, ARefusedRecordRollsTheWholePostingBackAndTheNextOnePostsIt)
{
    save(rent());
    // A trigger of the test's own refuses the second record, as a full disk or a lost
    // server would in the middle of the posting.
    execute(db.ledgerFile(), "create exception E_TEST 'refused'");
    // The trigger refuses only 28 February, so 31 January is inserted first and has to be undone.
    execute(db.ledgerFile(), "create trigger T_TEST for TBL_HARCAMA before insert as begin "
                             "if (new.TARIH = '2026-02-28') then exception E_TEST; end");
    // post throws DbError, and the counts below show that neither the 31 January expense nor any
    // occurrence row is kept.
    EXPECT_THROW(RecurringPosting::post(connection, QDate(2026, 3, 31)), DbError);
    EXPECT_EQ(count("select count(*) from TBL_HARCAMA"), 0);
    EXPECT_EQ(count("select count(*) from DUZENLI_KAYIT"), 0);

    execute(db.ledgerFile(), "drop trigger T_TEST");
    // With the trigger dropped, up to 31 March posts 31 January, 28 February and 31 March.
    EXPECT_EQ(RecurringPosting::post(connection, QDate(2026, 3, 31)).posted.size(), 3);
    EXPECT_EQ(count("select count(*) from TBL_HARCAMA"), 3);
}

// Two workstations posting at the same moment, round after round, each on a connection of
// its own (through the test server as well, when there is one): every occurrence once.
void postTwiceAtOnce(RecurringPostingTest &test, const DatabaseSettings &settings, const QString &ledger, Connection &mine);

TEST_F(RecurringPostingTest, TwoPostingsAtOnceNeverPostAnOccurrenceTwice)
{
    // Twenty entries every 1 to 5 days (interval 1 + i % 5), all starting 1 January, so each round
    // has many occurrences for the two postings to share.
    for (int i = 0; i < 20; ++i) {
        RecurringEntry e = rent();
        e.rule.kind = RecurrenceRule::Kind::EveryDays;
        e.rule.interval = 1 + i % 5;
        save(e);
    }
    postTwiceAtOnce(*this, DatabaseSettings{}, db.ledgerFile(), connection);
}

TEST_F(RecurringPostingTest, TwoPostingsAtOnceThroughTheServer)
{
    const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
    // Skipped unless NURV_TEST_SERVER names a host.
    if (host.isEmpty())
        GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
    for (int i = 0; i < 20; ++i) {
        RecurringEntry e = rent();
        e.rule.kind = RecurrenceRule::Kind::EveryDays;
        e.rule.interval = 1 + i % 5;
        save(e);
    }
    // The fixture's direct connection is closed before the folder is handed to the server; from
    // here on the test's own postings go through viaServer.
    connection.disconnect();
    openFolderToServer(db.folder());
    const DatabaseSettings settings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                                    qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    // The fixture's ledger name placed under the folder as the server sees it.
    const QString ledger = DatabaseFiles::ledgerFile(settings.folder, db.ledgerName());
    Connection viaServer;
    viaServer.useSettings(settings);
    viaServer.setDatabaseName(ledger);
    viaServer.connect();
    postTwiceAtOnce(*this, settings, ledger, viaServer);
    viaServer.disconnect();
}

void postTwiceAtOnce(RecurringPostingTest &test, const DatabaseSettings &settings, const QString &ledger, Connection &mine)
{
    // Looked at the way the ledger is reached: through the server while it holds the file.
    const QString file = test.ledgerFile();
    const auto count = [&](const QString &sql) {
        // An empty folder means the local settings, read straight from the file; otherwise the
        // counts are asked through the server.
        return (settings.folder.isEmpty() ? scalar(file, sql) : scalar(settings, ledger, sql)).toLongLong();
    };
    // Each round posts four days later: from 10 January to 27 March over twenty rounds.
    QDate day(2026, 1, 10);
    for (int round = 0; round < 20; ++round, day = day.addDays(4)) {
        std::atomic<int> failed{0};
        auto work = [&] {
            // Each thread builds, connects and closes its own Connection, as a separate
            // workstation would.
            Connection own;
            own.useSettings(settings);
            own.setDatabaseName(ledger);
            own.connect();
            try {
                RecurringPosting::post(own, day);
            } catch (const DbError &) {
                ++failed;   // the other one held a row; the next posting finishes the work
            }
            own.disconnect();
        };
        // Both threads are started before either is waited on, so their postings overlap; the
        // threads are deleted only after both have finished.
        QThread *a = QThread::create(work);
        QThread *b = QThread::create(work);
        a->start();
        b->start();
        a->wait();
        b->wait();
        delete a;
        delete b;
        // A login after them posts what a refused one left, and nothing twice.
        RecurringPosting::post(mine, day);
        // After each round every expense has exactly one occurrence row, whether or not a thread
        // failed.
        EXPECT_EQ(count("select count(*) from TBL_HARCAMA"), count("select count(*) from DUZENLI_KAYIT"));
    }
    // The loop leaves day four past the last posted day, so day.addDays(-4) is 27 March 2026, and
    // expected is the sum of each entry's occurrences up to it.
    qint64 expected = 0;
    Transaction t(mine);
    for (const RecurringEntry &e : RecurringStore::entries(t))
        expected += RecurrenceRule::occurrencesUpTo(e.rule, day.addDays(-4)).size();
    t.commit();
    EXPECT_EQ(count("select count(*) from TBL_HARCAMA"), expected);
    // No pair of entry and due day appears more than once among the occurrence rows.
    EXPECT_EQ(count("select count(*) from (select DUZENLI_ID, VADE from DUZENLI_KAYIT group by 1, 2 having count(*) > 1)"), 0);
}
