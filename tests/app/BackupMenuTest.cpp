// Backups from the shell: the day's automatic backup at login, "Ayarlar" → "Yedekle" and
// "Yedekten Geri Yükle…" with the switch of the company to the restored ledger.

#include "ShellFixture.h"

#include "BackgroundWork.h"
#include "DailyBackup.h"
#include "DatabaseFiles.h"
#include "DemoLedger.h"
#include "IniFile.h"
#include "LedgerBackup.h"
#include "LedgerStore.h"
#include "LeftoverFiles.h"
#include "ServiceManager.h"
#include "Session.h"
#include "TFrm_Giris.h"
#include "WindowOpener.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

const QString Company = QStringLiteral("DEMO");

class BackupMenuTest : public ShellFixture
{
protected:
    QString backupFolder() const { return LedgerBackup::folder(db.folder()); }
    QStringList backupFiles() const { return QDir(backupFolder()).entryList(QDir::Files, QDir::Name); }
    int companyId() const { return scalar(db.catalogueFile(), "select ID from FIRMA_TANIM where FIRMA_KODU = 'DEMO'").toInt(); }
    QString dataYol() const
    {
        return scalar(db.catalogueFile(), "select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'DEMO'").toString();
    }

    void logIn()
    {
        auto login = std::make_unique<TFrm_Giris>();
        login->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
        login->cxComboBox1->setEditText(Company);
        login->cxTextEdit1->setText(TestDatabase::userName());
        login->cxTextEdit2->setText(TestDatabase::password());
        login->cxButton1->click();
        ASSERT_NE(FRMANAFORM, nullptr);
    }

    // As after a login of the user, without the login window (and so without the day's
    // backup).
    TFRMANAFORM *openShell(const QString &user = TestDatabase::userName())
    {
        return openShell(readDatabaseSettings(databaseSettingsPath()), user);
    }
    TFRMANAFORM *openShell(DatabaseSettings settings, const QString &user = TestDatabase::userName())
    {
        // Read before a server may hold the catalogue (this process's engine could not open it then).
        const int id = companyId();
        new TFrm_DataModule_Firma(qApp);
        new TFrm_DataModule(qApp);
        if (settings.folder.isEmpty())
            settings.folder = db.folder();
        Frm_DataModule_Firma->applySettings(settings);
        Frm_DataModule->applySettings(settings);
        Frm_DataModule_Firma->connectCatalogue(settings.folder);
        Frm_DataModule_Firma->Tbl_Kullanicilar.open();
        EXPECT_TRUE(Frm_DataModule_Firma->Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), user)) << user.toStdString();
        Frm_DataModule_Firma->actForCurrentUser();
        Frm_DataModule->connectLedger(settings.folder, db.ledgerName());
        Session::setDatabaseFolder(settings.folder);
        Session::setDatabaseSettings(settings);
        Session::setCompany({id, Company, db.ledgerName()});
        return WindowOpener::openModeless(FRMANAFORM);
    }

    // Waits for the background backups of the main window and lets their endings be told.
    void finishBackgroundWork()
    {
        for (BackgroundWork *work : FRMANAFORM->findChildren<BackgroundWork *>())
            ASSERT_TRUE(work->wait(60000));
        QTest::qWait(50);
    }

    void TearDown() override
    {
        ShellFixture::TearDown();
        Session::setCompany({});
    }
};

