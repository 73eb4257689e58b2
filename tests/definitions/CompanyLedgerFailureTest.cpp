// A company whose ledger cannot be made is not saved: the error names the cause, and
// neither a row nor a file is left behind.

#include "CompanyWindowFixture.h"

namespace {

const QString Ledger = QStringLiteral("2023_09_05_07");

class CompanyLedgerFailure : public CompanyWindowFixture
{
protected:
    // "Firma Ekle", a code, "Tamam" that fails; then checks that the company waits
    // unsaved on the edit page, and gives it up with "İptal".
    void addFails(const QString &cause)
    {
        const QStringList before = databaseFiles();
        runWindow([&](TFrm_Firma_Tanimlari &w) {
            w.cxButton1->click();
            type(QStringLiteral("OLMAZ"));
            w.cxButton5->click();
            ASSERT_EQ(dialogs.shown().size(), 1);
            const Dialogs::Message &error = dialogs.last();
            EXPECT_EQ(error.icon, Dialogs::Icon::Error);
            EXPECT_TRUE(error.text.contains(cause)) << error.text.toStdString();
            EXPECT_TRUE(error.text.contains(QStringLiteral("Firma kaydedilmedi."))) << error.text.toStdString();
            EXPECT_TRUE(w.isEditing()) << "the company is still there to correct or give up";
            EXPECT_EQ(w.companies().field(QStringLiteral("DATA_YOL")).asString(), QString());
            EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
            EXPECT_EQ(databaseFiles(), before);
            w.cxButton6->click();
            w.cxButton4->click();
        });
        EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
        EXPECT_EQ(databaseFiles(), before);
    }
};

TEST_F(CompanyLedgerFailure, NoTemplate)
{
    ASSERT_TRUE(QFile::remove(DatabaseFiles::templateFile(db.folder())));
    addFails(QStringLiteral("Boş veri tabanı şablonu bulunamadı"));
}

// Tests run as root, who may write anywhere: a folder that cannot be written is one that
// cannot exist, under a regular file.
TEST_F(CompanyLedgerFailure, AFolderThatCannotExist)
{
    writeDatabaseFolder(databaseSettingsPath(), QDir(db.folder()).filePath(QStringLiteral("FIRMA.FDB/Alt")));
    addFails(QStringLiteral("Veri tabanı klasörü bulunamadı"));
}

TEST_F(CompanyLedgerFailure, NoFolderInTheSettings)
{
    writeDatabaseFolder(databaseSettingsPath(), QString());
    addFails(QStringLiteral("Veri tabanı klasörü ayarlarda (Db_Ayar.ini) bulunamadı"));
}

// The ledger was made, then the database refused the row that names it: the ledger goes
// again, and the row is not left pointing at it.
TEST_F(CompanyLedgerFailure, ARowTheDatabaseRefusesTakesItsNewLedgerWithIt)
{
    catalogueExecute(QStringLiteral("alter table FIRMA_TANIM add constraint TEST_YOL_YOK check (DATA_YOL is null)"));
    addFails(QStringLiteral("Girilen değer veri tabanının kurallarına uymuyor."));
    EXPECT_FALSE(ledgerExists(Ledger));
}

TEST_F(CompanyLedgerFailure, CloseAnsweredYesKeepsTheWindowOpenWhenTheLedgerCannotBeMade)
{
    ASSERT_TRUE(QFile::remove(DatabaseFiles::templateFile(db.folder())));
    const QStringList before = databaseFiles();
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton1->click();
        type(QStringLiteral("OLMAZ"));
        dialogs.answer(Dialogs::Yes);
        w.cxButton4->click();
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEditing());
        dialogs.answer(Dialogs::No);
        w.cxButton4->click();
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
    EXPECT_EQ(databaseFiles(), before);
}

} // namespace
