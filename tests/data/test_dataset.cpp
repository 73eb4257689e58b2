// The dataset behaviour the windows rely on, on a real embedded ledger.

#include "DataError.h"
#include "LedgerFixture.h"
#include "MemDataSet.h"
#include "Money.h"
#include "OpenConnections.h"
#include "TFrm_DataModule_Firma.h"

#include <functional>

using DataSetTest = LedgerFixture;

namespace {

// The way the expense list's "Yeni" prepares the card: whole table, new record, posted.
void startExpense(DataSet &card)
{
    // Closed first so the new select text takes effect on the next open. The card is left
    // inserting; callers post when they need to.
    card.close();
    card.setSelectSql({QStringLiteral("Select * from TBL_HARCAMA ")});
    card.open();
    card.insert();
}

} // namespace

TEST_F(DataSetTest, NewRecordTakesGeneratorValueAtOnceAndRollbackDoesNotGiveItBack)
{
    DataSet &card = m.Tbl_HarcamaKarti;
    startExpense(card);
    // The key is already there right after insert, so it is drawn from the generator when the
    // record is inserted, not when it is posted.
    const qint64 first = card.field(QStringLiteral("ID")).asInteger();
    EXPECT_GT(first, 0) << "the key is there before anything is posted";
    card.post();
    card.cancel();
    // Only rolls back the posted row; the value the generator handed out stays used.
    m.Transaction.rollbackRetaining();
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 0);

    card.insert();
    EXPECT_EQ(card.field(QStringLiteral("ID")).asInteger(), first + 1) << "a generator is never rolled back";
}

TEST_F(DataSetTest, PostRereadsTheRowSoDatabaseComputedDayMonthYearShow)
{
    DataSet &card = m.Tbl_HarcamaKarti;
    startExpense(card);
    card.field(QStringLiteral("TARIH")).setAsString(QStringLiteral("05.03.2023"));
    card.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("1.234,5"));
    // VGUN, VAY and VYIL are never set on the card, yet they hold values after post, so post reads
    // the row back from the database.
    card.post();
    EXPECT_EQ(card.field(QStringLiteral("VGUN")).asInteger(), 5);
    EXPECT_EQ(card.field(QStringLiteral("VAY")).asInteger(), 3);
    EXPECT_EQ(card.field(QStringLiteral("VYIL")).asInteger(), 2023);
    EXPECT_EQ(card.field(QStringLiteral("TARIH")).asString(), QStringLiteral("05.03.2023"));
    // The thousands dot typed as "1.234,5" is gone once the value is read back.
    EXPECT_EQ(card.field(QStringLiteral("HARCAMA")).asString(), QStringLiteral("1234,5"));
}

TEST_F(DataSetTest, TransactionsAreIsolatedUntilCommitRetainingKeepsDatasetsOpen)
{
    DataSet &card = m.Tbl_HarcamaKarti;
    DataSet &list = m.Tbl_Harcama_Listesi;
    startExpense(card);
    card.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Kira"));
    card.post();

    // The list reads through its own transaction, which sees only committed rows.
    list.open();
    EXPECT_EQ(list.recordCount(), 0) << "the list's transaction does not see the card's uncommitted row";
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 0);

    m.Transaction.commitRetaining();
    EXPECT_TRUE(card.isActive()) << "retaining keeps the card dataset open";
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 1);
    // A list opened earlier shows a newly committed row only after fullRefresh.
    list.fullRefresh();
    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.field(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("Kira"));

    card.edit();
    card.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Elektrik"));
    card.post();
    // Undoes the posted "Elektrik" edit, so the committed "Kira" is what an outside reader sees.
    m.Transaction.rollbackRetaining();
    EXPECT_EQ(outside(QStringLiteral("select ACIKLAMA from TBL_HARCAMA")).toString(), QStringLiteral("Kira"));
}