// The first login of the day backs the company's ledger up in the background (the main
// window is up at once) and keeps the newest [YEDEK] Adet of its backups; another
// company's backup of the same day neither stops it nor is pruned. A second start that
// day finds the backup and starts none.
TEST_F(BackupMenuTest, FirstLoginOfTheDayBacksUpAndKeepsTheNewest)
{
    IniFile ini(databaseSettingsPath());
    ini.setValue(QStringLiteral("YEDEK"), QStringLiteral("Adet"), QStringLiteral("2"));
    ini.save();
    const QDateTime now = QDateTime::currentDateTime();
    const QString older = LedgerBackup::fileName(Company, now.addDays(-3));
    const QString yesterday = LedgerBackup::fileName(Company, now.addDays(-1));
    const QString otherToday = LedgerBackup::fileName(QStringLiteral("BASKA"), now.addSecs(-60));
    for (const QString &name : {older, yesterday, otherToday}) {
        QDir().mkpath(backupFolder());
        QFile f(QDir(backupFolder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    logIn();
    ASSERT_TRUE(FRMANAFORM->isVisible());
    // The day's backup runs beside the main window (the recurring entries' posting has a
    // work of its own under its runner).
    ASSERT_EQ(FRMANAFORM->findChildren<BackgroundWork *>(Qt::FindDirectChildrenOnly).size(), 1);
    finishBackgroundWork();
    const QStringList ours = ::backupFiles(db.folder(), Company);
    ASSERT_EQ(ours.size(), 2);
    EXPECT_EQ(QFileInfo(ours[0]).fileName(), yesterday);
    EXPECT_TRUE(LedgerStore::forFolder(Session::databaseSettings())->knownToHaveBackupOn(Company, now.date()));
    EXPECT_GT(QFileInfo(ours[1]).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(backupFolder()).filePath(otherToday)));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    EXPECT_EQ(DailyBackup::startIfDue(FRMANAFORM, db.folder(), Session::databaseSettings(), Session::company(),
                                      QDateTime::currentDateTime()),
              nullptr);
}

// A day's backup that cannot be written warns once, in Turkish, and the work goes on.
TEST_F(BackupMenuTest, FailingBackupWarnsOnceAndStopsNothing)
{
    TFRMANAFORM *w = openShell();
    db.removeBackupFolder();
    {
        QFile blocker(backupFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ASSERT_NE(DailyBackup::startIfDue(w, db.folder(), Session::databaseSettings(), Session::company(),
                                      QDateTime::currentDateTime()),
              nullptr);
    finishBackgroundWork();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Firmanın bugünkü otomatik yedeği alınamadı.")));
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Yedek klasörü oluşturulamadı")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Frm_DataModule->Database.isConnected());
}

// "Yedekle" backs up now and tells where the backup went.
TEST_F(BackupMenuTest, YedekleBacksUpNow)
{
    TFRMANAFORM *w = openShell();
    ASSERT_TRUE(w->pm_ayarlar->actions().contains(w->dxBarButton3));
    EXPECT_EQ(w->dxBarButton3->text(), QStringLiteral("Yedekle"));
    w->dxBarButton3->trigger();
    const QStringList ours = ::backupFiles(db.folder(), Company);
    ASSERT_EQ(ours.size(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.last().text.toStdString();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("Bilgi"));
    EXPECT_TRUE(dialogs.last().text.contains(QDir::toNativeSeparators(ours[0]))) << dialogs.last().text.toStdString();
}

// "Yedekten Geri Yükle…": cancelling the file choice or declining the switch leaves the
// folder, the catalogue and the open ledger as they were; confirming switches the company
// to the restored ledger, keeps the old file renamed, and the program works on the new one.
TEST_F(BackupMenuTest, RestoreSwitchesOnlyAfterConfirmationAndKeepsTheOldFile)
{
    TFRMANAFORM *w = openShell();
    EXPECT_EQ(w->dxBarButton4->text(), QStringLiteral("Yedekten Geri Yükle…"));
    const QString backup = LedgerStore::forFolder(Session::databaseSettings())->backUp(Company, db.ledgerName(),
                                                QDateTime::currentDateTime());
    // A record made after the backup: it is in the old ledger only.
    execute(db.ledgerFile(), "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (9001, 'Sonradan')");
    const QString ledgerPath = Frm_DataModule->Database.databaseName();
    const QStringList filesBefore = QDir(db.folder()).entryList(QDir::Files, QDir::Name);

    struct Cancel {
        const char *name;
        QString file;
        Dialogs::Button answer;
    };
    for (const Cancel &c : {Cancel{"file dialog cancelled", QString(), Dialogs::Yes}, Cancel{"switch declined", backup, Dialogs::No}}) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        dialogs.openAs(c.file);
        if (!c.file.isEmpty())
            dialogs.answer(c.answer);
        w->dxBarButton4->trigger();
        ASSERT_EQ(dialogs.openRequests().size(), 1);
        EXPECT_EQ(dialogs.openRequests()[0].folder, backupFolder());
        EXPECT_EQ(dialogs.shown().size(), c.file.isEmpty() ? 0 : 1);
        EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files, QDir::Name), filesBefore);
        EXPECT_EQ(dataYol(), db.ledgerName());
        EXPECT_EQ(Frm_DataModule->Database.databaseName(), ledgerPath);
        EXPECT_TRUE(Frm_DataModule->Database.isConnected());
    }

    dialogs.clear();
    dialogs.openAs(backup);
    dialogs.answer(Dialogs::Yes);
    w->dxBarButton4->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.last().text.toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("Bilgi"));

    const QString restored = dataYol();
    EXPECT_NE(restored, db.ledgerName());
    EXPECT_EQ(Session::company().ledgerName, restored);
    EXPECT_TRUE(Frm_DataModule->Database.isConnected());
    EXPECT_TRUE(LedgerStore::forFolder(Session::databaseSettings())->isLedger(Frm_DataModule->Database.databaseName(), restored));
    EXPECT_FALSE(QFileInfo::exists(ledgerPath));
    const QStringList kept = QDir(db.folder()).entryList({db.ledgerName() + QStringLiteral("_eski_*.FDB")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(kept[0])) << dialogs.last().text.toStdString();
    EXPECT_EQ(scalar(QDir(db.folder()).filePath(kept[0]), "select count(*) from TBL_ODEME_ARACI where ID = 9001").toInt(), 1);
    Frm_DataModule->Tbl_Tmp.setSql({QStringLiteral("select count(*) from TBL_ODEME_ARACI where ID = 9001")});
    Frm_DataModule->Tbl_Tmp.execQuery();
    EXPECT_EQ(Frm_DataModule->Tbl_Tmp.value(0).toInt(), 0);
    Frm_DataModule->Tbl_Tmp.close();
}

// Before the switch the question names the backup's company and moment and sets its
// records beside the company's current ones; a backup that says it is another company's
// is put as a warning first. A backup made before backups said what they hold says so.
TEST_F(BackupMenuTest, RestoreQuestionNamesTheBackupsCompanyMomentAndRecords)
{
    TFRMANAFORM *w = openShell();
    const QDateTime moment(QDate(2026, 12, 13), QTime(9, 15, 0));
    for (int id = 1; id <= 3; ++id)
        execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA, PARA_BIRIMI) values (%1, '01.12.2026', 10, 'TL')").arg(id));
    execute(db.ledgerFile(), "insert into TBL_TAHSILAT (ID, TARIH, TAHSILAT, PARA_BIRIMI) values (1, '01.12.2026', 10, 'TL')");
    const DatabaseSettings settings = Session::databaseSettings();
    const QString ours = LedgerStore::forFolder(settings)->backUp(Company, db.ledgerName(), moment);
    const QString others = LedgerStore::forFolder(settings)->backUp(QStringLiteral("BASKA"), db.ledgerName(), moment.addSecs(60));
    QTemporaryDir dir;
    const QString older = dir.filePath(QStringLiteral("eski.fbk"));
    // As a backup of an earlier version: the ledger's own record is empty between backups.
    ServiceManager(QString(), settings.user, settings.password, settings.hasPassword).backupToFile(db.ledgerFile(), older);
    // The company goes on after its backups.
    for (int id = 4; id <= 5; ++id)
        execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA, PARA_BIRIMI) values (%1, '02.12.2026', 10, 'TL')").arg(id));

    struct Case {
        const char *name;
        QString backup;
        QString caption;
        Dialogs::Icon icon;
        QString opening;
        QString named;
    };
    const Case cases[] = {
        {"the company's own backup", ours, QStringLiteral("Onay"), Dialogs::Icon::Question,
         QStringLiteral("Yedek yeni bir veri tabanı dosyasına geri yüklendi ve denetlendi."),
         QStringLiteral("Yedeğin firması: DEMO, alındığı an: 13.12.2026 09:15:00")},
        {"another company's backup", others, QStringLiteral("Dikkat"), Dialogs::Icon::Warning,
         QStringLiteral("DİKKAT: Bu yedek DEMO firmasının değil, BASKA firmasının yedeği!"),
         QStringLiteral("Yedeğin firması: BASKA, alındığı an: 13.12.2026 09:16:00")},
        {"a backup that says nothing of itself", older, QStringLiteral("Onay"), Dialogs::Icon::Question,
         QStringLiteral("Yedek yeni bir veri tabanı dosyasına geri yüklendi ve denetlendi."),
         QStringLiteral("Yedek hangi firmanın olduğunu ve ne zaman alındığını yazmıyor")},
    };
    const QStringList filesBefore = QDir(db.folder()).entryList(QDir::Files, QDir::Name);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        dialogs.openAs(c.backup);
        dialogs.answer(Dialogs::No);
        w->dxBarButton4->trigger();
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.last().text.toStdString();
        const Dialogs::Message question = dialogs.last();
        EXPECT_EQ(question.caption, c.caption);
        EXPECT_EQ(question.icon, c.icon);
        EXPECT_EQ(question.buttons, Dialogs::Yes | Dialogs::No);
        EXPECT_TRUE(question.text.startsWith(c.opening)) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(c.named)) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QStringLiteral("Harcama kayıtları: yedekte 3, şimdiki veri tabanında 5")))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QStringLiteral("Tahsilat kayıtları: yedekte 1, şimdiki veri tabanında 1")))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.endsWith(QStringLiteral("DEMO firması bu veri tabanına geçirilsin mi? Şimdiki veri tabanı dosyası "
                                                          "silinmez; adının sonuna tarih eklenerek saklanır.")))
            << question.text.toStdString();
        EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files, QDir::Name), filesBefore);
        EXPECT_EQ(dataYol(), db.ledgerName());
    }
}

