// The company window on a database folder that lies on a Firebird server: the server makes
// the new ledger from the template, and backs a deleted company's ledger up into the
// server's "Yedek" before it drops it. Needs the server that tools/test-server.sh starts;
// skipped without it.

#include "AdministratorPasswordBox.h"
#include "CompanyWindowFixture.h"
#include "DataError.h"
#include "IniFile.h"
#include "LedgerBackup.h"
#include "ProgramRole.h"
#include "Query.h"
#include "ServerAdministrator.h"
#include "ServerUserCommand.h"

#include <QRandomGenerator>

#include <QDir>
#include <QFileInfo>

namespace {

// Name the tests expect for the ledger of the company the window adds. It is checked both in the
// catalogue row and as a file in the database folder.
const QString Ledger = QStringLiteral("2023_09_05_07");

// Reruns the company-window setup against a Firebird server. It moves the fixture's folder behind
// the server, points Db_Ayar.ini at "host:folder", and reconnects the catalogue and the ledger
// module through the server before logging in again.
class CompanyOnServer : public CompanyWindowFixture
{
protected:
    // The steps run in order. The base setup first makes the local files. Then the local
    // connections let go, so the server can open those files. Only after that are the settings
    // written and both modules reconnected with the server path.
    void SetUp() override
    {
        // NURV_TEST_SERVER holds the server's host. If it is empty or unset, every test of this
        // fixture and of the subclass below is skipped before any database work.
        host = qEnvironmentVariable("NURV_TEST_SERVER");
        if (host.isEmpty())
            GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
        CompanyWindowFixture::SetUp();
        // The server takes the files over: this process lets go of them first.
        catalogue.IBDatabase.disconnect();
        ledger.Database.disconnect();
        openFolderToServer(db.folder());
        // The folder takes the "host:path" form that the window's settings are compared against in
        // the first test. The user is SYSDBA, with the password from NURV_TEST_SERVER_PASSWORD.
        settings = DatabaseSettings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                                    qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
        // The window reads these keys, not the fixture's variables: the folder under DB_YOL, and
        // the user and password under BAGLANTI.
        IniFile ini(databaseSettingsPath());
        ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"), settings.folder);
        ini.setValue(QStringLiteral("BAGLANTI"), QStringLiteral("Kullanici"), settings.user);
        ini.setValue(QStringLiteral("BAGLANTI"), QStringLiteral("Sifre"), settings.password);
        ini.save();
        // Settings go in before each connect, so that both connections use the server user and
        // password rather than the local ones.
        catalogue.applySettings(settings);
        ledger.applySettings(settings);
        catalogue.connectCatalogue(settings.folder);
        ledger.connectLedger(settings.folder, db.ledgerName());
        // Puts the test back in the state of a login to DEMO, now over the server connections.
        loginAs(TestDatabase::userName());
    }

    // The catalogue as another user of the server sees it.
    QString companiesOnServer()
    {
        // A connection and transaction of its own, so the result shows only what the window has
        // committed.
        Connection outside;
        outside.useSettings(settings);
        outside.setDatabaseName(DatabaseFiles::catalogueFile(settings.folder));
        outside.connect();
        Transaction transaction(outside);
        Query query(QStringLiteral("outside"), transaction);
        // This is the same query as the fixture's companiesCommitted, and it gives "code:ledger"
        // pairs in ID order. A null becomes empty, so a row without a ledger reads "SUNUCU:".
        query.setSql({QStringLiteral("select list(coalesce(FIRMA_KODU, '') || ':' || coalesce(DATA_YOL, ''), ',') "
                                     "from (select FIRMA_KODU, DATA_YOL from FIRMA_TANIM order by ID)")});
        query.execQuery();
        // The value is read while the query is still open, then the query is closed and the
        // transaction committed.
        const QString companies = query.field(0).asString();
        query.close();
        transaction.commit();
        return companies;
    }

