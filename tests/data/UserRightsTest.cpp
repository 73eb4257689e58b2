// A user's rights as the catalogue keeps them: BOOLEAN in a new catalogue, text or numbers
// in an older installation's. Read as granted for "True", "1" and "T" in any letter case,
// and written in the form the column already holds.

#include "Connection.h"
#include "DatabaseFiles.h"
#include "OldCatalogue.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"
#include "Transaction.h"
#include "UserRights.h"

#include <gtest/gtest.h>

namespace {

TEST(UserRights, TrueOneAndTInAnyLetterCaseGrant)
{
    struct Case
    {
        const char *stored;
        bool granted;
    };
    const Case cases[] = {
        {"True", true}, {"TRUE", true}, {"true", true}, {"tRuE", true}, {"1", true}, {"T", true}, {"t", true},
        {" T ", true},  {"True ", true},
        {"False", false}, {"false", false}, {"0", false}, {"F", false}, {"", false}, {"Evet", false},
        {"yes", false}, {"Y", false}, {"2", false}, {"11", false}, {"Tr", false}, {"TT", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserRights::isGranted(QString::fromUtf8(c.stored)), c.granted) << '"' << c.stored << '"';
    EXPECT_FALSE(UserRights::isGranted(QString())) << "null";
}

class UserRightsOfACatalogue : public ::testing::Test
{
protected:
    UserRights::StoredForm formOf(const QString &column)
    {
        Connection c(QStringLiteral("bicim"));
        c.setDatabaseName(db.catalogueFile());
        c.connect();
        Transaction t(c);
        const UserRights::StoredForm form = UserRights::formOf(t, column);
        t.commit();
        c.disconnect();
        return form;
    }

    static QString pair(const UserRights::StoredForm &form) { return form.granted + u'/' + form.refused; }

    TestDatabase db;
};

TEST_F(UserRightsOfACatalogue, AreWrittenInTheFormTheColumnHolds)
{
    EXPECT_EQ(pair(formOf(QStringLiteral("YONETICI"))), "True/False") << "BOOLEAN";

    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    struct Case
    {
        const char *column;
        const char *form;
    };
    const Case cases[] = {
        {"EKLE", "1/0"},
        {"SIL", "T/F"},
        {"DEGISTIR", "true/false"},
        // Only granted values stored: their pair.
        {"INCELE", "True/False"},
        {"YONETICI", "true/false"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pair(formOf(QString::fromLatin1(c.column))), c.form) << c.column;

    // The most common value decides between forms that a column mixes.
    execute(db.catalogueFile(), QStringLiteral("update KULLANICI set EKLE = 'TRUE' where KULLANICI_ADI <> 'ali'"));
    EXPECT_EQ(pair(formOf(QStringLiteral("EKLE"))), "TRUE/FALSE");

    // Nothing stored yet: the column's width decides.
    execute(db.catalogueFile(), QStringLiteral("update KULLANICI set SIL = null, DEGISTIR = null"));
    EXPECT_EQ(pair(formOf(QStringLiteral("SIL"))), "1/0") << "one character";
    EXPECT_EQ(pair(formOf(QStringLiteral("DEGISTIR"))), "True/False") << "five characters";

    // A number column holds numbers.
    execute(db.catalogueFile(), QStringLiteral("alter table KULLANICI add SAYI smallint"));
    EXPECT_EQ(pair(formOf(QStringLiteral("SAYI"))), "1/0");
}

// The rights check reads an older catalogue's text rights as granted for "1", "T" and
// "true", and a user whose rights say "0", "F" and "false" holds none.
TEST_F(UserRightsOfACatalogue, TheRightsCheckReadsTextRights)
{
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    TFrm_DataModule_Firma catalogue;
    catalogue.connectCatalogue(db.folder());
    catalogue.Tbl_Kullanicilar.open();
    struct Case
    {
        QString user;
        bool granted;
    };
    for (const Case &c : {Case{OldCatalogue::Ali, true}, Case{OldCatalogue::Ayse, false}}) {
        SCOPED_TRACE(c.user.toStdString());
        ASSERT_TRUE(catalogue.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), c.user));
        for (const QString flag : {"Ekle", "Sil", "Degistir"})
            EXPECT_EQ(catalogue.hasRight(flag), c.granted) << flag.toStdString();
        EXPECT_TRUE(catalogue.hasRight(QStringLiteral("Incele"))) << "\"True\"";
        EXPECT_FALSE(catalogue.hasRight(QStringLiteral("Yonetici"))) << "\"false\"";
    }
}

} // namespace