// Where the catalogue names an administrator, restoring a backup over a company's ledger
// is an administrator's business; a catalogue that names none (kept before rights were
// administered) leaves every user as free as before.
TEST_F(BackupMenuTest, OnlyAnAdministratorRestoresWhereTheCatalogueNamesOne)
{
    struct Case
    {
        const char *name;
        const char *user;
        const char *administrators;
        bool restores;
    };
    const Case cases[] = {
        {"administrator", "test", "'test'", true},
        {"plain user beside an administrator", "AYŞE", "'test'", false},
        {"catalogue without administrators", "AYŞE", "''", true},
    };
    execute(db.catalogueFile(), QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, YONETICI)"
                                               " values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'AYŞE', FALSE)"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        execute(db.catalogueFile(), QStringLiteral("alter trigger TR_KULLANICI_YONETICI inactive"));
        execute(db.catalogueFile(), QStringLiteral("update KULLANICI set YONETICI = KULLANICI_ADI in (%1)").arg(QString::fromUtf8(c.administrators)));
        execute(db.catalogueFile(), QStringLiteral("alter trigger TR_KULLANICI_YONETICI active"));
        TFRMANAFORM *w = openShell(QString::fromUtf8(c.user));
        dialogs.clear();
        w->dxBarButton4->trigger();   // the file choice cancelled
        if (c.restores) {
            EXPECT_EQ(dialogs.openRequests().size(), 1);
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
        } else {
            EXPECT_TRUE(dialogs.openRequests().isEmpty()) << "refused before the file choice";
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Yetkiniz Yok !"));
            EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        }
        // The program ends: the next case starts it again.
        delete FRMANAFORM;
        delete Frm_DataModule;
        delete Frm_DataModule_Firma;
    }
}

