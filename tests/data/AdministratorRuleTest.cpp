// The catalogue's own rule that an administrator remains once there is one: whatever
// program writes KULLANICI, in one transaction or in two at the same moment (two
// workstations each taking the right from the other), embedded and through a server.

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

// Two workstations on the test catalogue with two administrators, "test" and "VELİ".
void twoWorkstationsDemotingEachOther(const DatabaseSettings &settings)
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
            // Each sees the other still an administrator: a count alone would let both go.
            EXPECT_FALSE(a.failureOf(c.first(QStringLiteral("VELİ"))));
            const std::optional<DbError> second = b.failureOf(c.second(QStringLiteral("test")));
            ASSERT_TRUE(second.has_value()) << "both went through";
            EXPECT_TRUE(second->isLockConflict()) << second->details().toStdString();
            a.commit();
            b.rollback();
            EXPECT_EQ(b.administrators(), "test");

            // Started after the first's commit, the second counts what that commit left.
            expectLastAdministratorRefusal(b.failureOf(c.second(QStringLiteral("test"))));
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
    twoWorkstationsDemotingEachOther(local());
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
    twoWorkstationsDemotingEachOther(settings);
}

} // namespace
