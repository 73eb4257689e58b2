// "Firma Sil": the deletion is committed at once and the ledger removed after it; the
// company this run works in, one whose ledger another program holds, and files outside
// the database folder are left alone.

#include "CompanyWindowFixture.h"

#include <QProcess>

namespace {

const QString Second = QStringLiteral("İKİNCİ");
const QString SecondLedger = QStringLiteral("2022_10_00_00");

class CompanyDeletion : public CompanyWindowFixture
{
protected:
    // Selects the company and presses "Firma Sil", answering the question as given.
    void deleteCompany(TFrm_Firma_Tanimlari &w, const QString &code, Dialogs::Button answer = Dialogs::Yes)
    {
        ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), code)) << code.toStdString();
        dialogs.answer(answer);
        w.cxButton3->click();
    }

    void expectQuestion(const Dialogs::Message &message)
    {
        EXPECT_EQ(message.text, QStringLiteral("Firma kaydını silmek istiyor musunuz ?"));
        EXPECT_EQ(message.caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(message.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(message.buttons, Dialogs::Yes | Dialogs::No);
    }

    QString demo() { return QStringLiteral("DEMO:") + db.ledgerName(); }
};

TEST_F(CompanyDeletion, YesDeletesTheRowForGoodAndThenTheLedger)
{
    addCompany(Second, SecondLedger);
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second);
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectQuestion(dialogs.last());
        EXPECT_EQ(shown(w), demo());
        EXPECT_EQ(companiesCommitted(), demo()) << "committed at once";
        EXPECT_FALSE(ledgerExists(SecondLedger));

        // A later rollback of the catalogue's transaction cannot bring the company back
        // without its ledger.
        w.cxButton1->click();
        w.cxButton6->click();
        EXPECT_EQ(shown(w), demo());
        w.cxButton4->click();
    });
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(companiesCommitted(), demo());
    EXPECT_TRUE(ledgerExists(db.ledgerName()));
}

TEST_F(CompanyDeletion, NoChangesNothing)
{
    addCompany(Second, SecondLedger);
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second, Dialogs::No);
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectQuestion(dialogs.last());
        EXPECT_EQ(shown(w), QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
    EXPECT_TRUE(ledgerExists(SecondLedger));
}

TEST_F(CompanyDeletion, TheOpenCompanyCannotBeDeleted)
{
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("DEMO")));
        w.cxButton3->click();
        ASSERT_EQ(dialogs.shown().size(), 1) << "refused before the question";
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Açık olan firma silinemez."));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
        dialogs.clear();
    });
    EXPECT_EQ(companiesCommitted(), demo());
    EXPECT_TRUE(ledgerExists(db.ledgerName()));
    EXPECT_TRUE(ledger.Database.isConnected());
}

TEST_F(CompanyDeletion, ACompanyWhoseLedgerAnotherProgramHoldsIsNotDeleted)
{
    addCompany(Second, SecondLedger);
    // Another program holds the ledger with its own embedded engine.
    QProcess other;
    other.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                            ledgerPath(SecondLedger)});
    ASSERT_TRUE(other.waitForStarted());
    other.write("select count(*) from rdb$database;\n");
    ASSERT_TRUE(other.waitForReadyRead(20000)) << "isql-fb did not open the ledger";

    inWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second);
        ASSERT_EQ(dialogs.shown().size(), 2);
        expectQuestion(dialogs.shown().at(0));
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("Firmanın veri tabanı şu anda başka bir program tarafından kullanılıyor; firma silinemez. "
                                 "Diğer programı kapatıp yeniden deneyin."));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        EXPECT_EQ(shown(w), QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
        dialogs.clear();
    });
    other.closeWriteChannel();
    other.waitForFinished();
    EXPECT_EQ(companiesCommitted(), QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
    EXPECT_TRUE(ledgerExists(SecondLedger));

    // Once the other program has let go, the company goes.
    inWindow([&](TFrm_Firma_Tanimlari &w) { deleteCompany(w, Second); });
    EXPECT_EQ(companiesCommitted(), demo());
    EXPECT_FALSE(ledgerExists(SecondLedger));
}

// A name in the catalogue that is not a plain file name never leads to a file: the
// company is deleted, no file is, and the user is told so.
TEST_F(CompanyDeletion, ANameThatIsNotAPlainFileNameDeletesNoFile)
{
    const QString templateFolder = QDir(db.folder()).filePath(QStringLiteral("Bos_Data"));
    const QStringList names = {QStringLiteral("../FIRMA"), QStringLiteral("Bos_Data/DATA"), QStringLiteral(".."),
                               QStringLiteral("C:\\Nurv\\FIRMA"), QDir(db.folder()).filePath(QStringLiteral("FIRMA"))};
    for (const QString &name : names)
        addCompany(QStringLiteral("K") + QString::number(names.indexOf(name)), name, false);
    const QStringList before = databaseFiles();
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            dialogs.clear();
            deleteCompany(w, QStringLiteral("K") + QString::number(names.indexOf(name)));
            ASSERT_EQ(dialogs.shown().size(), 2);
            EXPECT_EQ(dialogs.last().text,
                      QStringLiteral("Firma silindi. Kayıtlı veri tabanı adı geçerli bir dosya adı olmadığı için hiçbir "
                                     "dosya silinmedi: \"%1\"")
                          .arg(name));
        }
        dialogs.clear();
    });
    EXPECT_EQ(companiesCommitted(), demo());
    EXPECT_EQ(databaseFiles(), before);
    EXPECT_TRUE(QFile::exists(db.catalogueFile()));
    EXPECT_TRUE(QFile::exists(DatabaseFiles::templateFile(db.folder())));
    EXPECT_TRUE(QFileInfo(templateFolder).isDir());
}

TEST_F(CompanyDeletion, ALedgerTwoCompaniesShareGoesWithTheLastOfThem)
{
    addCompany(Second, SecondLedger);
    addCompany(QStringLiteral("ÜÇÜNCÜ"), SecondLedger.toLower(), false);
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second);
        EXPECT_TRUE(ledgerExists(SecondLedger)) << "the other company still keeps its records there";
        deleteCompany(w, QStringLiteral("ÜÇÜNCÜ"));
        EXPECT_FALSE(ledgerExists(SecondLedger));
        EXPECT_EQ(dialogs.shown().size(), 2) << "only the two questions";
        dialogs.clear();
    });
    EXPECT_EQ(companiesCommitted(), demo());
}

TEST_F(CompanyDeletion, ACompanyWithoutALedgerFileOrNameIsDeletedQuietly)
{
    addCompany(QStringLiteral("DOSYASIZ"), QStringLiteral("2021_01_01_01"), false);
    addCompany(QStringLiteral("ADSIZ"), QString(), false);
    const QStringList before = databaseFiles();
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, QStringLiteral("DOSYASIZ"));
        deleteCompany(w, QStringLiteral("ADSIZ"));
        EXPECT_EQ(dialogs.shown().size(), 2) << "only the two questions";
        dialogs.clear();
    });
    EXPECT_EQ(companiesCommitted(), demo());
    EXPECT_EQ(databaseFiles(), before);
}

} // namespace
