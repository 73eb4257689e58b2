// What only a server folder's store does: the server makes the ledger from the template
// and drops it, refusing while another user has it open; nothing of the template's backup
// stays on the server's disk. Needs the server that tools/test-server.sh starts; skipped
// without it. (What both stores do: LedgerStoreTest.)

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "ExpectFailure.h"
#include "ServerLedgerStore.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

const QDateTime Moment(QDate(2023, 3, 15), QTime(9, 5, 7));
const QString Ledger = QStringLiteral("2023_09_05_07");

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// On a Firebird server the ledger is made by the server from the template and dropped by
// it; nothing of the backup stays on the server's disk.
class ServerLedgers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = qEnvironmentVariable("NURV_TEST_SERVER");
        if (host.isEmpty())
            GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
        openFolderToServer(db.folder());
        settings = DatabaseSettings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                                    qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    }

    QString serverLedger(const QString &name) const { return DatabaseFiles::ledgerFile(settings.folder, name); }
    ServerLedgerStore store() const { return ServerLedgerStore(settings); }

    // A connection through the server, as a second user of the ledger.
    std::unique_ptr<Connection> attach(const QString &name) const
    {
        auto connection = std::make_unique<Connection>();
        connection->useSettings(settings);
        connection->setDatabaseName(serverLedger(name));
        connection->connect();
        return connection;
    }

    QString host;
    TestDatabase db;
    DatabaseSettings settings;
};

TEST_F(ServerLedgers, NotDroppedWhileAnotherUserHasItOpen)
{
    const QStringList before = filesIn(db.folder());
    ASSERT_EQ(store().create(Moment), Ledger);
    ASSERT_EQ(store().create(Moment), Ledger + QStringLiteral("_2"))
        << "a name the server already has is not taken again";
    QStringList expected = before;
    expected << Ledger + QStringLiteral(".FDB") << Ledger + QStringLiteral("_2.FDB");
    expected.sort();
    EXPECT_EQ(filesIn(db.folder()), expected) << "the ledgers and nothing else";

    {
        std::unique_ptr<Connection> user = attach(Ledger);
        Transaction transaction(*user);
        user->executeImmediate(transaction, QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (1, 'Merkez')"));
        transaction.commit();
        EXPECT_TRUE(store().inUse(Ledger)) << "another user has it open";
        EXPECT_THROW(store().remove(Ledger), DataError);
        EXPECT_TRUE(QFile::exists(QDir(db.folder()).filePath(Ledger + QStringLiteral(".FDB"))));
    }
    EXPECT_FALSE(store().inUse(Ledger));
    store().remove(Ledger);
    store().remove(Ledger + QStringLiteral("_2"));
    EXPECT_EQ(filesIn(db.folder()), before);
    EXPECT_NO_THROW(store().remove(Ledger)) << "nothing left to remove";
    EXPECT_FALSE(store().inUse(Ledger));
}

TEST_F(ServerLedgers, AFolderTheServerCannotWriteIsNamedAndLeavesNothing)
{
    // The server runs as its own user, which may not write into a folder of root's.
    QTemporaryDir closed;
    ASSERT_TRUE(QDir(closed.path()).mkdir(QStringLiteral("Bos_Data")));
    ASSERT_TRUE(QFile::copy(DatabaseFiles::templateFile(db.folder()), DatabaseFiles::templateFile(closed.path())));
    openFolderToServer(closed.path());
    QFile::setPermissions(closed.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                             | QFile::ExeOther);
    const QString folder = host + u':' + closed.path();
    expectFailure([&] { ServerLedgerStore(DatabaseSettings{folder, settings.user, settings.password, true}).create(Moment); },
                  QStringLiteral("Sunucuda firma veri tabanı oluşturulamadı"));
    EXPECT_EQ(filesIn(closed.path()), QStringList());
}

TEST_F(ServerLedgers, AWrongPasswordIsRefusedInPlainTurkish)
{
    DatabaseSettings wrong = settings;
    wrong.password = QStringLiteral("yanlış");
    try {
        ServerLedgerStore(wrong).create(Moment);
        FAIL() << "a wrong password must not make a ledger";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasCode(GdsCode::LoginFailed)) << e.details().toStdString();
        EXPECT_EQ(e.message(), QStringLiteral("Veri tabanı kullanıcı adı veya şifresi kabul edilmedi."));
    }
}

} // namespace
