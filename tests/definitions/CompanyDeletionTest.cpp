// "Firma Sil": the question counts what goes with the company, the ledger is backed up
// before anything goes (and nothing goes without that backup), the deletion is committed
// at once and the ledger removed after it; only an administrator deletes where the
// catalogue names one; the company this run works in, one whose ledger another program
// holds, and files outside the database folder are left alone.

#include "RestoredLedger.h"
#include "CompanyWindowFixture.h"
#include "OldCatalogue.h"
#include "LedgerBackup.h"
#include "LedgerStore.h"

#include <QFileInfo>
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

    // The plain question, for a company whose deletion takes no records with it.
    void expectQuestion(const Dialogs::Message &message,
                        const QString &text = QStringLiteral("Firma kaydını silmek istiyor musunuz ?"))
    {
        EXPECT_EQ(message.text, text);
        EXPECT_EQ(message.caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(message.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(message.buttons, Dialogs::Yes | Dialogs::No);
    }

    // The question for a company whose ledger goes with it.
    static QString questionWithRecords(const QString &code, const QString &expenses, const QString &collections)
    {
        return QStringLiteral("\"%1\" firması silinecek. Firmanın bütün kayıtları da onunla birlikte silinir: %2 harcama "
                              "ve %3 tahsilat kaydı. Silmeden önce veri tabanının bir yedeği alınır.\n\n"
                              "Firma kaydını silmek istiyor musunuz ?")
            .arg(code, expenses, collections);
    }

    // The backup the deletion of a company takes, at the window's fixed moment: kept apart
    // from the company's series of backups.
    QString backupOf(const QString &code) const
    {
        return QDir(LedgerBackup::folder(db.folder()))
            .filePath(QStringLiteral("%1.silinmeden-once_%2.fbk").arg(code, fixedMoment().toString(QStringLiteral("yyyy-MM-dd_HHmmss"))));
    }

    void expectDeletedWithBackup(const Dialogs::Message &message, const QString &code)
    {
        EXPECT_EQ(message.text, QStringLiteral("Firma silindi.\nVeri tabanının silmeden önce alınan yedeği: %1")
                                    .arg(QDir::toNativeSeparators(backupOf(code))));
        EXPECT_EQ(message.caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(message.icon, Dialogs::Icon::Information);
        EXPECT_EQ(message.buttons, Dialogs::Buttons(Dialogs::Ok));
    }

    // Expenses and collections put into a ledger from outside.
    void fillLedger(const QString &ledger, int expenses, int collections)
    {
        for (const auto &[table, amount, count] :
             {std::tuple{QStringLiteral("TBL_HARCAMA"), QStringLiteral("HARCAMA"), expenses},
              std::tuple{QStringLiteral("TBL_TAHSILAT"), QStringLiteral("TAHSILAT"), collections}})
            execute(ledgerPath(ledger),
                    QStringLiteral("execute block as declare i integer = 0; begin "
                                   "while (i < %3) do begin "
                                   "insert into %1 (ID, TARIH, ACIKLAMA, %2, PARA_BIRIMI, ODENDI) "
                                   "values (:i + 1, '05.03.2023', 'Kayıt', 10, 'TL', 1); i = i + 1; end end")
                        .arg(table, amount)
                        .arg(count));
    }

    QString demo() { return QStringLiteral("DEMO:") + db.ledgerName(); }
};

TEST_F(CompanyDeletion, YesDeletesTheRowForGoodAndThenTheLedger)
{
    addCompany(Second, SecondLedger);
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second);
        ASSERT_EQ(dialogs.shown().size(), 2);
        expectQuestion(dialogs.shown().at(0), questionWithRecords(Second, QStringLiteral("0"), QStringLiteral("0")));
        expectDeletedWithBackup(dialogs.last(), Second);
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
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(companiesCommitted(), demo());
    EXPECT_TRUE(ledgerExists(db.ledgerName()));
}

// The question says how many records go with the company (in Turkish digit grouping), and
// the backup taken before they go holds every one of them.
TEST_F(CompanyDeletion, TheQuestionCountsTheRecordsAndTheBackupKeepsThem)
{
    addCompany(Second, SecondLedger);
    fillLedger(SecondLedger, 1234, 7);
    QString backup;
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second, Dialogs::No);
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectQuestion(dialogs.last(), questionWithRecords(Second, QStringLiteral("1.234"), QStringLiteral("7")));
        EXPECT_FALSE(QFileInfo::exists(backupOf(Second))) << "no backup for a company that stays";
        EXPECT_TRUE(ledgerExists(SecondLedger));

        dialogs.clear();
        deleteCompany(w, Second);
        ASSERT_EQ(dialogs.shown().size(), 2);
        expectQuestion(dialogs.shown().at(0), questionWithRecords(Second, QStringLiteral("1.234"), QStringLiteral("7")));
        expectDeletedWithBackup(dialogs.last(), Second);
        EXPECT_FALSE(ledgerExists(SecondLedger));
        EXPECT_TRUE(QFileInfo::exists(backupOf(Second)));
        EXPECT_TRUE(backupFiles(db.folder(), Second).isEmpty())
            << "never counted, nor pruned, among the backups of a later company of that code";
        dialogs.clear();
    });
    EXPECT_EQ(companiesCommitted(), demo());

    // The backup restores into a ledger with every record.
    DatabaseSettings settings;
    settings.folder = db.folder();
    const QString restored = LedgerStore::forFolder(settings)->restore(backupOf(Second),
                                                     QDateTime(QDate(2023, 3, 16), QTime(10, 0, 0)))
                                 ->adopt();
    EXPECT_EQ(expenseCount(ledgerPath(restored)), 1234);
    EXPECT_EQ(scalar(ledgerPath(restored), QStringLiteral("select count(*) from TBL_TAHSILAT")).toInt(), 7);
}