    // Returns an open server connection to the named ledger, and the caller owns it. While the
    // pointer lives, the ledger is open to a second user, which the first delete attempt depends
    // on.
    std::unique_ptr<Connection> attachLedger(const QString &name)
    {
        auto connection = std::make_unique<Connection>();
        connection->useSettings(settings);
        connection->setDatabaseName(DatabaseFiles::ledgerFile(settings.folder, name));
        connection->connect();
        return connection;
    }

    QString host;
    DatabaseSettings settings;
};

// Takes one company through its life on the server. It is added, refused deletion while another
// user holds its ledger, refused again with no backup folder, refused again as the open DEMO
// company, and finally deleted with a backup. After each step, both the catalogue and the file are
// checked.
TEST_F(CompanyOnServer, AddMakesTheLedgerOnTheServerAndDeleteDropsIt)
{
    const QString demo = QStringLiteral("DEMO:") + db.ledgerName();
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        EXPECT_EQ(w.settings().folder, settings.folder);
        addCompanyInWindow(w, QStringLiteral("SUNUCU"), QStringLiteral("Sunucu A.Ş."));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString() << dialogs.last().details.toStdString();
    });
    // DEMO has the lower ID, so the expected string is "DEMO:<DEMO's
    // ledger>,SUNUCU:2023_09_05_07".
    EXPECT_EQ(companiesOnServer(), QStringLiteral("%1,SUNUCU:%2").arg(demo, Ledger));
    EXPECT_TRUE(ledgerExists(Ledger)) << "made by the server in the database folder";
    {
        // The new ledger works through the server, and another user now has it open.
        std::unique_ptr<Connection> user = attachLedger(Ledger);
        Transaction transaction(*user);
        // A write through the server proves that the new ledger's tables exist and answer.
        user->executeImmediate(transaction, QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (1, 'Merkez')"));
        transaction.commit();

        inWindow([&](TFrm_Firma_Tanimlari &w) {
            ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("SUNUCU")));
            dialogs.answer(Dialogs::Yes);
            w.cxButton3->click();
            // Only one box is expected: the notice that the ledger is in use comes before any
            // question, and the company stays.
            ASSERT_EQ(dialogs.shown().size(), 1) << "told before the question";
            EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("başka bir program tarafından kullanılıyor")));
            // Clears the recorded boxes, so the counts in the next window start from zero.
            dialogs.clear();
        });
        // Checked while the block's connection still holds the ledger open. That connection closes
        // when the unique_ptr leaves the block.
        EXPECT_EQ(companiesOnServer(), QStringLiteral("%1,SUNUCU:%2").arg(demo, Ledger));
        EXPECT_TRUE(ledgerExists(Ledger));
    }

    // Without "Yedek" on the server no backup can be taken, and nothing is deleted.
    db.removeBackupFolder();
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("SUNUCU")));
        dialogs.answer(Dialogs::Yes);
        w.cxButton3->click();
        // The second box is the question, whose text counts the records the deletion would lose;
        // both counts are zero here. The third box is the error.
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_TRUE(dialogs.shown().at(0).text.contains(QStringLiteral("0 harcama ve 0 tahsilat kaydı")))
            << dialogs.shown().at(0).text.toStdString();
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Firma silinmedi: silmeden önce veri tabanının yedeği alınamadı.")))
            << dialogs.last().text.toStdString();
        dialogs.clear();
    });
    EXPECT_EQ(companiesOnServer(), QStringLiteral("%1,SUNUCU:%2").arg(demo, Ledger));
    EXPECT_TRUE(ledgerExists(Ledger));

    // Makes the backup folder again, then repeats the same step as in SetUp, so the server can
    // write the backup file into it.
    QDir().mkpath(LedgerBackup::folder(db.folder()));
    openFolderToServer(db.folder());
    QString deletedMessage;
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("DEMO")));
        // DEMO is the open company, so its deletion is refused with a single box. Yes is queued
        // only after that, for SUNUCU.
        w.cxButton3->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Açık olan firma silinemez."));

        ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("SUNUCU")));
        dialogs.answer(Dialogs::Yes);
        w.cxButton3->click();
        // Three boxes in total: the DEMO refusal left from above, the question, and the result,
        // which is kept for the check below.
        ASSERT_EQ(dialogs.shown().size(), 3) << dialogs.last().text.toStdString() << dialogs.last().details.toStdString();
        deletedMessage = dialogs.last().text;
        dialogs.clear();
    });
    EXPECT_EQ(companiesOnServer(), demo);
    EXPECT_FALSE(ledgerExists(Ledger)) << "dropped by the server";
    // Written by the server outside the ring of the company's daily backups, which a later
    // company of that code would go round.
    const QFileInfoList written = QDir(LedgerBackup::folder(db.folder())).entryInfoList({QStringLiteral("*.fbk")}, QDir::Files);
    // Exactly one .fbk file is expected: the backup written for this deletion.
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().fileName().startsWith(QStringLiteral("SUNUCU.silinmeden-once_"))) << written.first().fileName().toStdString();
    EXPECT_GT(written.first().size(), 0) << "the backup the server wrote before it dropped the ledger";
    // The message gives the backup's path as the server sees it, with the host in front, e.g.
    // "host:/…/Yedek/SUNUCU.silinmeden-once_….fbk".
    EXPECT_EQ(deletedMessage, QStringLiteral("Firma silindi.\nVeri tabanının silmeden önce alınan yedeği: %1:%2")
                                  .arg(host, written.first().filePath()));
}

