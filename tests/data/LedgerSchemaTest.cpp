// Schema versions of the ledger: new ledgers are made at the current version; a ledger of
// version 1 (made before the version was kept, fixtures/ledger_v1.sql) is brought up to
// date when it is opened, in one transaction, and then holds what a new ledger holds; a
// ledger newer than the program is refused; an old template is brought up to date before
// a company's ledger is made from it, in a local folder and on a server alike.

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "FixtureFile.h"
#include "LedgerSchema.h"
#include "LedgerStore.h"
#include "Query.h"
#include "SchemaText.h"
#include "SqlScript.h"
#include "StoreKinds.h"
#include "TFrm_DataModule.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A ledger file as a program of version 1 made it, with the small ledger's records.
void makeVersion1Ledger(const QString &file, bool withRecords = true)
{
    Connection c(QStringLiteral("eski"));
    c.setDatabaseName(file);
    c.createDatabase();
    Transaction t(c);
    runSqlScript(c, t, fixture("ledger_v1.sql"));
    if (withRecords)
        runSqlScript(c, t, fixture("small_ledger.sql"));
    c.disconnect();
}

int versionOf(const QString &file)
{
    Connection c(QStringLiteral("surum"));
    c.setDatabaseName(file);
    c.connect();
    const int version = LedgerSchema::version(c);
    c.disconnect();
    return version;
}

int statementInputs(const QString &file)
{
    return scalar(file, QStringLiteral("select RDB$PROCEDURE_INPUTS from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'SP_HARCAMA_TAHSILAT'"))
        .toInt();
}

class LedgerSchemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldLedger = DatabaseFiles::ledgerFile(db.folder(), OldName);
        makeVersion1Ledger(oldLedger);
    }

    void open(const QString &name) { module.connectLedger(db.folder(), name); }

    // Runs the open and expects it refused with a message holding every text given.
    void expectRefused(const QString &name, const QStringList &texts)
    {
        try {
            open(name);
            ADD_FAILURE() << "the ledger was opened";
        } catch (const DataError &error) {
            for (const QString &text : texts)
                EXPECT_TRUE(error.message().contains(text)) << error.message().toStdString() << "\nlacks " << text.toStdString();
        }
        EXPECT_FALSE(module.Database.isConnected()) << "a refused ledger is not left open";
    }

    const QString OldName = QStringLiteral("ESKI");
    TestDatabase db;
    QString oldLedger;
    TFrm_DataModule module;
};

TEST_F(LedgerSchemaTest, NewLedgersAndTheTemplateAreAtTheCurrentVersion)
{
    EXPECT_EQ(LedgerSchema::CurrentVersion, 4);
    EXPECT_EQ(versionOf(db.ledgerFile()), LedgerSchema::CurrentVersion);
    EXPECT_EQ(versionOf(DatabaseFiles::templateFile(db.folder())), LedgerSchema::CurrentVersion);
    EXPECT_EQ(versionOf(oldLedger), LedgerSchema::FirstVersion);
    EXPECT_EQ(statementInputs(oldLedger), 0);
}

TEST_F(LedgerSchemaTest, AnOldLedgerIsBroughtUpToDateWhenOpenedAndKeepsItsRecords)
{
    const QStringList recordsBefore = rows(oldLedger, QStringLiteral("select * from TBL_HARCAMA order by ID"))
                                    + rows(oldLedger, QStringLiteral("select * from TBL_TAHSILAT order by ID"));
    const QStringList everyLineBefore = rows(oldLedger, QStringLiteral("select * from SP_HARCAMA_TAHSILAT"));
    ASSERT_EQ(everyLineBefore.size(), 27);

    open(OldName);
    EXPECT_TRUE(module.Database.isConnected());
    EXPECT_EQ(LedgerSchema::version(module.Database), LedgerSchema::CurrentVersion);
    module.Database.disconnect();

    EXPECT_EQ(rows(oldLedger, QStringLiteral("select * from TBL_HARCAMA order by ID"))
                  + rows(oldLedger, QStringLiteral("select * from TBL_TAHSILAT order by ID")),
              recordsBefore);
    EXPECT_EQ(rows(oldLedger, QStringLiteral("select * from SP_HARCAMA_TAHSILAT")), everyLineBefore)
        << "called without inputs the procedure gives what it gave";
    EXPECT_EQ(rows(oldLedger, QStringLiteral("select ACIKLAMA from SP_HARCAMA_TAHSILAT('01.01.2023', '31.01.2023')"
                                             " where PARA_BIRIMI = 'TL' order by TARIH")),
              QStringList({QStringLiteral("Peşin satış"), QStringLiteral("Kartlı satış"), QStringLiteral("Ocak kirası"),
                           QStringLiteral("Elektrik faturası"), QStringLiteral("Elektrik ek"), QStringLiteral("Kartlı satış 2")}));

    // Opened again, it is only read.
    open(OldName);
    EXPECT_EQ(LedgerSchema::version(module.Database), LedgerSchema::CurrentVersion);
}

