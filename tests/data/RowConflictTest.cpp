// Two users on one ledger: a dataset writes a row back only as it read it. Another user's
// change or delete in the meantime makes the write refuse (RowConflictError) with the
// user's values kept; a row another transaction is changing right now is a lock conflict
// told in Turkish. The other user is a connection of its own to the same file.

#include "DataError.h"
#include "LedgerFixture.h"
#include "Money.h"
#include "OtherUser.h"
#include "TFrm_DataModule_Firma.h"

#include <QDate>

class RowConflict : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        execute(db.ledgerFile(), QStringLiteral(
            "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, TAKSIT_ID, ODEME_TARIHI, ODENDI) "
            "values (1, '05.03.2026', 'Kira Mart', 'USD', 1500.25, 7, '10.03.2026', 0)"));
        execute(db.ledgerFile(), QStringLiteral("alter sequence GEN_TBL_HARCAMA_ID restart with 10"));
    }

    // The card dataset on record 1, as the list's "Düzenle" prepares it.
    DataSet &card()
    {
        DataSet &ds = m.Tbl_HarcamaKarti;
        ds.setSelectSql({QStringLiteral("Select * from TBL_HARCAMA where ID = 1")});
        ds.open();
        return ds;
    }

    // What the user types into the card.
    static void type(DataSet &ds)
    {
        ds.edit();
        ds.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Kira Mart (A)"));
        ds.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("1600,50"));
    }

    static void expectTypedValuesKept(DataSet &ds)
    {
        EXPECT_EQ(ds.state(), RecordSet::State::Edit);
        EXPECT_EQ(ds.field(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("Kira Mart (A)"));
        EXPECT_EQ(ds.field(QStringLiteral("HARCAMA")).asMoney(), *Money::parse(QStringLiteral("1600,50")));
    }

    QString ledgerRow()
    {
        return outside(QStringLiteral("select coalesce(list(ACIKLAMA || '|' || HARCAMA || '|' || coalesce(ODENDI, '-')), '') "
                                      "from TBL_HARCAMA where ID = 1"))
            .toString();
    }
};

// What the other user did and committed while this one edited, and what the ledger then
// holds of record 1.
struct OtherUsersChange
{
    const char *name;
    QString sql;
    QString ledgerAfter;
};

class RowConflictOfEveryKind : public RowConflict, public ::testing::WithParamInterface<OtherUsersChange>
{
};

TEST_P(RowConflictOfEveryKind, SaveAndDeleteAreRefusedAndTheOtherUsersWorkStays)
{
    DataSet &ds = card();
    type(ds);
    execute(db.ledgerFile(), GetParam().sql);
    try {
        ds.post();
        FAIL() << "a save over another user's change must be refused";
    } catch (const RowConflictError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirildi veya "
                                              "silindi. Kaydı yeniden okuyup tekrar deneyin."));
    }
    expectTypedValuesKept(ds);
    m.Transaction.commitRetaining();
    EXPECT_EQ(ledgerRow(), GetParam().ledgerAfter) << "lost updates: 0";

    // A delete of the row as read is refused the same way, and leaves the row as it is.
    ds.cancel();
    EXPECT_THROW(ds.remove(), RowConflictError);
    m.Transaction.commitRetaining();
    EXPECT_EQ(ledgerRow(), GetParam().ledgerAfter);

    // Read again, the record saves.
    ds.close();
    card();
    if (ds.isEmpty())
        return;
    type(ds);
    ds.post();
    m.Transaction.commitRetaining();
    EXPECT_TRUE(ledgerRow().startsWith(QStringLiteral("Kira Mart (A)|1600.50|"))) << ledgerRow().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RowConflictOfEveryKind,
    ::testing::Values(
        OtherUsersChange{"amount", QStringLiteral("update TBL_HARCAMA set HARCAMA = 1500.26 where ID = 1"),
                         QStringLiteral("Kira Mart|1500.26|0")},
        OtherUsersChange{"paid", QStringLiteral("update TBL_HARCAMA set ODENDI = 1 where ID = 1"),
                         QStringLiteral("Kira Mart|1500.25|1")},
        OtherUsersChange{"paid_to_null", QStringLiteral("update TBL_HARCAMA set ODENDI = null where ID = 1"),
                         QStringLiteral("Kira Mart|1500.25|-")},
        OtherUsersChange{"date", QStringLiteral("update TBL_HARCAMA set ODEME_TARIHI = '11.03.2026' where ID = 1"),
                         QStringLiteral("Kira Mart|1500.25|0")},
        OtherUsersChange{"deleted", QStringLiteral("delete from TBL_HARCAMA where ID = 1"), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// Nothing changed meanwhile: every kind of value read (exact amounts, dates, nulls, the
// empty text another program may have stored, a text blob, booleans) compares equal, so
// the save and the delete go through.
TEST_F(RowConflict, RowsAsReadSaveAndDeleteWhateverTheyHold)
{
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, ODEME_TARIHI) "
        "values (2, '29.02.2024', '', null, -0.01, null)"));
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA) values (3, '31.12.9999', 'Çok büyük', 123456789012.34)"));
    DataSet &ds = m.Tbl_HarcamaKarti;
    ds.setSelectSql({QStringLiteral("Select * from TBL_HARCAMA order by ID")});
    ds.open();
    for (int row = 0; row < 3; ++row) {
        ds.moveTo(row);
        ds.edit();
        ds.field(QStringLiteral("ODENDI")).setValue(1);
        EXPECT_NO_THROW(ds.post()) << "row " << row;
    }
    // A record this dataset started: the triggers' day, month and year are read back.
    ds.append();
    ds.field(QStringLiteral("TARIH")).setValue(QDate(2026, 7, 14));
    ds.post();
    ds.edit();
    ds.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("yeni"));
    EXPECT_NO_THROW(ds.post());
    m.Transaction.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA where ODENDI = 1")).toInt(), 3);
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA where VAY = 7 and ACIKLAMA = 'yeni'")).toInt(), 1);
    ds.first();
    while (!ds.isEmpty())
        ASSERT_NO_THROW(ds.remove());
    m.Transaction.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 0);

    // The ledger settings (booleans) and a company (a text blob, left out of the check).
    execute(db.ledgerFile(), QStringLiteral("insert into TANIMLAR (ID, PARA_ONDALIK, BALAN1, SALAN1) values (1, 2, true, '')"));
    DataSet &settings = m.Tbl_Tanimlar;
    settings.open();
    settings.edit();
    settings.field(QStringLiteral("PARA_ONDALIK")).setValue(3);
    EXPECT_NO_THROW(settings.post());

    TFrm_DataModule_Firma catalogue;
    catalogue.connectCatalogue(db.folder());
    execute(db.catalogueFile(), QStringLiteral("update FIRMA_TANIM set NOTLAR = 'uzun not'"));
    DataSet &company = catalogue.Tbl_Firma_Tanim;
    company.open();
    ASSERT_FALSE(company.isEmpty());
    company.edit();
    company.field(QStringLiteral("UNVANI")).setValue(QStringLiteral("Demo Ltd."));
    EXPECT_NO_THROW(company.post());
    catalogue.IBDatabase.disconnect();
}