TEST_F(DataSetTest, EmptyTextIsStoredAsNullAndTurkishTextRoundTrips)
{
    DataSet &card = m.Tbl_TahsilatKarti;
    card.setSelectSql({QStringLiteral("Select * from TBL_TAHSILAT ")});
    card.open();
    card.insert();
    // A null QString must be stored as NULL, not as an empty string.
    card.field(QStringLiteral("ACIKLAMA")).setValue(QString());
    card.field(QStringLiteral("KIMDEN")).setValue(QStringLiteral("Çağrı Şükrü Işıkoğlu İĞÜŞÖÇ"));
    card.post();
    m.Transaction.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_TAHSILAT where ACIKLAMA is null")).toLongLong(), 1);
    EXPECT_EQ(outside(QStringLiteral("select KIMDEN from TBL_TAHSILAT")).toString(), QStringLiteral("Çağrı Şükrü Işıkoğlu İĞÜŞÖÇ"));
}

TEST_F(DataSetTest, AmountsAreExactToTheCent)
{
    DataSet &card = m.Tbl_HarcamaKarti;
    startExpense(card);
    // An empty record is posted first, then three amounts. 0,10 + 0,20 + 1234567890123,45 must sum
    // to exactly 1234567890123,75.
    card.post();
    for (const char *amount : {"0,10", "0,20", "1234567890123,45"}) {
        card.insert();
        card.field(QStringLiteral("HARCAMA")).setAsString(QString::fromLatin1(amount));
        card.post();
    }
    m.Transaction.commitRetaining();
    m.Tbl_Rapor.setSelectSql({QStringLiteral("select SUM(HARCAMA) AS HARCAMA from TBL_HARCAMA")});
    m.Tbl_Rapor.open();
    EXPECT_EQ(m.Tbl_Rapor.field(QStringLiteral("HARCAMA")).asMoney(), *Money::parse(QStringLiteral("1234567890123,75")));
    // Field lookup ignores case: "harcama" finds the HARCAMA column of the sum.
    EXPECT_EQ(m.Tbl_Rapor.field(QStringLiteral("harcama")).asString(), QStringLiteral("1234567890123,75"));
}

TEST_F(DataSetTest, BadInputFailsClearlyAndKeepsTheRecordInEdit)
{
    DataSet &card = m.Tbl_HarcamaKarti;
    startExpense(card);
    card.post();
    card.edit();

    // Text longer than its column: the database refuses it on post.
    card.field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TÜRK LİRASI"));
    // The length is checked by the database on post, not when the value is set.
    try {
        card.post();
        FAIL() << "expected a truncation error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasCode(GdsCode::StringTruncation)) << e.details().toStdString();
        EXPECT_EQ(e.message(), QStringLiteral("Girilen metin, alanın alabileceğinden uzun."));
    }
    // The failed post leaves the record in Edit with the typed text, so the user can correct it.
    EXPECT_EQ(card.state(), RecordSet::State::Edit);
    EXPECT_EQ(card.field(QStringLiteral("PARA_BIRIMI")).asString(), QStringLiteral("TÜRK LİRASI")) << "what was typed stays";

    // An amount beyond what the type can hold, and text that is no amount or date.
    card.field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TL"));
    // Amount overflow, non-numeric text and an impossible date are refused by setAsString itself,
    // before any post.
    EXPECT_THROW(card.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("99999999999999999999")), DataError);
    EXPECT_THROW(card.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("on iki")), DataError);
    EXPECT_THROW(card.field(QStringLiteral("TARIH")).setAsString(QStringLiteral("31.02.2023")), DataError);
    // A date the database cannot store.
    card.field(QStringLiteral("TARIH")).setValue(QDate(10000, 1, 1));
    EXPECT_THROW(card.post(), DataError);
    EXPECT_EQ(card.state(), RecordSet::State::Edit);

    // 29 February 2024 exists, so the post and the commit that follows succeed.
    card.field(QStringLiteral("TARIH")).setValue(QDate(2024, 2, 29));
    card.post();
    m.Transaction.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select TARIH from TBL_HARCAMA")).toDate(), QDate(2024, 2, 29));
}