// Without a backup nothing is deleted: the row, the ledger and its records all stay, and
// the user is told why in Turkish.
TEST_F(CompanyDeletion, WhenTheBackupFailsNothingIsDeleted)
{
    addCompany(Second, SecondLedger);
    fillLedger(SecondLedger, 3, 2);
    // Tests run as root, who may write anywhere: a backup folder that cannot be made is one
    // whose name a regular file already holds.
    db.removeBackupFolder();
    QFile blocker(LedgerBackup::folder(db.folder()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second);
        ASSERT_EQ(dialogs.shown().size(), 2);
        expectQuestion(dialogs.shown().at(0), questionWithRecords(Second, QStringLiteral("3"), QStringLiteral("2")));
        const Dialogs::Message &error = dialogs.last();
        EXPECT_EQ(error.icon, Dialogs::Icon::Error);
        EXPECT_EQ(error.text, QStringLiteral("Firma silinmedi: silmeden önce veri tabanının yedeği alınamadı.\n"
                                             "Yedek klasörü oluşturulamadı: %1")
                                  .arg(QDir::toNativeSeparators(LedgerBackup::folder(db.folder()))));
        EXPECT_EQ(shown(w), QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
        dialogs.clear();
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
    ASSERT_TRUE(ledgerExists(SecondLedger));
    EXPECT_EQ(expenseCount(ledgerPath(SecondLedger)), 3);
}

// Where the catalogue names an administrator, deleting a company is an administrator's
// business; a catalogue that names none (kept before rights were administered) leaves
// every user as free as before.
TEST_F(CompanyDeletion, OnlyAnAdministratorDeletesWhereTheCatalogueNamesOne)
{
    struct Case
    {
        const char *name;
        bool currentIsAdministrator;
        bool anotherIsAdministrator;
        bool deletes;
    };
    const Case cases[] = {
        {"administrator", true, false, true},
        {"plain user beside an administrator", false, true, false},
        {"catalogue without administrators", false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OldCatalogue::withoutTheAdministratorRule(
            db.catalogueFile(),
            {QStringLiteral("delete from KULLANICI where KULLANICI_ADI <> 'test'"),
             QStringLiteral("update KULLANICI set YONETICI = %1")
                 .arg(c.currentIsAdministrator ? QStringLiteral("TRUE") : QStringLiteral("FALSE")),
             QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, YONETICI) "
                            "values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'YÖNETİCİ', %1)")
                 .arg(c.anotherIsAdministrator ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))});
        loginAs(TestDatabase::userName());
        if (!QFile::exists(ledgerPath(SecondLedger)))
            addCompany(Second, SecondLedger);
        dialogs.clear();
        inWindow([&](TFrm_Firma_Tanimlari &w) {
            deleteCompany(w, Second);
            if (c.deletes) {
                ASSERT_EQ(dialogs.shown().size(), 2);
                expectDeletedWithBackup(dialogs.last(), Second);
            } else {
                ASSERT_EQ(dialogs.shown().size(), 1) << "refused before the question";
                EXPECT_EQ(dialogs.last().text, QStringLiteral("Yetkiniz Yok !"));
                EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
                EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
            }
            dialogs.clear();
        });
        EXPECT_EQ(ledgerExists(SecondLedger), !c.deletes);
        EXPECT_EQ(companiesCommitted(),
                  c.deletes ? demo() : QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
        QFile::remove(backupOf(Second));
    }
}

TEST_F(CompanyDeletion, NoChangesNothing)
{
    addCompany(Second, SecondLedger);
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second, Dialogs::No);
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectQuestion(dialogs.last(), questionWithRecords(Second, QStringLiteral("0"), QStringLiteral("0")));
        EXPECT_EQ(shown(w), QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("%1,%2:%3").arg(demo(), Second, SecondLedger));
    EXPECT_TRUE(ledgerExists(SecondLedger));
    EXPECT_FALSE(QFileInfo::exists(backupOf(Second)));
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
        // Its records cannot be counted while the other program holds them: told at once.
        ASSERT_EQ(dialogs.shown().size(), 1);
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

    EXPECT_FALSE(QFileInfo::exists(backupOf(Second)));

    // Once the other program has let go, the company goes.
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        deleteCompany(w, Second);
        expectDeletedWithBackup(dialogs.last(), Second);
        dialogs.clear();
    });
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
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectQuestion(dialogs.last());
        EXPECT_TRUE(ledgerExists(SecondLedger)) << "the other company still keeps its records there";
        EXPECT_FALSE(QFileInfo::exists(backupOf(Second)));
        deleteCompany(w, QStringLiteral("ÜÇÜNCÜ"));
        EXPECT_FALSE(ledgerExists(SecondLedger));
        ASSERT_EQ(dialogs.shown().size(), 3);
        expectQuestion(dialogs.shown().at(1), questionWithRecords(QStringLiteral("ÜÇÜNCÜ"), QStringLiteral("0"), QStringLiteral("0")));
        expectDeletedWithBackup(dialogs.last(), QStringLiteral("ÜÇÜNCÜ"));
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
