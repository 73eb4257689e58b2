// The program's own server user (harcama-setup --server-user) against a real Firebird
// server: it does every daily operation of the program and nothing an administrator does.
// Needs the server that tools/test-server.sh starts; skipped without it. Every test makes
// a Firebird user of its own name and drops it after.

#include "CatalogueSchema.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "ExpectFailure.h"
#include "FixtureFile.h"
#include "LedgerSchema.h"
#include "LedgerStore.h"
#include "OldCatalogue.h"
#include "OtherUser.h"
#include "PasswordHash.h"
#include "ProgramRole.h"
#include "RestoredLedger.h"
#include "ServerAdministrator.h"
#include "ServerUserCommand.h"
#include "ServiceManager.h"
#include "SqlScript.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

const QDateTime Moment(QDate(2026, 3, 4), QTime(10, 20, 30));

class ProgramUserServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
        if (host.isEmpty())
            GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
        // The server writes backups into "Yedek" of its folder, which must exist there.
        QDir(m_db.folder()).mkdir(QStringLiteral("Yedek"));
        openFolderToServer(m_db.folder());
        m_folder = host + u':' + m_db.folder();
        m_administrator = DatabaseSettings{m_folder, QStringLiteral("SYSDBA"),
                                           qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
        m_user = QStringLiteral("NURV_TEST_%1").arg(QRandomGenerator::system()->generate() % 1000000000u);
        ServerUserCommand::Options options;
        options.folder = m_folder;
        options.administratorPassword = m_administrator.password;
        options.iniPath = m_db.folder() + QStringLiteral("/Db_Ayar.ini");
        options.user = m_user;
        m_result = ServerUserCommand::run(options);
        m_made = true;
        m_program = readDatabaseSettings(options.iniPath);
    }

    void TearDown() override
    {
        ServerAdministrator::setPrompt({});
        if (!m_made)
            return;
        Connection admin(QStringLiteral("admin"));
        admin.useSettings(m_administrator);
        admin.setDatabaseName(DatabaseFiles::catalogueFile(m_folder));
        admin.connect();
        ProgramRole::dropUser(admin, m_user);
        admin.disconnect();
    }

    QString catalogue() const { return DatabaseFiles::catalogueFile(m_folder); }
    QString ledger() const { return DatabaseFiles::ledgerFile(m_folder, m_db.ledgerName()); }

    // Runs the statement as the program's user (or another) and commits; the engine's error
    // is thrown.
    void runAsProgram(const QString &database, const QString &sql) { runAs(m_program, database, sql); }
    static void runAs(const DatabaseSettings &settings, const QString &database, const QString &sql)
    {
        OtherUser user(database, &settings);
        if (sql.startsWith(QLatin1String("select")))
            user.value(sql);
        else
            user.run(sql);
        user.commit();
    }

    TestDatabase m_db;
    QString m_folder;
    QString m_user;
    DatabaseSettings m_administrator;
    DatabaseSettings m_program;
    ServerUserCommand::Result m_result;
    bool m_made = false;
};