// The template is removed before the window opens, so the server cannot make the ledger. The add
// then leaves neither a catalogue row nor a new file in the folder.
TEST_F(CompanyOnServer, NoTemplateOnTheServerSavesNothing)
{
    ASSERT_TRUE(QFile::remove(DatabaseFiles::templateFile(db.folder())));
    const QStringList before = databaseFiles();
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        addCompanyInWindow(w, QStringLiteral("SUNUCU"), QStringLiteral("Sunucu A.Ş."));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Sunucudaki boş veri tabanı şablonu okunamadı")))
            << dialogs.last().text.toStdString();
        EXPECT_TRUE(w.isEditing());
        // The same button the failure test uses to give up the unsaved company, so "Kapat" in
        // inWindow has nothing left to ask about.
        w.cxButton6->click();
        dialogs.clear();
    });
    EXPECT_EQ(companiesOnServer(), QStringLiteral("DEMO:") + db.ledgerName());
    EXPECT_EQ(databaseFiles(), before);
}

// The same window when the workstations connect with the program's own server user
// (harcama-setup --server-user): making and deleting a company's ledger asks for the
// administrator's password in a box, once in a window, and a box left unanswered saves
// nothing.
class CompanyOnServerAsProgram : public CompanyOnServer
{
protected:
    // Builds on the server setup, then makes a new server user with ServerUserCommand, which also
    // rewrites Db_Ayar.ini. The program settings are read back from that file, both modules
    // reconnect as the new user, and the password box is installed for the administrator prompts.
    void SetUp() override
    {
        CompanyOnServer::SetUp();
        // If the base setup was skipped or failed, no server user is made. TearDown then finds an
        // empty name and drops nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir().mkpath(LedgerBackup::folder(db.folder()));
        openFolderToServer(db.folder());
        // A random suffix below 1000000000 keeps runs on a shared server apart, e.g.
        // NURV_PENCERE_48213.
        user = QStringLiteral("NURV_PENCERE_%1").arg(QRandomGenerator::system()->generate() % 1000000000u);
        ServerUserCommand::Options options;
        options.folder = settings.folder;
        options.administratorPassword = settings.password;
        options.iniPath = databaseSettingsPath();
        options.user = user;
        ServerUserCommand::run(options);
        program = readDatabaseSettings(databaseSettingsPath());
        // The window takes its settings from the ini, so the new user must be in it before the
        // window opens.
        ASSERT_EQ(program.user, user);
        catalogue.IBDatabase.disconnect();
        ledger.Database.disconnect();
        catalogue.applySettings(program);
        ledger.applySettings(program);
        catalogue.connectCatalogue(program.folder);
        ledger.connectLedger(program.folder, db.ledgerName());
        loginAs(TestDatabase::userName());
        installAdministratorPasswordBox();
    }

