// What only a local folder's store does: a ledger copied from the template, in a folder
// that may be missing, closed or full; a file another program (with an engine of its own)
// has open; a file named in more than one way. A ledger that cannot be made names the
// cause and leaves nothing behind. (What both stores do: LedgerStoreTest.)

#include "Connection.h"
#include "DataError.h"
#include "ExpectFailure.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LocalLedgerStore.h"
#include "ServerLedgerStore.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

const QDateTime Moment(QDate(2023, 3, 15), QTime(9, 5, 7));
const QString Ledger = QStringLiteral("2023_09_05_07");

DatabaseSettings localSettings(const QString &folder)
{
    return DatabaseSettings{folder, QStringLiteral("SYSDBA"), {}, false};
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The store of a local folder, as the factory picks it.
std::unique_ptr<LedgerStore> storeOf(const QString &folder)
{
    return LedgerStore::forFolder(localSettings(folder));
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TEST(LocalLedgers, MadeFromTheTemplateNamedAfterTheMomentNeverReplacing)
{
    TestDatabase db;
    const std::unique_ptr<LedgerStore> store = storeOf(db.folder());
    ASSERT_NE(dynamic_cast<LocalLedgerStore *>(store.get()), nullptr);
    EXPECT_EQ(store->create(Moment), Ledger);
    EXPECT_EQ(store->create(Moment), Ledger + QStringLiteral("_2"));
    // A ledger the older program made as ".Fdb" is not replaced either.
    ASSERT_TRUE(QFile::rename(QDir(db.folder()).filePath(Ledger + QStringLiteral(".FDB")),
                              QDir(db.folder()).filePath(Ledger + QStringLiteral(".Fdb"))));
    EXPECT_EQ(store->create(Moment), Ledger + QStringLiteral("_3"));
    const QString made = DatabaseFiles::ledgerFile(db.folder(), Ledger + QStringLiteral("_3"));
    EXPECT_EQ(scalar(made, QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 0);
}

TEST(LocalLedgers, NoFolderOrNoTemplateIsNamed)
{
    TestDatabase db;
    const QString underAFile = QDir(db.folder()).filePath(QStringLiteral("FIRMA.FDB/Alt"));
    expectFailure([&] { storeOf(underAFile)->create(Moment); },
                  QStringLiteral("Veri tabanı klasörü bulunamadı"));
    expectFailure([&] { storeOf(QString())->create(Moment); },
                  QStringLiteral("Veri tabanı klasörü ayarlarda (Db_Ayar.ini) bulunamadı"));
    ASSERT_TRUE(QFile::remove(DatabaseFiles::templateFile(db.folder())));
    const QStringList before = filesIn(db.folder());
    expectFailure([&] { storeOf(db.folder())->create(Moment); },
                  QStringLiteral("Boş veri tabanı şablonu bulunamadı"));
    EXPECT_EQ(filesIn(db.folder()), before);
}

// Root writes anywhere, but not into an immutable folder (where the file system allows
// the flag).
TEST(LocalLedgers, AFolderThatCannotBeWrittenIsNamed)
{
    TestDatabase db;
    if (!run(QStringLiteral("chattr"), {QStringLiteral("+i"), db.folder()}))
        GTEST_SKIP() << "the file system does not take the immutable flag";
    const auto unlock = qScopeGuard([&] { run(QStringLiteral("chattr"), {QStringLiteral("-i"), db.folder()}); });
    const QStringList before = filesIn(db.folder());
    expectFailure([&] { storeOf(db.folder())->create(Moment); },
                  QStringLiteral("Veri tabanı klasörüne yazılamıyor"));
    EXPECT_EQ(filesIn(db.folder()), before);
}

// A disk too small for the copy: a little file system of its own (where mounting is
// allowed), holding the template and little more.
TEST(LocalLedgers, AFullDiskIsNamedAndThePartOfTheCopyGoes)
{
    TestDatabase db;
    QTemporaryDir mountPoint;
    const qint64 templateSize = QFileInfo(DatabaseFiles::templateFile(db.folder())).size();
    const QString size = QStringLiteral("size=%1k").arg(templateSize * 3 / 2 / 1024 + 64);
    if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), size,
                                       QStringLiteral("tmpfs"), mountPoint.path()}))
        GTEST_SKIP() << "no file system can be mounted here";
    const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {mountPoint.path()}); });
    const QString folder = mountPoint.path();
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Bos_Data")));
    ASSERT_TRUE(QFile::copy(DatabaseFiles::templateFile(db.folder()), DatabaseFiles::templateFile(folder)));
    const QStringList before = filesIn(folder);
    expectFailure([&] { storeOf(folder)->create(Moment); },
                  QStringLiteral("Diskte yeterli boş yer yok"));
    EXPECT_EQ(filesIn(folder), before) << "no half-made ledger or temporary file stays";
}