// The catalogue and the lookup lists are checked the same way as the records.
TEST_F(RowConflict, LookupEntriesAndCompaniesChangedMeanwhileAreRefused)
{
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (1, 'Nakit')"));
    DataSet &lookup = m.Tbl_OdemeAraci;
    lookup.open();
    lookup.edit();
    lookup.field(QStringLiteral("ODEME_ARACI")).setValue(QStringLiteral("Nakit (A)"));
    execute(db.ledgerFile(), QStringLiteral("update TBL_ODEME_ARACI set ODEME_ARACI = 'Kasa' where ID = 1"));
    EXPECT_THROW(lookup.post(), RowConflictError);
    EXPECT_EQ(lookup.field(QStringLiteral("ODEME_ARACI")).asString(), QStringLiteral("Nakit (A)"));
    lookup.cancel();
    m.Transaction2.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select ODEME_ARACI from TBL_ODEME_ARACI")).toString(), QStringLiteral("Kasa"));

    TFrm_DataModule_Firma catalogue;
    catalogue.connectCatalogue(db.folder());
    DataSet &company = catalogue.Tbl_Firma_Tanim;
    company.open();
    ASSERT_FALSE(company.isEmpty());
    company.edit();
    company.field(QStringLiteral("UNVANI")).setValue(QStringLiteral("A'nın unvanı"));
    execute(db.catalogueFile(), QStringLiteral("update FIRMA_TANIM set UNVANI = 'B''nin unvanı'"));
    EXPECT_THROW(company.post(), RowConflictError);
    company.cancel();
    catalogue.IBDatabase.disconnect();
    EXPECT_EQ(scalar(db.catalogueFile(), QStringLiteral("select UNVANI from FIRMA_TANIM")).toString(), QStringLiteral("B'nin unvanı"));
}

// The other user is saving right now: the row is theirs until they commit or roll back.
TEST_F(RowConflict, ARowAnotherUserIsSavingIsALockConflictUntilTheyFinish)
{
    DataSet &ds = card();
    type(ds);
    OtherUser other(db.ledgerFile());
    other.run(QStringLiteral("update TBL_HARCAMA set ODENDI = 1 where ID = 1"));
    try {
        ds.post();
        FAIL() << "a row held by another transaction cannot be written";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.details().toStdString();
        EXPECT_EQ(e.message(), QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından düzenleniyor. Biraz sonra "
                                              "tekrar deneyin."));
    }
    expectTypedValuesKept(ds);
    ds.cancel();
    EXPECT_THROW(ds.remove(), DbError) << "nor deleted";

    // They rolled back: the row is as read, the save goes through.
    other.rollback();
    type(ds);
    EXPECT_NO_THROW(ds.post());
    m.Transaction.commitRetaining();

    // A change they are saving holds the row; once they commit, this edit is stale.
    ds.edit();
    ds.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("bayat"));
    other.run(QStringLiteral("update TBL_HARCAMA set ODENDI = 1 where ID = 1"));
    EXPECT_THROW(ds.post(), DbError);
    other.commit();
    EXPECT_THROW(ds.post(), RowConflictError);
    EXPECT_EQ(ledgerRow(), QStringLiteral("Kira Mart (A)|1600.50|1"));
}