    // Removes the prompt hook first. Then, through an administrator connection to the catalogue,
    // it drops the user made in SetUp, and only after that runs the base teardown.
    void TearDown() override
    {
        ServerAdministrator::setPrompt({});
        if (!user.isEmpty()) {
            Connection admin;
            admin.useSettings(settings);
            admin.setDatabaseName(DatabaseFiles::catalogueFile(settings.folder));
            admin.connect();
            ProgramRole::dropUser(admin, user);
            admin.disconnect();
        }
        CompanyOnServer::TearDown();
    }

    QString user;
    DatabaseSettings program;
};

// Refuses the password once, gives it for an add, checks what the program user may do in the new
// ledger, and then deletes with one password for both the backup and the drop.
TEST_F(CompanyOnServerAsProgram, MakingAndDeletingALedgerAsksTheAdministrator)
{
    const QString demo = QStringLiteral("DEMO:") + db.ledgerName();
    // Declined: nothing is saved, and the window says why.
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        EXPECT_EQ(w.settings().user, user);
        addCompanyInWindow(w, QStringLiteral("SUNUCU"), QStringLiteral("Sunucu A.Ş."));
        // No password is queued, so the single request goes unanswered, and the add stops with an
        // error while the company stays in edit.
        ASSERT_EQ(dialogs.passwordRequests().size(), 1);
        EXPECT_TRUE(dialogs.passwordRequests().constFirst().label.startsWith(
            QStringLiteral("Yeni firmanın veri tabanını oluşturmak için sunucu yöneticisinin (SYSDBA) şifresi gerekiyor.")));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Şifre girilmediği için yapılmadı"))) << dialogs.last().text.toStdString();
        EXPECT_TRUE(w.isEditing());
        w.cxButton6->click();
        dialogs.clear();
    });
    EXPECT_EQ(companiesOnServer(), demo);

    inWindow([&](TFrm_Firma_Tanimlari &w) {
        dialogs.typePassword(settings.password);
        addCompanyInWindow(w, QStringLiteral("SUNUCU"), QStringLiteral("Sunucu A.Ş."));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString() << dialogs.last().details.toStdString();
        // One request for the whole add, so the box is answered once within the window.
        EXPECT_EQ(dialogs.passwordRequests().size(), 1);
        dialogs.clear();
    });
    EXPECT_EQ(companiesOnServer(), QStringLiteral("%1,SUNUCU:%2").arg(demo, Ledger));
    // The new ledger is the program user's to work in, and not its to drop.
    {
        Connection workstation;
        workstation.useSettings(program);
        workstation.setDatabaseName(DatabaseFiles::ledgerFile(settings.folder, Ledger));
        workstation.connect();
        Transaction transaction(workstation);
        workstation.executeImmediate(transaction,
                                     QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (1, 'Merkez')"));
        transaction.commit();
        // The program user can write in the ledger but cannot drop it. The connection may or may
        // not survive the refused drop, so it is closed only if still open.
        EXPECT_THROW(workstation.dropDatabase(), DbError);
        if (workstation.isConnected())
            workstation.disconnect();
    }

    // The backup before the deletion and the drop: one password for both.
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("SUNUCU")));
        dialogs.typePassword(settings.password);
        dialogs.answer(Dialogs::Yes);
        w.cxButton3->click();
        // A single request covers both the backup before the deletion and the drop.
        EXPECT_EQ(dialogs.passwordRequests().size(), 1);
        EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Firma silindi."))) << dialogs.last().text.toStdString();
        dialogs.clear();
    });
    EXPECT_EQ(companiesOnServer(), demo);
    EXPECT_FALSE(ledgerExists(Ledger));
}

} // namespace