TEST(LocalLedgers, InUseWhileAnotherProgramOrConnectionHasItOpen)
{
    TestDatabase db;
    const std::unique_ptr<LedgerStore> store = storeOf(db.folder());
    EXPECT_FALSE(store->inUse(db.ledgerName()));
    EXPECT_FALSE(store->inUse(QStringLiteral("yok"))) << "a missing ledger is free";

    // A connection of this program's own engine.
    {
        Connection own;
        own.setDatabaseName(db.ledgerFile());
        own.connect();
        EXPECT_TRUE(store->inUse(db.ledgerName()));
    }
    EXPECT_FALSE(store->inUse(db.ledgerName()));

    // Another program, with an engine of its own.
    QProcess other;
    other.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                            db.ledgerFile()});
    ASSERT_TRUE(other.waitForStarted());
    other.write("select count(*) from rdb$database;\n");
    ASSERT_TRUE(other.waitForReadyRead(20000)) << "isql-fb did not open the ledger";
    EXPECT_TRUE(store->inUse(db.ledgerName()));
    other.closeWriteChannel();
    other.waitForFinished();
    EXPECT_FALSE(store->inUse(db.ledgerName()));
}

TEST(LocalLedgers, TheLedgerWhateverTheSpellingOfItsPath)
{
    TestDatabase db;
    const std::unique_ptr<LedgerStore> store = storeOf(db.folder());
    const QString file = db.ledgerFile();
    const QString dotted = QDir(db.folder()).filePath(QStringLiteral("Bos_Data/../") + QFileInfo(file).fileName());
    EXPECT_TRUE(store->isLedger(file, db.ledgerName()));
    EXPECT_TRUE(store->isLedger(dotted, db.ledgerName()));
    EXPECT_FALSE(store->isLedger(db.catalogueFile(), db.ledgerName()));
    // A server's names are the server's to resolve: only the same name is the same ledger.
    const ServerLedgerStore server(DatabaseSettings{QStringLiteral("srv:/d"), QStringLiteral("SYSDBA"), {}, false});
    EXPECT_TRUE(server.isLedger(QStringLiteral("srv:/d/A.FDB"), QStringLiteral("A")));
    EXPECT_FALSE(server.isLedger(QStringLiteral("srv:/d/B.FDB"), QStringLiteral("A")));
}

TEST(DatabaseFiles, ServerPathsSplitIntoServerAndPath)
{
    struct Case { const char *name; const char *server; const char *path; };
    const Case cases[] = {
        {"127.0.0.1:/srv/nurv/FIRMA.FDB", "127.0.0.1", "/srv/nurv/FIRMA.FDB"},
        {"sunucu/3051:/srv/nurv", "sunucu/3051", "/srv/nurv"},
        {"sunucu:C:\\Nurv\\FIRMA.FDB", "sunucu", "C:\\Nurv\\FIRMA.FDB"},
        {"/srv/nurv/FIRMA.FDB", "", ""},
        {"C:\\Nurv\\FIRMA.FDB", "", ""},
    };
    for (const Case &c : cases) {
        const DatabaseFiles::ServerPath split = DatabaseFiles::splitServerPath(QString::fromUtf8(c.name));
        EXPECT_EQ(split.server, QString::fromUtf8(c.server)) << c.name;
        EXPECT_EQ(split.path, QString::fromUtf8(c.path)) << c.name;
    }
}

TEST(DatabaseFiles, NewLedgerNameSkipsTakenNames)
{
    const QStringList taken = {Ledger, Ledger + QStringLiteral("_2")};
    EXPECT_EQ(DatabaseFiles::newLedgerName(Moment, [&](const QString &name) { return taken.contains(name); }),
              Ledger + QStringLiteral("_3"));
    EXPECT_EQ(DatabaseFiles::newLedgerName(Moment, [](const QString &) { return false; }), Ledger);
}

} // namespace