// "Yedekten Geri Yükle…" of a backup cut off at any point shows the error in Turkish and
// asks nothing: the company stays on its ledger, which stays open, and no file of the
// restore is left behind.
TEST_F(BackupMenuTest, RestoreOfACutOffBackupSwitchesNothingAndLeavesNothing)
{
    TFRMANAFORM *w = openShell();
    fillDemoLedger(Frm_DataModule->Database, 3000, QDate(2026, 12, 13));
    const QString backup = LedgerStore::forFolder(Session::databaseSettings())->backUp(Company, db.ledgerName(),
                                                QDateTime::currentDateTime());
    const qint64 size = QFileInfo(backup).size();
    const QString ledgerPath = Frm_DataModule->Database.databaseName();
    QTemporaryDir cuts;
    const QString cut = cuts.filePath(QStringLiteral("kesik.fbk"));
    const QStringList filesBefore = QDir(db.folder()).entryList(QDir::Files, QDir::Name);
    for (const qint64 bytes : {qint64(100), size / 10, size / 2, size - 1024}) {
        SCOPED_TRACE(bytes);
        {
            QFile in(backup);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QFile out(cut);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(in.read(bytes));
        }
        dialogs.clear();
        dialogs.openAs(cut);
        dialogs.answer(Dialogs::Yes);
        w->dxBarButton4->trigger();
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.last().text.toStdString();
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Yedek geri yüklenemedi: ") + QDir::toNativeSeparators(cut)))
            << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Yedek dosyası eksik ya da bozuk"))) << dialogs.last().text.toStdString();
        EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files, QDir::Name), filesBefore);
        EXPECT_EQ(dataYol(), db.ledgerName());
        EXPECT_EQ(Session::company().ledgerName, db.ledgerName());
        EXPECT_EQ(Frm_DataModule->Database.databaseName(), ledgerPath);
        EXPECT_TRUE(Frm_DataModule->Database.isConnected());
    }
}