// What the error box shows of the data layer's own errors, "Ayrıntıları Göster..." included:
// Turkish, and nothing beneath a message that says it all.
TEST_F(DataSetTest, OwnErrorsExplainThemselvesInTurkish)
{
    // A memory dataset whose ACIKLAMA holds at most 4 characters, used for the errors that need no
    // database.
    MemDataSet filter(QStringLiteral("Tbl_Sorgu"));
    filter.addField(QStringLiteral("ACIKLAMA"), FieldType::Text, 4);
    DataSet &card = m.Tbl_HarcamaKarti;
    DataSet &units = m.Tbl_HarcamaBirimi;
    // Each step must throw a DataError with exactly this message and these details; an empty
    // details string means nothing beneath the message. The rows run in order and share state.
    // "closed record" needs filter still closed, and "text too long" opens it.
    const struct {
        const char *name;
        std::function<void()> step;
        const char *message;
        const char *details;
    } cases[] = {
        {"closed record", [&] { filter.edit(); }, "Tbl_Sorgu açık değil.", ""},
        {"missing field", [&] { filter.field(QStringLiteral("YOK")); }, "Tbl_Sorgu içinde YOK alanı yok.", ""},
        {"text too long",
         [&] {
             filter.open();
             filter.edit();
             filter.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("uzun metin"));
         },
         "Girilen metin, alanın alabileceğinden uzun.", "ACIKLAMA alanı en çok 4 karakter alır."},
        {"not an amount",
         [&] {
             startExpense(card);
             card.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("on iki"));
         },
         "'on iki' geçerli bir tutar değil (HARCAMA alanı).", ""},
        {"no record to edit",
         [&] {
             units.open();
             units.edit();
         },
         "Düzenlenecek kayıt yok.", "Tbl_HarcamaBirimi listesinde seçili kayıt yok."},
        {"query", [&] { m.Tbl_Tmp.edit(); }, "Sorgu sonucu değiştirilemez.", "Tbl_Tmp salt okunur bir sorgu."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.step();
            ADD_FAILURE() << "expected an error";
        } catch (const DataError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.details(), QString::fromUtf8(c.details));
        }
    }
}

TEST_F(DataSetTest, LocateRemoveAndFullRefreshKeepTheCurrentRecord)
{
    DataSet &units = m.Tbl_HarcamaBirimi;
    units.open();
    for (const char *name : {"Merkez", "Depo", "Şube"}) {
        units.append();
        units.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(QString::fromUtf8(name));
        units.post();
    }
    EXPECT_EQ(units.recordCount(), 3);
    // locate takes a lowercase field name, and with CaseInsensitive "depo" finds "Depo".
    ASSERT_TRUE(units.locate(QStringLiteral("harcama_birimi"), QStringLiteral("depo"), DataSet::CaseInsensitive));
    const qint64 depo = units.field(QStringLiteral("id")).asInteger();
    // The refresh rereads the rows and moves back to the record with the same key.
    units.fullRefresh();
    EXPECT_EQ(units.field(QStringLiteral("ID")).asInteger(), depo) << "the refresh finds the record again by key";

    units.remove();
    EXPECT_EQ(units.recordCount(), 2);
    EXPECT_FALSE(units.locate(QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("Depo")));
    // The units dataset writes through Transaction2, so that transaction is the one committed.
    m.Transaction2.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA_BIRIMI")).toLongLong(), 2);
}