TEST_F(ProgramUserServer, SettingsNameTheProgramsUserAndNoAdministrator)
{
    EXPECT_EQ(m_program.user, m_user);
    EXPECT_EQ(m_program.role, ProgramRole::Role);
    EXPECT_TRUE(m_program.hasPassword);
    EXPECT_GE(m_program.password.size(), 32);
    EXPECT_EQ(m_program.folder, m_folder);
    EXPECT_TRUE(ServerAdministrator::needed(m_program));
    EXPECT_EQ(m_result.databases.size(), 3) << m_result.databases.join(u'\n').toStdString();
    EXPECT_TRUE(m_result.missingLedgers.isEmpty());
    // Neither password is in the file in the clear.
    QFile ini(m_db.folder() + QStringLiteral("/Db_Ayar.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_FALSE(text.contains(m_program.password));
    EXPECT_FALSE(text.contains(m_administrator.password));
}

// The daily work through the program's own modules: log in to the catalogue, open a
// company's ledger, add a record and list it.
TEST_F(ProgramUserServer, TheModulesWorkWithTheProgramsUser)
{
    TFrm_DataModule_Firma firms;
    firms.applySettings(m_program);
    firms.connectCatalogue(m_program.folder);
    firms.Tbl_Firmalar.open();
    ASSERT_TRUE(firms.Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("DEMO")));
    firms.Tbl_Kullanicilar.open();
    EXPECT_TRUE(firms.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), TestDatabase::userName()));

    TFrm_DataModule ledgerModule;
    ledgerModule.applySettings(m_program);
    ledgerModule.connectLedger(m_program.folder, firms.Tbl_Firmalar.field(QStringLiteral("DATA_YOL")).asString());
    DataSet &card = ledgerModule.Tbl_HarcamaKarti;
    card.setSelectSql({QStringLiteral("Select * from TBL_HARCAMA ")});
    card.open();
    card.insert();
    card.field(QStringLiteral("TARIH")).setValue(QDate(2025, 4, 30));
    card.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Programın kullanıcısıyla"));
    card.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("12,34"));
    card.post();
    ledgerModule.Transaction.commitRetaining();
    ledgerModule.Tbl_Harcama_Listesi.open();
    EXPECT_EQ(ledgerModule.Tbl_Harcama_Listesi.recordCount(), 1);
    ledgerModule.Database.disconnect();
    firms.IBDatabase.disconnect();
}

// What the windows' statements do, one kind each: the lookup lists, the records, the
// reports' procedures, the company and user windows' saves.
TEST_F(ProgramUserServer, EveryDailyStatementIsAllowed)
{
    struct Case
    {
        bool inCatalogue;
        QString sql;
    };
    // The user window's saves come after the login has told the catalogue who is at work
    // (UserAccounts::actFor), and only an administrator's change a right.
    const QString actForAdministrator = QStringLiteral(
        "execute block as begin "
        "rdb$set_context('USER_SESSION', 'NURV_KULLANICI_ID', (select min(ID) from KULLANICI where YONETICI)); %1; end");
    const Case cases[] = {
        {true, QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                              "values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'IKI', 'İkinci', 'YOK')")},
        {true, QStringLiteral("update FIRMA_TANIM set UNVANI = 'İkinci Firma' where FIRMA_KODU = 'IKI'")},
        {true, QStringLiteral("delete from FIRMA_TANIM where FIRMA_KODU = 'IKI'")},
        {true, QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, SIFRE) values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'iki', 'x')")},
        {true, QStringLiteral("update KULLANICI set SIFRE = 'y' where KULLANICI_ADI = 'iki'")},
        {true, actForAdministrator.arg(QStringLiteral("update KULLANICI set EKLE = FALSE where KULLANICI_ADI = 'iki'"))},
        // The administrators' lock, which the user window writes before a right is taken.
        {true, QStringLiteral("update or insert into YONETICI_KILIDI (ID, DEGISIM) values (1, 1) matching (ID)")},
        {true, QStringLiteral("select count(*) from YONETICI_KILIDI")},
        {true, QStringLiteral("select count(*) from KATALOG_SURUMU")},
        {true, QStringLiteral("select count(*) from RDB$DATABASE")},
        {true, QStringLiteral("delete from KULLANICI where KULLANICI_ADI = 'iki'")},
        {true, QStringLiteral("select count(*) from YEDEK_KAYDI")},
        {false, QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (gen_id(GEN_TBL_HARCAMA_BIRIMI_ID, 1), 'Mutfak')")},
        {false, QStringLiteral("update TBL_HARCAMA_BIRIMI set HARCAMA_BIRIMI = 'Ofis' where HARCAMA_BIRIMI = 'Mutfak'")},
        {false, QStringLiteral("insert into TBL_TAHSILAT (ID, TARIH, ACIKLAMA, TAHSILAT) values (gen_id(GEN_TBL_TAHSILAT_ID, 1), '01.02.2025', 'Tahsilat', 5)")},
        {false, QStringLiteral("update TBL_TAHSILAT set ACIKLAMA = 'Değişti'")},
        {false, QStringLiteral("delete from TBL_TAHSILAT")},
        {false, QStringLiteral("delete from TBL_HARCAMA_BIRIMI")},
        {false, QStringLiteral("select count(*) from SP_AYLIK(2025, 'TL', 0)")},
        {false, QStringLiteral("select count(*) from SP_HARCAMA_TAHSILAT('01.01.2025', '31.12.2025', 1)")},
        {false, QStringLiteral("select count(*) from SEMA_SURUMU")},
        {false, QStringLiteral("select count(*) from YEDEK_BILGISI")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        try {
            runAsProgram(c.inCatalogue ? catalogue() : ledger(), c.sql);
        } catch (const DbError &error) {
            ADD_FAILURE() << error.message().toStdString() << "\n" << error.details().toStdString();
        }
    }
}