// At the program's start, what a backup or a restore cut off before it left in the
// database folder of the settings is removed; what was written since the start, and files
// of other names, stay.
TEST_F(BackupMenuTest, TheLoginWindowRemovesWhatACutOffBackupOrRestoreLeft)
{
    const QString backup = LedgerStore::forFolder(readDatabaseSettings(databaseSettingsPath()))->backUp(Company,
                                                db.ledgerName(), QDateTime::currentDateTime());
    const QDateTime beforeTheRun = LeftoverFiles::runStart().addSecs(-3600);
    const QDateTime sinceTheRun = QDateTime::currentDateTime().addSecs(3600);
    struct File {
        const char *what;
        QString path;
        QDateTime written;
        bool removed;
    };
    const File files[] = {
        {"a backup cut off", QDir(backupFolder()).filePath(QStringLiteral("DEMO_2026-12-13_091500.fbk.yaziliyor")), beforeTheRun, true},
        {"a backup written since the start", QDir(backupFolder()).filePath(QStringLiteral("DEMO_2026-12-13_091600.fbk.yaziliyor")), sinceTheRun, false},
        {"a restored ledger left waiting", QDir(db.folder()).filePath(QStringLiteral("2026_09_15_00_geri_yukleme.FDB")), beforeTheRun, true},
        {"a restored ledger written since the start", QDir(db.folder()).filePath(QStringLiteral("2026_09_15_01_geri_yukleme.FDB")), sinceTheRun, false},
        {"a file of another name", QDir(db.folder()).filePath(QStringLiteral("2026_09_15_02.FDB")), beforeTheRun, false},
    };
    for (const File &file : files) {
        // Copies of a real backup and of a real ledger (the whole backup stands for one cut off).
        ASSERT_TRUE(QFile::copy(file.path.endsWith(QStringLiteral(".yaziliyor")) ? backup : db.ledgerFile(), file.path)) << file.what;
        QFile f(file.path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(file.written, QFileDevice::FileModificationTime));
    }

    // Once the login window has been drawn and filled, before anything is written.
    auto login = std::make_unique<TFrm_Giris>();
    login->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
    for (const File &file : files)
        EXPECT_EQ(QFileInfo::exists(file.path), !file.removed) << file.what;
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_TRUE(QFileInfo::exists(db.ledgerFile()));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// On a folder on a Firebird server the day's backup is made there by whichever
// workstation logs in first (the catalogue knows), and "Yedekten Geri Yükle…" offers the
// backups the catalogue records, since the server's files cannot be browsed from here.
TEST_F(BackupMenuTest, OnAServerTheDaysBackupIsMadeOnceAndRestoreOffersItsBackups)
{
    const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
    execute(db.ledgerFile(), "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (9001, 'Yedekte')");
    QDir().mkpath(backupFolder());
    openFolderToServer(db.folder());
    DatabaseSettings settings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                              qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    TFRMANAFORM *w = openShell(settings);

    w->dxBarButton4->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Bu firmanın sunucuda alınmış bir yedeği yok."))) << dialogs.last().text.toStdString();

    for (int login = 0; login < 2; ++login) {
        ASSERT_NE(DailyBackup::startIfDue(w, settings.folder, settings, Session::company(), QDateTime::currentDateTime()), nullptr);
        finishBackgroundWork();
    }
    const QList<LedgerBackup::Backup> backups = LedgerStore::forFolder(settings)->backups(Company);
    ASSERT_EQ(backups.size(), 1) << "the second login of the day made none";
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.last().text.toStdString();
    const auto dataYolOnServer = [&] {
        return scalar(settings, DatabaseFiles::catalogueFile(settings.folder),
                      "select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'DEMO'").toString();
    };

    dialogs.clear();
    w->dxBarButton4->trigger();   // the choice cancelled
    ASSERT_EQ(dialogs.choiceRequests().size(), 1);
    const QStringList items = dialogs.choiceRequests()[0].items;
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].endsWith(QDir(backupFolder()).filePath(QStringLiteral("DEMO_yedek_001.fbk")))) << items[0].toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(dataYolOnServer(), db.ledgerName());

    dialogs.clear();
    dialogs.choose(0);
    dialogs.answer(Dialogs::Yes);
    w->dxBarButton4->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.last().text.toStdString();
    const QString restored = dataYolOnServer();
    EXPECT_NE(restored, db.ledgerName());
    EXPECT_EQ(Session::company().ledgerName, restored);
    EXPECT_EQ(scalar(settings, DatabaseFiles::ledgerFile(settings.folder, restored),
                     "select ODEME_ARACI from TBL_ODEME_ARACI where ID = 9001").toString(),
              QStringLiteral("Yedekte"));
}

} // namespace