TEST_F(DataSetTest, ViewsHearOfEveryRowOnceAndInOrder)
{
    // Inserted outside, so the dataset reads three committed rows.
    for (int i = 1; i <= 3; ++i)
        execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (%1, 'B%1')").arg(i));
    DataSet &units = m.Tbl_HarcamaBirimi;
    units.setSelectSql({QStringLiteral("select * from TBL_HARCAMA_BIRIMI order by ID")});
    QList<std::pair<int, int>> appended;
    int resets = 0;
    QObject::connect(&units, &RecordSet::rowsAppended, [&](int first, int last) { appended.append({first, last}); });
    QObject::connect(&units, &RecordSet::reset, [&] { ++resets; });

    // Opening emits one reset that already holds the first row, and no rowsAppended.
    units.open(); // the first row comes with the reset
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(appended.isEmpty());

    // The only row read so far is deleted; the rows read after it are still announced.
    units.remove();
    // After the only fetched row was removed, the next row read sits at index 0 and is announced
    // as the append 0 to 0.
    ASSERT_TRUE(units.ensureRow(0));
    EXPECT_EQ(appended, (QList<std::pair<int, int>>{{0, 0}}));

    // A full refresh reads rows again while it looks for the current key: they come with
    // its reset, not as appends to the rows the views still show.
    appended.clear();
    // Finding ID 3 reads the remaining rows. Those appends are cleared, so only what fullRefresh
    // emits is checked.
    ASSERT_TRUE(units.locate(QStringLiteral("ID"), 3));
    appended.clear();
    units.fullRefresh();
    EXPECT_TRUE(appended.isEmpty());
    // A second reset, with the current record still ID 3.
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(units.field(QStringLiteral("ID")).asInteger(), 3);
}

TEST_F(DataSetTest, CancelOfAnInsertRemovesTheRowAndEditNeedsARecord)
{
    DataSet &units = m.Tbl_HarcamaBirimi;
    units.open();
    // An opened empty table has no current record, so both edit and setting a field throw.
    EXPECT_THROW(units.edit(), DataError);
    EXPECT_THROW(units.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(QStringLiteral("x")), DataError);
    units.insert();
    // insert adds a row to the fetched rows, and cancel takes it out again.
    EXPECT_EQ(units.fetchedCount(), 1);
    units.cancel();
    EXPECT_EQ(units.fetchedCount(), 0);
    EXPECT_FALSE(units.hasCurrentRecord());
}

// What the edit pages ask before "Kapat": whether the record holds a change. A value set
// again to what was read, in whatever form it is given, is no change.
TEST_F(DataSetTest, AnEditIsModifiedOnlyWhileAValueDiffersFromTheRowAsRead)
{
    DataSet &card = m.Tbl_HarcamaKarti;
    startExpense(card);
    // A new record counts as changed before any field is set.
    EXPECT_TRUE(card.isModified()) << "a new record is a change even untouched";
    card.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Kira"));
    card.field(QStringLiteral("TARIH")).setAsString(QStringLiteral("05.03.2023"));
    card.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("1.234,5"));
    card.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(3);
    card.post();
    EXPECT_FALSE(card.isModified()) << "browsing";
    card.edit();
    EXPECT_FALSE(card.isModified()) << "an edit begun, nothing changed";

    struct Case
    {
        const char *field;
        QVariant other;
        QVariant same;   // the value as read, in another form
    };
    // Each row sets a differing value, then the value as read in another form. That form is a
    // QDate against the date text, "1234,50" against 1234,5, "3" against 3, and null against an
    // ODEME_ARACI never set. Each must read as unchanged again.
    const Case cases[] = {
        {"ACIKLAMA", QStringLiteral("Elektrik"), QStringLiteral("Kira")},
        {"TARIH", QStringLiteral("06.03.2023"), QDate(2023, 3, 5)},
        {"HARCAMA", QStringLiteral("1234,51"), QStringLiteral("1234,50")},
        {"HARCAMA_BIRIMI", 4, QStringLiteral("3")},
        {"ODEME_ARACI", 1, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        card.field(QLatin1String(c.field)).setValue(c.other);
        EXPECT_TRUE(card.isModified());
        card.field(QLatin1String(c.field)).setValue(c.same);
        EXPECT_FALSE(card.isModified());
    }
    card.cancel();
    EXPECT_FALSE(card.isModified());
}

