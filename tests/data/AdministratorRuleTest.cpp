// The catalogue's own rules: an administrator remains once there is one, and only an
// administrator changes a right, whatever program writes KULLANICI, in one transaction or
// in two at the same moment (two workstations each taking the right from the other),
// embedded and through a server.

#include "CatalogueSchema.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "OldCatalogue.h"
#include "Query.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"
#include "Transaction.h"
#include "UserAccounts.h"

#include <QDateTime>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One workstation: its own attachment to the catalogue and a transaction of the program's
// kind (read committed, no wait).
class Workstation
{
public:
    Workstation(const DatabaseSettings &settings, const QString &name) : m_connection(name), m_transaction(m_connection, name)
    {
        m_connection.useSettings(settings);
        m_connection.setDatabaseName(DatabaseFiles::catalogueFile(settings.folder));
        m_connection.connect();
    }
    ~Workstation()
    {
        if (m_transaction.isActive())
            m_transaction.rollback();
        m_connection.disconnect();
    }

    // Says, as the program does after its login, which user of the catalogue works through
    // this connection.
    void actFor(const QString &user) { UserAccounts::actFor(m_connection, idOf(user)); }
    void actFor(qint64 id) { UserAccounts::actFor(m_connection, id); }

    void run(const QString &sql) { m_connection.executeImmediate(m_transaction, sql); }
    void commit() { m_transaction.commit(); }
    void rollback() { m_transaction.rollback(); }

    // What the statement failed with; nothing when it went through.
    std::optional<DbError> failureOf(const QString &sql)
    {
        try {
            run(sql);
            return std::nullopt;
        } catch (const DbError &error) {
            return error;
        }
    }

    QString administrators()
    {
        Transaction read(m_connection, QStringLiteral("okuma"));
        Query q(QStringLiteral("okuma"), read);
        q.setSql({QStringLiteral("select list(KULLANICI_ADI, ',') from (select KULLANICI_ADI from KULLANICI"
                                 " where upper(trim(YONETICI)) in ('TRUE', '1', 'T') order by ID)")});
        q.execQuery();
        const QString names = q.field(0).asString();
        q.close();
        read.commit();
        return names;
    }

private:
    qint64 idOf(const QString &user)
    {
        Transaction read(m_connection, QStringLiteral("kimlik"));
        Query q(QStringLiteral("kimlik"), read);
        q.setSql({QStringLiteral("select ID from KULLANICI where KULLANICI_ADI = :AD")});
        q.setParam(QStringLiteral("AD"), user);
        q.execQuery();
        EXPECT_TRUE(q.hasCurrentRecord()) << user.toStdString();
        const qint64 id = q.hasCurrentRecord() ? q.field(0).asInteger() : 0;
        q.close();
        read.commit();
        return id;
    }

    Connection m_connection;
    Transaction m_transaction;
};

QString demote(const QString &user)
{
    return QStringLiteral("update KULLANICI set YONETICI = FALSE where KULLANICI_ADI = '%1'").arg(user);
}

QString remove(const QString &user)
{
    return QStringLiteral("delete from KULLANICI where KULLANICI_ADI = '%1'").arg(user);
}

void expectLastAdministratorRefusal(const std::optional<DbError> &failure)
{
    ASSERT_TRUE(failure.has_value()) << "the statement went through";
    EXPECT_TRUE(UserAccounts::isLastAdministratorRefusal(*failure)) << failure->details().toStdString();
    EXPECT_TRUE(failure->details().contains(UserAccounts::LastAdministratorText)) << failure->details().toStdString();
}

void expectRightsRefusal(const std::optional<DbError> &failure)
{
    ASSERT_TRUE(failure.has_value()) << "the statement went through";
    EXPECT_TRUE(UserAccounts::isRightsRefusal(*failure)) << failure->details().toStdString();
    EXPECT_TRUE(failure->details().contains(QStringLiteral("Kullanıcı haklarını yalnızca bir yönetici değiştirebilir.")))
        << failure->details().toStdString();
}

// Two workstations on the test catalogue with two administrators, "test" and "VELİ". Either
// both are tools that say no user (the rule that an administrator remains on its own), or
// the first works for "test" and the second for "VELİ", as two logged-in programs.
enum class Acting { AsTools, AsTheAdministrators };