TEST_F(LedgerSchemaTest, AnUpgradedLedgerHoldsWhatANewLedgerHolds)
{
    open(OldName);
    module.Database.disconnect();
    const QStringList upgraded = schemaOf(oldLedger);
    const QStringList made = schemaOf(db.ledgerFile());
    EXPECT_EQ(upgraded, made);
    EXPECT_TRUE(made.filter(QStringLiteral("SP_HARCAMA_TAHSILAT | ILK_TARIH")).size() == 1);
    EXPECT_EQ(statementInputs(oldLedger), 3);
}

TEST_F(LedgerSchemaTest, ALedgerNewerThanTheProgramIsRefusedNamingTheFileAndBothVersions)
{
    execute(db.ledgerFile(), QStringLiteral("update SEMA_SURUMU set SURUM = 5"));
    expectRefused(db.ledgerName(), {db.ledgerFile(), QStringLiteral("daha yeni"), QStringLiteral("sürümü 5"),
                                    QStringLiteral("en yeni sürüm 4")});
    EXPECT_EQ(versionOf(db.ledgerFile()), 5) << "a newer ledger is not touched";
}

// The upgrade is one transaction: when its last step fails (here a trigger of the ledger
// refuses the version row), the procedure is not changed either.
TEST_F(LedgerSchemaTest, AFailedUpgradeLeavesTheLedgerAtItsOldVersion)
{
    execute(oldLedger, QStringLiteral("create table SEMA_SURUMU (ID smallint not null primary key, SURUM integer not null)"));
    execute(oldLedger, QStringLiteral("create exception E_DENEME 'yükseltme reddedildi'"));
    execute(oldLedger, QStringLiteral("create trigger SEMA_SURUMU_RED for SEMA_SURUMU before insert as begin exception E_DENEME; end"));

    expectRefused(OldName, {oldLedger, QStringLiteral("yükseltilemedi"), QStringLiteral("sürümü 1"), QStringLiteral("gereken sürüm 4")});
    EXPECT_EQ(versionOf(oldLedger), LedgerSchema::FirstVersion);
    EXPECT_EQ(statementInputs(oldLedger), 0) << "the procedure went back with the failed transaction";
    EXPECT_EQ(rows(oldLedger, QStringLiteral("select * from SP_HARCAMA_TAHSILAT")).size(), 27);

    // Once the cause is gone, the next opening upgrades it.
    execute(oldLedger, QStringLiteral("drop trigger SEMA_SURUMU_RED"));
    open(OldName);
    EXPECT_EQ(LedgerSchema::version(module.Database), LedgerSchema::CurrentVersion);
    EXPECT_EQ(statementInputs(oldLedger), 3);
}

// The template is brought up to date (through the server, on a server folder) before the
// company's ledger is made from it.
template <typename Kind>
class LedgerSchemaOfTheTemplate : public ::testing::Test
{
};
TYPED_TEST_SUITE(LedgerSchemaOfTheTemplate, StoreKinds, StoreKindNames);