TEST_F(DataSetTest, ListJoinsLookupNamesAndDeletesSingleRows)
{
    // Type 7 exists for the first expense. The second points at 99, which has no type row.
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) values (7, 'Yakıt')"));
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA_TURU, HARCAMA, ODENDI) values (1, '01.03.2023', 7, 10, 1)"));
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA_TURU, HARCAMA) values (2, '02.03.2023', 99, 20)"));
    DataSet &list = m.Tbl_Harcama_Listesi;
    list.clearSelectSql();
    for (const QString &line : TFrm_DataModule::expenseListSql())
        list.addSelectLine(line);
    // The date filter keeps only the 1 March row.
    list.addSelectLine(QStringLiteral(" where 1=1"));
    list.addSelectLine(QStringLiteral(" and tarih between '01.03.2023' and '01.03.2023'"));
    list.open();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.field(QStringLiteral("HARCAMA_TURU")).asString(), QStringLiteral("Yakıt"));
    EXPECT_EQ(list.field(QStringLiteral("ODENDI")).asString(), QStringLiteral("1"));

    // setSelectSql replaces the lines added above, so both rows are listed again.
    list.setSelectSql(TFrm_DataModule::expenseListSql());
    list.open();
    ASSERT_EQ(list.recordCount(), 2);
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), 2));
    // The lookup join keeps a row whose type key has no match and leaves its name null.
    EXPECT_TRUE(list.field(QStringLiteral("HARCAMA_TURU")).isNull()) << "a dangling key lists with an empty name";
    list.remove();
    // The list deletes through Transaction1, so that transaction is the one committed.
    m.Transaction1.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 1);
}

TEST_F(DataSetTest, DisconnectCommitsWhatWasPostedButNotCommitted)
{
    DataSet &card = m.Tbl_HarcamaKarti;
    startExpense(card);
    card.post();
    // Disconnecting commits the posted row and closes the card.
    m.Database.disconnect();
    EXPECT_FALSE(card.isActive());
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 1);
}

// The stop that the system asks for is not the user's: what was posted in any
// transaction of any open connection goes, and every connection is detached.
TEST_F(DataSetTest, RollbackAndCloseAllKeepsNothingPostedOnAnyConnection)
{
    // Committed before anything else, so it is the one row that must survive.
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, ACIKLAMA) values (1000, 'Kira')"));
    const QVariant units = outside(QStringLiteral("select count(*) from TBL_HARCAMA_BIRIMI"));
    TFrm_DataModule_Firma catalogue;
    catalogue.connectCatalogue(db.folder());
    catalogue.Tbl_Firma_Tanim.open();
    // A posted, uncommitted edit on the catalogue connection, which is the second open connection.
    catalogue.Tbl_Firma_Tanim.edit();
    catalogue.Tbl_Firma_Tanim.field(QStringLiteral("UNVANI")).setValue(QStringLiteral("yarım kalan"));
    catalogue.Tbl_Firma_Tanim.post();

    DataSet &card = m.Tbl_HarcamaKarti;
    startExpense(card);
    card.post();
    // The committed row 1000 is edited in the same transaction as the new card row.
    ASSERT_TRUE(card.locate(QStringLiteral("ID"), 1000));
    card.edit();
    card.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("yarım kalan"));
    card.post();
    DataSet &lookup = m.Tbl_HarcamaBirimi;
    lookup.open();
    // Another posted row, in the transaction of the units dataset.
    lookup.insert();
    lookup.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(QStringLiteral("yarım kalan"));
    lookup.post();
    EXPECT_EQ(OpenConnections::all().size(), 2);

    // Rolls back all three kinds of posted work: the new card row, the edit of 1000 and the new
    // unit on the ledger, and the catalogue edit.
    OpenConnections::rollbackAndCloseAll();
    EXPECT_FALSE(m.Database.isConnected());
    EXPECT_FALSE(catalogue.IBDatabase.isConnected());
    EXPECT_TRUE(OpenConnections::all().isEmpty());
    EXPECT_FALSE(card.isActive());
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 1);
    EXPECT_EQ(outside(QStringLiteral("select ACIKLAMA from TBL_HARCAMA")), QVariant(QStringLiteral("Kira")));
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA_BIRIMI")), units);
    EXPECT_EQ(scalar(db.catalogueFile(), QStringLiteral("select count(*) from FIRMA_TANIM where UNVANI = 'yarım kalan'"))
                  .toLongLong(),
              0);

    // The connections stay usable: the program only ends after this, but nothing forbids more.
    m.Database.connect();
    EXPECT_EQ(OpenConnections::all(), QList<Connection *>{&m.Database});
}

