// Two users of one ledger on a Firebird server, each with the ledger module's own
// connection and transactions: whoever saves second over the other's change is refused
// with a Turkish warning, a delete never takes away a change it did not see, a group
// delete is whole or nothing, and plans saved at the same moment stay two whole groups.
// Needs the server that tools/test-server.sh starts; skipped without it.

#include "ListTestSupport.h"

#include "BatchInsert.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "OtherUser.h"

#include <QDate>

#include <latch>
#include <thread>

class SharedLedger : public ListFixture
{
protected:
    void SetUp() override
    {
        const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
        if (host.isEmpty())
            GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
        ListFixture::SetUp();
        // The server takes the files over: this process lets go of them first.
        catalogue.IBDatabase.disconnect();
        ledger.Database.disconnect();
        openFolderToServer(db.folder());
        settings = DatabaseSettings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                                    qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
        catalogue.applySettings(settings);
        catalogue.connectCatalogue(settings.folder);
        loginAs(TestDatabase::userName());
        for (TFrm_DataModule *module : {&ledger, &other}) {
            module->applySettings(settings);
            module->connectLedger(settings.folder, db.ledgerName());
        }
        // The windows work with this test's user A.
        Frm_DataModule = &ledger;
    }

    void TearDown() override
    {
        ListFixture::TearDown();
        // Nothing is left attached for the server to hold on to.
        other.Database.disconnect();
        ledger.Database.disconnect();
        catalogue.IBDatabase.disconnect();
    }

    QString ledgerPath() const { return DatabaseFiles::ledgerFile(settings.folder, db.ledgerName()); }

    // What a third program sees: committed rows only.
    QVariant onServer(const QString &sql)
    {
        OtherUser reader(ledgerPath(), &settings);
        const QVariant v = reader.value(sql);
        reader.commit();
        return v;
    }
    void executeOnServer(const QString &sql)
    {
        OtherUser writer(ledgerPath(), &settings);
        writer.run(sql);
        writer.commit();
    }

    void insertExpense(int id, const QString &description, const QString &amount, const QString &group = QStringLiteral("null"))
    {
        executeOnServer(QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, TAKSIT_ID) "
                                       "values (%1, current_date, '%2', 'TL', %3, %4)")
                            .arg(id)
                            .arg(description, amount, group));
    }

    // The expense card of a user's module on one record, as "Düzenle" prepares it.
    static DataSet &cardOn(TFrm_DataModule &module, int id)
    {
        DataSet &card = module.Tbl_HarcamaKarti;
        card.close();
        card.setSelectSql({QStringLiteral("Select * from TBL_HARCAMA where ID = %1").arg(id)});
        card.open();
        return card;
    }

    static void change(DataSet &card, const QString &description)
    {
        card.edit();
        card.field(QStringLiteral("ACIKLAMA")).setValue(description);
    }

    QString description(int id)
    {
        return onServer(QStringLiteral("select coalesce(max(ACIKLAMA), '(yok)') from TBL_HARCAMA where ID = %1").arg(id)).toString();
    }

    DatabaseSettings settings;
    TFrm_DataModule other;   // user B
};