// Nothing that changes the schema, the rights or the server: every such statement is
// refused by the engine itself.
TEST_F(ProgramUserServer, NothingBeyondTheDailyWorkIsAllowed)
{
    // A trigger of the catalogue's own, as the rule that an administrator remains adds.
    runAs(m_administrator, catalogue(),
            QStringLiteral("create trigger TR_DENEME for KULLANICI before update as begin end"));
    struct Case
    {
        bool inCatalogue;
        QString sql;
    };
    const Case cases[] = {
        {true, QStringLiteral("alter trigger TR_DENEME inactive")},
        {true, QStringLiteral("drop trigger TR_DENEME")},
        {true, QStringLiteral("alter table KULLANICI add YENI integer")},
        {true, QStringLiteral("drop table KULLANICI")},
        {true, QStringLiteral("create table BASKA (ID integer)")},
        {true, QStringLiteral("grant select on KULLANICI to PUBLIC")},
        {true, QStringLiteral("delete from YEDEK_KAYDI")},
        {true, QStringLiteral("update KATALOG_SURUMU set SURUM = 1")},
        // An administrator made through plain SQL: the catalogue's own rule refuses it.
        {true, QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI) "
                              "values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'yeni', 'x', TRUE)")},
        {true, QStringLiteral("alter trigger TR_KULLANICI_HAKLAR inactive")},
        {false, QStringLiteral("alter trigger TBL_HARCAMA_BIU inactive")},
        {false, QStringLiteral("drop procedure SP_AYLIK")},
        {false, QStringLiteral("alter table TBL_HARCAMA drop ACIKLAMA")},
        {false, QStringLiteral("update SEMA_SURUMU set SURUM = 1")},
        {false, QStringLiteral("delete from YEDEK_BILGISI")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_THROW(runAsProgram(c.inCatalogue ? catalogue() : ledger(), c.sql), DbError);
    }
    EXPECT_EQ(scalar(m_administrator, catalogue(),
                     QStringLiteral("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TR_DENEME' "
                                    "and RDB$TRIGGER_INACTIVE = 0"))
                  .toInt(),
              1);

    // The server's users: it sees itself only.
    EXPECT_EQ(scalar(m_program, catalogue(), QStringLiteral("select count(*) from SEC$USERS")).toInt(), 1);
    EXPECT_EQ(scalar(m_program, catalogue(), QStringLiteral("select count(*) from SEC$USERS where SEC$USER_NAME = 'SYSDBA'")).toInt(),
              0);

    // No database is dropped or made by it, and the server's services are not its to use.
    Connection dropping(QStringLiteral("drop"));
    dropping.useSettings(m_program);
    dropping.setDatabaseName(ledger());
    dropping.connect();
    EXPECT_THROW(dropping.dropDatabase(), DbError);
    if (dropping.isConnected())
        dropping.disconnect();
    EXPECT_EQ(scalar(m_administrator, ledger(), QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 0);

    Connection creating(QStringLiteral("create"));
    creating.useSettings(m_program);
    creating.setDatabaseName(DatabaseFiles::ledgerFile(m_folder, QStringLiteral("BASKA")));
    EXPECT_THROW(creating.createDatabase(), DbError);

    const DatabaseFiles::ServerPath path = DatabaseFiles::splitServerPath(ledger());
    ServiceManager services(path.server, m_program.user, m_program.password, true);
    EXPECT_THROW(services.backup(path.path), AppError);
}