void twoWorkstationsDemotingEachOther(const DatabaseSettings &settings, Acting acting)
{
    const auto makeVeliAdministrator = [&] {
        Workstation setUp(settings, QStringLiteral("hazirlik"));
        setUp.run(QStringLiteral("update or insert into KULLANICI (ID, KULLANICI_ADI, YONETICI)"
                                 " values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'VELİ', TRUE) matching (KULLANICI_ADI)"));
        setUp.commit();
    };
    makeVeliAdministrator();
    struct Case
    {
        const char *name;
        QString (*first)(const QString &);
        QString (*second)(const QString &);
    };
    const Case cases[] = {
        {"each takes the right from the other", &demote, &demote},
        {"each deletes the other", &remove, &remove},
        {"one takes the right, the other deletes", &demote, &remove},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            Workstation a(settings, QStringLiteral("birinci"));
            Workstation b(settings, QStringLiteral("ikinci"));
            if (acting == Acting::AsTheAdministrators) {
                a.actFor(QStringLiteral("test"));
                b.actFor(QStringLiteral("VELİ"));
            }
            // Each sees the other still an administrator: a count alone would let both go.
            EXPECT_FALSE(a.failureOf(c.first(QStringLiteral("VELİ"))));
            const std::optional<DbError> second = b.failureOf(c.second(QStringLiteral("test")));
            ASSERT_TRUE(second.has_value()) << "both went through";
            EXPECT_TRUE(second->isLockConflict()) << second->details().toStdString();
            a.commit();
            b.rollback();
            EXPECT_EQ(b.administrators(), "test");

            // Started after the first's commit, the second counts what that commit left;
            // a program working for VELİ finds VELİ no administrator any more.
            const std::optional<DbError> late = b.failureOf(c.second(QStringLiteral("test")));
            if (acting == Acting::AsTheAdministrators)
                expectRightsRefusal(late);
            else
                expectLastAdministratorRefusal(late);
            b.rollback();
            EXPECT_EQ(a.administrators(), "test");
        }
        makeVeliAdministrator();
    }
}

class AdministratorRuleTest : public ::testing::Test
{
protected:
    DatabaseSettings local() const { return {db.folder(), QStringLiteral("SYSDBA"), {}, true}; }

    TestDatabase db;
};