TEST_F(DataSetTest, ScratchQueryFetchesFirstRowAndTakesNamedParameters)
{
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, HARCAMA_BIRIMI, TAKSIT_ID) values (1, 3, 12)"));
    Query &q = m.Tbl_Tmp;
    q.close();
    q.clearSql();
    q.addLine(QStringLiteral("select HARCAMA_BIRIMI from TBL_HARCAMA where 1=1"));
    q.addLine(QStringLiteral("and HARCAMA_BIRIMI=:p1"));
    // The parameter is set as "p1" and later as "P1" for the same ":p1", so parameter names ignore
    // case. Re-running picks up the new value.
    q.setParam(QStringLiteral("p1"), 3);
    q.execQuery();
    EXPECT_EQ(q.recordCount(), 1);
    q.setParam(QStringLiteral("P1"), 4);
    q.execQuery();
    EXPECT_EQ(q.recordCount(), 0);

    q.clearSql();
    q.addLine(QStringLiteral("SELECT MAX(ID) AS ID FROM TBL_HARCAMA "));
    q.execQuery();
    // The alias ID is read back as "id".
    EXPECT_EQ(q.field(QStringLiteral("id")).asInteger(), 1);

    // A colon inside a literal is no parameter.
    q.clearSql();
    // Only :P1 is a parameter. The ":x" in the literal and the ":comment" after "--" must reach
    // the database untouched.
    q.addLine(QStringLiteral("select '12:30 :x' as T from rdb$database where 1 = :P1 -- :comment"));
    q.setParam(QStringLiteral("p1"), QStringLiteral("1"));
    q.execQuery();
    EXPECT_EQ(q.field(QStringLiteral("T")).asString(), QStringLiteral("12:30 :x"));

    q.clearSql();
    // execQuery also runs a statement that returns no rows; the delete takes effect only after the
    // commit below.
    q.addLine(QStringLiteral("delete from TBL_HARCAMA where TAKSIT_ID = '12'"));
    q.execQuery();
    m.Transaction.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 0);
}

// The cursor sees its own transaction's new rows: a record posted before the last row has
// been read must not arrive a second time at the end.
TEST_F(DataSetTest, ARecordPostedWhileRowsAreStillArrivingIsListedOnce)
{
    // 500 rows are inserted in one statement, so opening the card does not fetch them all at once.
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, ACIKLAMA) "
        "with recursive n(i) as (select 1 from rdb$database union all select i + 1 from n where i < 500) "
        "select i, 'Gider' from n"));
    // After the restart, the next key is 501, one past the rows already there.
    execute(db.ledgerFile(), QStringLiteral("alter sequence GEN_TBL_HARCAMA_ID restart with 500"));
    DataSet &card = m.Tbl_HarcamaKarti;
    startExpense(card);
    // The new row is posted while the cursor still has rows to deliver.
    ASSERT_FALSE(card.fetchedAll());
    card.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Yeni"));
    card.post();
    EXPECT_EQ(card.recordCount(), 501);
    int seen = 0;
    for (int row = 0; row < card.recordCount(); ++row)
        seen += card.textAt(row, card.fieldIndex(QStringLiteral("ID"))) == QStringLiteral("501");
    EXPECT_EQ(seen, 1);
}