TEST_F(SharedLedger, ConcurrentEditsOfOneRecordRefuseTheSecondSave)
{
    insertExpense(1, QStringLiteral("ilk"), QStringLiteral("100"));
    DataSet &a = cardOn(ledger, 1);
    DataSet &b = cardOn(other, 1);
    change(a, QStringLiteral("A'nın"));
    change(b, QStringLiteral("B'nin"));
    b.post();
    other.Transaction.commitRetaining();

    EXPECT_THROW(a.post(), RowConflictError);
    EXPECT_EQ(a.state(), RecordSet::State::Edit);
    EXPECT_EQ(a.field(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("A'nın")) << "what A typed is kept";
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(description(1), QStringLiteral("B'nin")) << "lost updates: 0";

    // A reads the record again and saves over what A has now seen.
    a.cancel();
    a.refreshCurrent();
    change(a, QStringLiteral("A'nın"));
    a.post();
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(description(1), QStringLiteral("A'nın"));
}

TEST_F(SharedLedger, ARecordBeingSavedByAnotherUserIsBusyThenStale)
{
    insertExpense(1, QStringLiteral("ilk"), QStringLiteral("100"));
    DataSet &a = cardOn(ledger, 1);
    DataSet &b = cardOn(other, 1);
    change(a, QStringLiteral("A'nın"));
    change(b, QStringLiteral("B'nin"));
    b.post();   // not yet committed: B holds the row

    try {
        a.post();
        FAIL() << "the row is B's until B commits or rolls back";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.details().toStdString();
        EXPECT_EQ(e.message(), DbError::lockConflictText());
    }
    EXPECT_EQ(a.field(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("A'nın"));

    other.Transaction.commitRetaining();
    EXPECT_THROW(a.post(), RowConflictError);
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(description(1), QStringLiteral("B'nin")) << "lost updates: 0";
}

TEST_F(SharedLedger, ADeleteWhileAnotherUserEditsTakesNothingItDidNotSee)
{
    for (int id = 1; id <= 3; ++id)
        insertExpense(id, QStringLiteral("kayıt %1").arg(id), QStringLiteral("10"));
    DataSet &list = ledger.Tbl_Harcama_Listesi;
    list.setSelectSql(TFrm_DataModule::expenseListSql() + QStringList{QStringLiteral(" order by ID")});
    list.open();

    // B changed record 1 after A's list read it: A's delete is refused, B's change stays.
    DataSet &b = cardOn(other, 1);
    change(b, QStringLiteral("B değiştirdi"));
    b.post();
    other.Transaction.commitRetaining();
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), 1));
    EXPECT_THROW(list.remove(), RowConflictError);
    ledger.Transaction1.commitRetaining();
    EXPECT_EQ(description(1), QStringLiteral("B değiştirdi"));

    // B is saving record 2 right now: A's delete waits its turn, nothing is deleted.
    cardOn(other, 2);
    change(b, QStringLiteral("B kaydediyor"));
    b.post();
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), 2));
    try {
        list.remove();
        FAIL() << "a row B holds cannot be deleted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.details().toStdString();
    }
    other.Transaction.rollbackRetaining();

    // B has record 3 open with typed values when A deletes it: B's save is refused and
    // does not bring the record back.
    cardOn(other, 3);
    change(b, QStringLiteral("B yazıyor"));
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), 3));
    list.remove();
    ledger.Transaction1.commitRetaining();
    EXPECT_THROW(b.post(), RowConflictError);
    EXPECT_EQ(b.field(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("B yazıyor"));
    other.Transaction.commitRetaining();
    EXPECT_EQ(description(3), QStringLiteral("(yok)"));
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 2);
}