TEST_F(AdministratorRuleTest, TheLastAdministratorStaysWhateverTheStatement)
{
    struct Case
    {
        const char *name;
        const char *sql;
        bool refused;
    };
    const Case cases[] = {
        {"the right taken", "update KULLANICI set YONETICI = FALSE where KULLANICI_ADI = 'test'", true},
        {"the right made null", "update KULLANICI set YONETICI = null where KULLANICI_ADI = 'test'", true},
        {"every right taken at once", "update KULLANICI set YONETICI = FALSE", true},
        {"the administrator deleted", "delete from KULLANICI where KULLANICI_ADI = 'test'", true},
        {"every user deleted", "delete from KULLANICI", true},
        {"another column changed", "update KULLANICI set SIFRE = 'x', EKLE = FALSE where KULLANICI_ADI = 'test'", false},
        {"a plain user deleted", "delete from KULLANICI where KULLANICI_ADI = 'AYŞE'", false},
        {"a plain user made administrator", "update KULLANICI set YONETICI = TRUE where KULLANICI_ADI = 'AYŞE'", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        execute(db.catalogueFile(), QStringLiteral("update or insert into KULLANICI (ID, KULLANICI_ADI, YONETICI)"
                                                   " values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'AYŞE', FALSE) matching (KULLANICI_ADI)"));
        Workstation w(local(), QStringLiteral("tek"));
        const std::optional<DbError> failure = w.failureOf(QString::fromUtf8(c.sql));
        if (c.refused) {
            expectLastAdministratorRefusal(failure);
        } else {
            EXPECT_FALSE(failure.has_value()) << failure->details().toStdString();
        }
        w.rollback();
        EXPECT_EQ(w.administrators(), "test");
    }
}

TEST_F(AdministratorRuleTest, ACatalogueWithoutAnAdministratorLetsEveryChangeThrough)
{
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    TFrm_DataModule_Firma module;
    module.connectCatalogue(db.folder());
    module.IBDatabase.disconnect();
    Workstation w(local(), QStringLiteral("tek"));
    EXPECT_FALSE(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = 'false', EKLE = '0'")));
    EXPECT_FALSE(w.failureOf(QStringLiteral("delete from KULLANICI where KULLANICI_ADI = 'veli'")));
    w.commit();
}

// An older catalogue keeps YONETICI as text: the rule reads it as the program does.
TEST_F(AdministratorRuleTest, ARightKeptAsTextIsReadAsTheProgramReadsIt)
{
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    TFrm_DataModule_Firma module;
    module.connectCatalogue(db.folder());
    module.IBDatabase.disconnect();
    for (const QString granted : {"T", "1", "true", " TRUE "}) {
        SCOPED_TRACE(granted.toStdString());
        execute(db.catalogueFile(), QStringLiteral("update KULLANICI set YONETICI = '%1' where KULLANICI_ADI = 'ali'").arg(granted));
        Workstation w(local(), QStringLiteral("tek"));
        EXPECT_EQ(w.administrators(), "ali");
        expectLastAdministratorRefusal(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = 'false' where KULLANICI_ADI = 'ali'")));
        w.rollback();
        // Another administrator, in another form, lets the first one go.
        EXPECT_FALSE(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = 't' where KULLANICI_ADI = 'AYŞE'")));
        EXPECT_FALSE(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = '0' where KULLANICI_ADI = 'ali'")));
        w.rollback();
    }
}

TEST_F(AdministratorRuleTest, TwoWorkstationsDemotingEachOtherLeaveOneAdministrator)
{
    twoWorkstationsDemotingEachOther(local(), Acting::AsTools);
    twoWorkstationsDemotingEachOther(local(), Acting::AsTheAdministrators);
}

// Only an administrator changes a right: the program says after its login which user works
// through its connection, and the catalogue holds every statement of that connection to it.
TEST_F(AdministratorRuleTest, OnlyAnAdministratorChangesARight)
{
    struct Case
    {
        const char *name;
        const char *actingFor;
        const char *sql;
        bool refused;
    };
    const Case cases[] = {
        {"a plain user makes themselves administrator", "AYŞE",
         "update KULLANICI set YONETICI = TRUE where KULLANICI_ADI = 'AYŞE'", true},
        {"a plain user makes another administrator", "AYŞE",
         "update KULLANICI set YONETICI = TRUE where KULLANICI_ADI = 'VELİ'", true},
        {"a plain user takes another's right", "AYŞE", "update KULLANICI set EKLE = FALSE where KULLANICI_ADI = 'VELİ'", true},
        {"a plain user gives up a right of their own", "AYŞE",
         "update KULLANICI set SIL = FALSE where KULLANICI_ADI = 'AYŞE'", true},
        {"a plain user takes the administrator's right", "AYŞE",
         "update KULLANICI set YONETICI = FALSE where KULLANICI_ADI = 'test'", true},
        {"a plain user adds an administrator", "AYŞE",
         "insert into KULLANICI (ID, KULLANICI_ADI, YONETICI) values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'YENİ', TRUE)", true},
        {"a plain user deletes the administrator", "AYŞE", "delete from KULLANICI where KULLANICI_ADI = 'test'", true},
        {"a plain user changes their name and password", "AYŞE",
         "update KULLANICI set SIFRE = 'x', KULLANICI_ADI = 'Ayşe' where KULLANICI_ADI = 'AYŞE'", false},
        {"a plain user saves their rights as they are", "AYŞE",
         "update KULLANICI set EKLE = EKLE, SIL = SIL, DEGISTIR = DEGISTIR, INCELE = INCELE, YONETICI = YONETICI"
         " where KULLANICI_ADI = 'AYŞE'",
         false},
        {"a plain user adds a user with the catalogue's defaults", "AYŞE",
         "insert into KULLANICI (ID, KULLANICI_ADI) values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'YENİ')", false},
        {"the administrator takes a right", "test", "update KULLANICI set EKLE = FALSE where KULLANICI_ADI = 'VELİ'", false},
        {"the administrator makes another administrator", "test",
         "update KULLANICI set YONETICI = TRUE where KULLANICI_ADI = 'VELİ'", false},
        {"the administrator adds an administrator", "test",
         "insert into KULLANICI (ID, KULLANICI_ADI, YONETICI) values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'YENİ', TRUE)", false},
        {"the administrator gives the role to another and gives it up", "test",
         "update KULLANICI set YONETICI = iif(KULLANICI_ADI = 'test', FALSE, TRUE) where KULLANICI_ADI in ('VELİ', 'test')"
         " order by ID desc",
         false},
    };
    for (const char *user : {"AYŞE", "VELİ"})
        execute(db.catalogueFile(), QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, YONETICI)"
                                                   " values (gen_id(GEN_FIRMA_TANIM_ID, 1), '%1', FALSE)")
                                        .arg(QString::fromUtf8(user)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Workstation w(local(), QStringLiteral("program"));
        w.actFor(QString::fromUtf8(c.actingFor));
        const std::optional<DbError> failure = w.failureOf(QString::fromUtf8(c.sql));
        if (c.refused)
            expectRightsRefusal(failure);
        else
            EXPECT_FALSE(failure.has_value()) << failure->details().toStdString();
        w.rollback();
    }

    // A user the catalogue does not have is no administrator either.
    Workstation w(local(), QStringLiteral("program"));
    w.actFor(999999);
    expectRightsRefusal(w.failureOf(QStringLiteral("update KULLANICI set EKLE = FALSE where KULLANICI_ADI = 'VELİ'")));
}

// A catalogue brought from an older installation names no administrator: a user may make
// themselves the first one, and nothing else of anyone's rights, until there is one.
TEST_F(AdministratorRuleTest, WithoutAnAdministratorAUserMakesOnlyThemselvesOne)
{
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    TFrm_DataModule_Firma module;
    module.connectCatalogue(db.folder());
    module.IBDatabase.disconnect();
    struct Case
    {
        const char *name;
        const char *sql;
        bool refused;
    };
    const Case cases[] = {
        {"another made administrator", "update KULLANICI set YONETICI = 'true' where KULLANICI_ADI = 'veli'", true},
        {"another's right taken", "update KULLANICI set EKLE = '0' where KULLANICI_ADI = 'veli'", true},
        {"a right of their own given", "update KULLANICI set EKLE = '1' where KULLANICI_ADI = 'AYŞE'", true},
        {"administrator with another right at once",
         "update KULLANICI set YONETICI = 'true', EKLE = '1' where KULLANICI_ADI = 'AYŞE'", true},
        {"an administrator added", "insert into KULLANICI (ID, KULLANICI_ADI, YONETICI) values (99, 'yeni', 'true')", true},
        {"themselves administrator", "update KULLANICI set YONETICI = 'true' where KULLANICI_ADI = 'AYŞE'", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Workstation w(local(), QStringLiteral("program"));
        w.actFor(QStringLiteral("AYŞE"));
        const std::optional<DbError> failure = w.failureOf(QString::fromUtf8(c.sql));
        if (c.refused)
            expectRightsRefusal(failure);
        else
            EXPECT_FALSE(failure.has_value()) << failure->details().toStdString();
        w.commit();
    }
    Workstation w(local(), QStringLiteral("okuma"));
    EXPECT_EQ(w.administrators(), "AYŞE");
}

// A connection that says no user is a tool's: harcama-setup and the upgrade connect with
// the server's master key and change rights as before; any other database user (the
// program's own, through an SQL tool) changes none without saying whom it works for.
TEST_F(AdministratorRuleTest, AConnectionThatSaysNoUserChangesRightsOnlyWithTheMasterKey)
{
    execute(db.catalogueFile(), QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, YONETICI)"
                                               " values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'AYŞE', FALSE)"));
    execute(db.catalogueFile(), QStringLiteral("grant select, insert, update, delete on KULLANICI to user KASA"));
    const QString takeRight = QStringLiteral("update KULLANICI set EKLE = FALSE where KULLANICI_ADI = 'AYŞE'");
    const DatabaseSettings other{db.folder(), QStringLiteral("KASA"), {}, false};
    {
        Workstation tool(other, QStringLiteral("araç"));
        expectRightsRefusal(tool.failureOf(takeRight));
        expectRightsRefusal(tool.failureOf(QStringLiteral("update KULLANICI set YONETICI = TRUE where KULLANICI_ADI = 'AYŞE'")));
        EXPECT_FALSE(tool.failureOf(QStringLiteral("update KULLANICI set SIFRE = 'x' where KULLANICI_ADI = 'AYŞE'")));
        tool.rollback();
        // Through that user the program works for the user who logged in.
        tool.actFor(TestDatabase::userName());
        EXPECT_FALSE(tool.failureOf(takeRight));
        tool.rollback();
    }
    Workstation masterKey(local(), QStringLiteral("kurulum"));
    EXPECT_FALSE(masterKey.failureOf(takeRight));
    masterKey.rollback();
}

// A change that takes no administrator away does not wait for one that does: a password
// changed while another workstation is taking a right away goes through at once.
TEST_F(AdministratorRuleTest, OtherChangesDoNotContendWithTheRule)
{
    execute(db.catalogueFile(), QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, YONETICI) values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'VELİ', TRUE)"));
    Workstation a(local(), QStringLiteral("birinci"));
    Workstation b(local(), QStringLiteral("ikinci"));
    EXPECT_FALSE(a.failureOf(demote(QStringLiteral("VELİ"))));
    EXPECT_FALSE(b.failureOf(QStringLiteral("update KULLANICI set SIFRE = 'y' where KULLANICI_ADI = 'test'")));
    EXPECT_FALSE(b.failureOf(QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI) values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'YENİ')")));
    b.commit();
    a.commit();
    EXPECT_EQ(a.administrators(), "test");
}

TEST(AdministratorRuleOnServer, TwoWorkstationsDemotingEachOtherLeaveOneAdministrator)
{
    const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
    TestDatabase db;
    openFolderToServer(db.folder());
    const DatabaseSettings settings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                                    qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    twoWorkstationsDemotingEachOther(settings, Acting::AsTools);
    twoWorkstationsDemotingEachOther(settings, Acting::AsTheAdministrators);
}

// Through a server: an older installation's catalogue is brought up to date there, and the
// rules hold for a Firebird user of the program's own with few grants (made for the test,
// with a name of its own, and removed after it).
TEST(AdministratorRuleOnServer, AnOlderCatalogueIsUpgradedThereAndItsRulesHoldForAUserWithFewGrants)
{
    const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
    TestDatabase db;
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    openFolderToServer(db.folder());
    const DatabaseSettings master{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                                  qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    {
        TFrm_DataModule_Firma module;
        module.applySettings(master);
        module.connectCatalogue(master.folder);
        EXPECT_EQ(CatalogueSchema::version(module.IBDatabase), CatalogueSchema::CurrentVersion);
        module.IBDatabase.disconnect();
    }

    const QString user = QStringLiteral("NURV_KATALOG_%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
    const QString password = QStringLiteral("k%1").arg(QDateTime::currentMSecsSinceEpoch() % 1000000);
    {
        Workstation setUp(master, QStringLiteral("kurulum"));
        setUp.run(QStringLiteral("create user %1 password '%2'").arg(user, password));
        setUp.commit();
        setUp.run(QStringLiteral("grant select, update on KULLANICI to user %1").arg(user));
        setUp.run(QStringLiteral("grant select, insert, update on YONETICI_KILIDI to user %1").arg(user));
        setUp.commit();
    }
    const auto dropUser = qScopeGuard([&] {
        Workstation tearDown(master, QStringLiteral("temizlik"));
        tearDown.run(QStringLiteral("drop user %1").arg(user));
        tearDown.commit();
    });
    const DatabaseSettings program{master.folder, user, password, true};
    Workstation w(program, QStringLiteral("program"));
    // Saying no user, it changes no right.
    expectRightsRefusal(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = 'true' where KULLANICI_ADI = 'ali'")));
    w.rollback();
    // Working for ali, it makes ali the first administrator and nobody else.
    w.actFor(OldCatalogue::Ali);
    expectRightsRefusal(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = 'true' where KULLANICI_ADI = 'veli'")));
    w.rollback();
    EXPECT_FALSE(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = 'true' where KULLANICI_ADI = 'ali'")));
    w.commit();
    // The administrator changes rights; the last administrator stays.
    EXPECT_FALSE(w.failureOf(QStringLiteral("update KULLANICI set EKLE = '1' where KULLANICI_ADI = 'AYŞE'")));
    expectLastAdministratorRefusal(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = 'false' where KULLANICI_ADI = 'ali'")));
    w.rollback();
    // Working for a plain user, it changes none.
    w.actFor(OldCatalogue::Ayse);
    expectRightsRefusal(w.failureOf(QStringLiteral("update KULLANICI set YONETICI = 'true' where KULLANICI_ADI = 'AYŞE'")));
    w.rollback();
    EXPECT_EQ(w.administrators(), "ali");
}

} // namespace