// A new table a later version adds is granted when the administrator's upgrade makes it.
TEST_F(ProgramUserServer, GrantsFollowTheDatabasesOwnObjects)
{
    runAs(m_administrator, ledger(), QStringLiteral("create table SONRADAN (ID integer)"));
    EXPECT_THROW(runAsProgram(ledger(), QStringLiteral("insert into SONRADAN values (1)")), DbError);
    {
        Connection admin(QStringLiteral("admin"));
        admin.useSettings(m_administrator);
        admin.setDatabaseName(ledger());
        admin.connect();
        ProgramRole::grantIfPresent(admin);
        admin.disconnect();
    }
    EXPECT_NO_THROW(runAsProgram(ledger(), QStringLiteral("insert into SONRADAN values (1)")));

    // The template carries the grants, so that a ledger made from it has them.
    EXPECT_GT(scalar(m_administrator, DatabaseFiles::templateFile(m_folder),
                     QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = '%1' "
                                    "and RDB$RELATION_NAME = 'TBL_HARCAMA' and RDB$PRIVILEGE = 'I'")
                         .arg(ProgramRole::Role))
                  .toInt(),
              0);
}

// Making, backing up, restoring and dropping a ledger is the administrator's: asked once
// for the store, through the prompt the program gives; never without it.
TEST_F(ProgramUserServer, AdministratorsWorkAsksForThePassword)
{
    const std::unique_ptr<LedgerStore> unasked = LedgerStore::forFolder(m_program);
    expectFailure([&] { unasked->create(Moment); }, QStringLiteral("sunucu yöneticisinin (SYSDBA) şifresi gerekir"));

    QStringList asked;
    QString answer = QStringLiteral("yanlış-şifre");
    ServerAdministrator::setPrompt([&](const QString &purpose) -> std::optional<QString> {
        asked << purpose;
        return answer;
    });
    const std::unique_ptr<LedgerStore> refused = LedgerStore::forFolder(m_program);
    expectFailure([&] { refused->create(Moment); }, QStringLiteral("şifresi kabul edilmedi"));

    answer = m_administrator.password;
    asked.clear();
    const std::unique_ptr<LedgerStore> store = LedgerStore::forFolder(m_program);
    // The day's backup, unseen at a login, asks nobody and is the server's.
    EXPECT_TRUE(store->backUpForTheDay(QStringLiteral("DEMO"), m_db.ledgerName(), Moment).isEmpty());
    EXPECT_TRUE(asked.isEmpty());

    const QString made = store->create(Moment);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Yeni firmanın veri tabanını oluşturmak")});
    EXPECT_NO_THROW(runAsProgram(store->ledgerFile(made),
                                 QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA) values (gen_id(GEN_TBL_HARCAMA_ID, 1), '02.03.2026', 7)")));

    // Another workstation with the ledger open: the server shows it to the administrator,
    // whom this store has asked.
    {
        OtherUser workstation(store->ledgerFile(made), &m_program);
        EXPECT_TRUE(store->inUse(made));
    }
    EXPECT_FALSE(store->inUse(made));

    const QString backup = store->backUp(QStringLiteral("DEMO"), made, Moment);
    std::unique_ptr<RestoredLedger> restored = store->restore(backup, Moment.addSecs(3600));
    ASSERT_TRUE(restored);
    const QString restoredName = restored->adopt();
    EXPECT_EQ(scalar(m_program, store->ledgerFile(restoredName), QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 1);

    store->remove(made);
    store->remove(restoredName);
    EXPECT_FALSE(store->exists(made));
    EXPECT_FALSE(store->exists(restoredName));
    // Asked once for all of it.
    EXPECT_EQ(asked.size(), 1);
}

// Only the owner changes a table: a ledger of an older version is not brought up to date by
// the program's user, whose error says who does it, and harcama-setup --server-user does it.
TEST_F(ProgramUserServer, OlderLedgersAreBroughtUpToDateByTheAdministrator)
{
    const QString oldName = QStringLiteral("ESKI_DEFTER");
    {
        Connection old(QStringLiteral("eski"));
        old.setDatabaseName(DatabaseFiles::ledgerFile(m_db.folder(), oldName));
        old.createDatabase();
        Transaction transaction(old);
        runSqlScript(old, transaction, fixture("ledger_v1.sql"));
        old.disconnect();
    }
    openFolderToServer(m_db.folder());
    runAs(m_administrator, catalogue(),
          QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                         "values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'ESKI', 'Eski', '%1')")
              .arg(oldName));
    ProgramRole::admit(m_administrator, DatabaseFiles::ledgerFile(m_folder, oldName), m_user);

    TFrm_DataModule refused;
    refused.applySettings(m_program);
    expectFailure([&] { refused.connectLedger(m_folder, oldName); },
                  QStringLiteral("Sunucudaki veri tabanlarını sunucu yöneticisi harcama-setup --server-user ile yükseltir."));

    ServerUserCommand::Options again;
    again.folder = m_folder;
    again.administratorPassword = m_administrator.password;
    again.iniPath = m_db.folder() + QStringLiteral("/Db_Ayar.ini");
    again.user = m_user;
    const ServerUserCommand::Result result = ServerUserCommand::run(again);
    EXPECT_TRUE(result.databases.contains(DatabaseFiles::ledgerFile(m_folder, oldName)));
    m_program = readDatabaseSettings(again.iniPath);

    TFrm_DataModule upToDate;
    upToDate.applySettings(m_program);
    upToDate.connectLedger(m_folder, oldName);
    EXPECT_EQ(LedgerSchema::version(upToDate.Database), LedgerSchema::CurrentVersion);
    // What the upgrade made is the program's too.
    EXPECT_NO_THROW(runAsProgram(DatabaseFiles::ledgerFile(m_folder, oldName), QStringLiteral("select count(*) from YEDEK_BILGISI")));
    upToDate.Database.disconnect();
}

// The catalogue of an older installation, put on the server and given to the program's
// role as it was: the program's user cannot bring it up to date and is told who does;
// harcama-setup --server-user does, and grants what the upgrade made.
TEST_F(ProgramUserServer, AnOlderCatalogueIsBroughtUpToDateByTheAdministrator)
{
    OldCatalogue::makeOlderInstallation(m_db.folder(), m_db.ledgerName());
    openFolderToServer(m_db.folder());
    ProgramRole::admit(m_administrator, catalogue(), m_user);

    TFrm_DataModule_Firma refused;
    refused.applySettings(m_program);
    expectFailure([&] { refused.connectCatalogue(m_folder); },
                  QStringLiteral("Sunucudaki veri tabanlarını sunucu yöneticisi harcama-setup --server-user ile yükseltir."));
    EXPECT_FALSE(refused.IBDatabase.isConnected());
    EXPECT_EQ(scalar(m_administrator, catalogue(),
                     QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'KATALOG_SURUMU'"))
                  .toInt(),
              0);

    ServerUserCommand::Options again;
    again.folder = m_folder;
    again.administratorPassword = m_administrator.password;
    again.iniPath = m_db.folder() + QStringLiteral("/Db_Ayar.ini");
    again.user = m_user;
    ServerUserCommand::run(again);
    m_program = readDatabaseSettings(again.iniPath);

    TFrm_DataModule_Firma upToDate;
    upToDate.applySettings(m_program);
    upToDate.connectCatalogue(m_folder);
    EXPECT_EQ(CatalogueSchema::version(upToDate.IBDatabase), CatalogueSchema::CurrentVersion);
    upToDate.IBDatabase.disconnect();
    EXPECT_TRUE(PasswordHash::isHash(
        scalar(m_administrator, catalogue(), QStringLiteral("select SIFRE from KULLANICI where KULLANICI_ADI = 'ali'")).toString()));
    // What the upgrade made is the program's too, as the catalogue's rules need it.
    for (const QString &sql : {QStringLiteral("select count(*) from KATALOG_SURUMU"),
                               QStringLiteral("select count(*) from YONETICI_KILIDI"),
                               QStringLiteral("update YONETICI_KILIDI set DEGISIM = DEGISIM + 1 where ID = 1")}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_NO_THROW(runAsProgram(catalogue(), sql));
    }
    EXPECT_THROW(runAsProgram(catalogue(), QStringLiteral("update KATALOG_SURUMU set SURUM = 1")), DbError);
}

} // namespace