TEST_F(SharedLedger, AGroupDeleteIsWholeOrNothingWhileAnotherUserEditsAnInstalment)
{
    for (int id = 1; id <= 4; ++id)
        insertExpense(id, QStringLiteral("Taksit %1").arg(id), QStringLiteral("25"), QStringLiteral("7"));
    insertExpense(5, QStringLiteral("başka"), QStringLiteral("1"));
    const QString group = QStringLiteral("TAKSIT_ID = 7");
    const auto groupCount = [&] { return onServer(QStringLiteral("select count(*) from TBL_HARCAMA where %1").arg(group)).toInt(); };

    // B is saving instalment 3.
    DataSet &b = cardOn(other, 3);
    change(b, QStringLiteral("B kaydediyor"));
    b.post();
    runList(ExpenseList, [&](RecordList &list) {
        select(list, 1);
        dialogs.answer(Dialogs::Yes);
        dialogs.answer(Dialogs::Yes);
        list.cxButton4->click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Taksitlerden biri şu anda başka bir kullanıcı tarafından düzenleniyor; "
                                                      "hiçbir taksit silinmedi. Biraz sonra tekrar deneyin."));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        EXPECT_EQ(groupCount(), 4) << "nothing half-deleted";
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")).size(), 5);
    });

    // B gave up and opened instalment 2 instead, typing but not yet saving: the group goes
    // whole, and B's save then is refused and brings nothing back.
    other.Transaction.rollbackRetaining();
    cardOn(other, 2);
    change(b, QStringLiteral("B yazıyor"));
    dialogs.clear();
    runList(ExpenseList, [&](RecordList &list) {
        select(list, 1);
        dialogs.answer(Dialogs::Yes);
        dialogs.answer(Dialogs::Yes);
        list.cxButton4->click();
        EXPECT_EQ(dialogs.shown().size(), 2) << dialogs.last().text.toStdString();
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")), QStringList{QStringLiteral("başka")});
    });
    EXPECT_EQ(groupCount(), 0);
    EXPECT_THROW(b.post(), RowConflictError);
    other.Transaction.commitRetaining();
    EXPECT_EQ(groupCount(), 0);
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 1);
}

// Each user saves a twelve-instalment plan, both at once, again and again: every plan
// gets a group of its own and lands whole.
TEST_F(SharedLedger, TwoPlansSavedAtTheSameMomentAreTwoWholeGroups)
{
    constexpr int Rounds = 10;
    constexpr int Instalments = 12;
    const QStringList columns = {QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"), QStringLiteral("PARA_BIRIMI"),
                                 QStringLiteral("TAKSIT_ID"), QStringLiteral("ODEME_TARIHI"), QStringLiteral("HARCAMA")};
    const auto save = [&](TFrm_DataModule &module, const QString &who, int round) {
        BatchInsert plan(QStringLiteral("TBL_HARCAMA"), QStringLiteral("ID"), QStringLiteral("GEN_TBL_HARCAMA_ID"), columns);
        plan.setGroupColumn(QStringLiteral("TAKSIT_ID"));
        for (int i = 1; i <= Instalments; ++i)
            plan.addRow({QDate(2026, 1, 15), QStringLiteral("%1 planı %2").arg(who).arg(round), QStringLiteral("TL"), QVariant(),
                         QDate(2026, 1, 15).addMonths(i), QVariant(qint64(i))});
        plan.commit(module.Transaction);
    };
    QStringList failures;
    for (int round = 0; round < Rounds; ++round) {
        std::latch start(2);
        QString failedA, failedB;
        const auto user = [&](TFrm_DataModule &module, const QString &who, QString &failed) {
            return std::thread([&start, &save, m = &module, f = &failed, who, round] {
                start.arrive_and_wait();
                try {
                    save(*m, who, round);
                } catch (const std::exception &e) {
                    *f = QString::fromLocal8Bit(e.what());
                }
            });
        };
        std::thread a = user(ledger, QStringLiteral("A"), failedA);
        std::thread b = user(other, QStringLiteral("B"), failedB);
        a.join();
        b.join();
        for (const QString &failed : {failedA, failedB})
            if (!failed.isEmpty())
                failures << failed;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    // Whole: twelve instalments adding up to 78 under one number, the plan's first key.
    EXPECT_EQ(onServer(QStringLiteral("select count(distinct TAKSIT_ID) from TBL_HARCAMA")).toInt(), 2 * Rounds);
    EXPECT_EQ(onServer(QStringLiteral("select count(distinct ACIKLAMA) from TBL_HARCAMA")).toInt(), 2 * Rounds);
    EXPECT_EQ(onServer(QStringLiteral(
                  "select count(*) from (select TAKSIT_ID from TBL_HARCAMA group by TAKSIT_ID "
                  "having count(*) = %1 and sum(HARCAMA) = 78 and min(ID) = TAKSIT_ID and count(distinct ACIKLAMA) = 1)")
                  .arg(Instalments))
                  .toInt(),
              2 * Rounds);
}