TYPED_TEST(LedgerSchemaOfTheTemplate, AnOldTemplateIsBroughtUpToDateBeforeALedgerIsMadeFromIt)
{
    if (const QString why = TypeParam::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TestDatabase db;
    const QString templateFile = DatabaseFiles::templateFile(db.folder());
    ASSERT_TRUE(QFile::remove(templateFile));
    makeVersion1Ledger(templateFile, false);
    ASSERT_EQ(versionOf(templateFile), LedgerSchema::FirstVersion);
    TypeParam::prepare(db.folder());
    const DatabaseSettings settings = TypeParam::settingsFor(db.folder());
    const auto versionThroughStore = [&](const QString &file) {
        Connection c(QStringLiteral("surum"));
        c.useSettings(settings);
        c.setDatabaseName(file);
        c.connect();
        const int version = LedgerSchema::version(c);
        c.disconnect();
        return version;
    };

    const std::unique_ptr<LedgerStore> store = LedgerStore::forFolder(settings);
    const QString made = store->create(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(versionThroughStore(DatabaseFiles::templateFile(settings.folder)), LedgerSchema::CurrentVersion);
    EXPECT_EQ(versionThroughStore(store->ledgerFile(made)), LedgerSchema::CurrentVersion);
    if (!TypeParam::onServer) {
        EXPECT_EQ(schemaOf(store->ledgerFile(made)), schemaOf(db.ledgerFile()));
    }
    store->remove(made);
}

// A period asked of the procedure is read through the date indexes: the engine's count of
// records read in table order stays where it was, while the whole ledger is read so.
TEST(LedgerStatementProcedure, APeriodIsReadThroughTheDateIndexes)
{
    TestDatabase db;
    Connection c(QStringLiteral("donem"));
    c.setDatabaseName(db.ledgerFile());
    c.connect();
    {
        Transaction t(c);
        runSqlScript(c, t, fixture("small_ledger.sql"));
        // Enough records outside every period asked below for a table scan to show.
        c.executeImmediate(t, QStringLiteral("execute block as declare i integer = 0; begin"
                                             " while (i < 2000) do begin"
                                             " insert into TBL_HARCAMA (ID, TARIH, ODEME_TARIHI, HARCAMA) values"
                                             " (1000 + :i, date '2020-01-01' + :i / 10, date '2020-02-01' + :i / 10, 1);"
                                             " insert into TBL_TAHSILAT (ID, TARIH, ODEME_TARIHI, TAHSILAT) values"
                                             " (1000 + :i, date '2020-01-01' + :i / 10, date '2020-02-01' + :i / 10, 1);"
                                             " i = i + 1; end end"));
        t.commit();
    }
    const auto tableOrderReads = [&] {
        Transaction t(c);
        Query q(QStringLiteral("sayac"), t);
        q.setSql({QStringLiteral("select r.MON$RECORD_SEQ_READS from MON$ATTACHMENTS a"
                                 " join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID"
                                 " where a.MON$ATTACHMENT_ID = current_connection")});
        q.execQuery();
        const qint64 reads = q.field(0).asInteger();
        q.close();
        t.commit();
        return reads;
    };
    const auto lines = [&](const QString &sql) {
        Transaction t(c);
        Query q(QStringLiteral("satirlar"), t);
        q.setSql({sql});
        int count = 0;
        for (q.execQuery(); q.hasCurrentRecord() && !q.eof(); q.next())
            ++count;
        q.close();
        t.commit();
        return count;
    };
    struct Case { QString sql; int lines; bool throughIndexes; };
    const Case cases[] = {
        {QStringLiteral("select * from SP_HARCAMA_TAHSILAT('01.01.2023', '31.01.2023', 1)"), 6, true},
        {QStringLiteral("select * from SP_HARCAMA_TAHSILAT('01.02.2024', '31.03.2024', 2)"), 5, true},
        {QStringLiteral("select * from SP_HARCAMA_TAHSILAT(null, '31.12.2019', 1)"), 0, true},
        {QStringLiteral("select * from SP_HARCAMA_TAHSILAT('01.07.2024', null, 2)"), 1, true},
        {QStringLiteral("select * from SP_HARCAMA_TAHSILAT"), 4027, false},
    };
    for (const Case &k : cases) {
        lines(k.sql);   // the first call reads the procedure's and the tables' definitions
        const qint64 before = tableOrderReads();
        EXPECT_EQ(lines(k.sql), k.lines) << k.sql.toStdString();
        const qint64 read = tableOrderReads() - before;
        if (k.throughIndexes)
            EXPECT_EQ(read, 0) << k.sql.toStdString();
        else
            EXPECT_GE(read, 4027) << k.sql.toStdString();
    }
    c.disconnect();
}

} // namespace
