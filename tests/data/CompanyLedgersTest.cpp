// Making and removing company ledgers: in a local folder by copying the template, on a
// Firebird server through its services. A ledger that cannot be made names the cause and
// leaves nothing behind.

#include "CompanyLedgers.h"
#include "Connection.h"
#include "DataError.h"
#include "ExpectFailure.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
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

// The moment every ledger in these tests is made at; the tests expect a ledger made at it to be
// named Ledger, then Ledger_2, Ledger_3 once those names are taken.
const QDateTime Moment(QDate(2023, 3, 15), QTime(9, 5, 7));
const QString Ledger = QStringLiteral("2023_09_05_07");

// Settings for a folder reached directly: user SYSDBA, an empty password, and false in the last
// field, where the server fixture below passes true.
DatabaseSettings localSettings(const QString &folder)
{
    return DatabaseSettings{folder, QStringLiteral("SYSDBA"), {}, false};
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, and sorted by name, so a before/after comparison also catches
    // hidden temporary files and does not depend on directory order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // True only if the program finished within 20 seconds, exited normally and returned 0; a
    // program that cannot be started fails waitForFinished and gives false, which the callers
    // treat as "not possible here".
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TEST(CompanyLedgers, MadeFromTheTemplateNamedAfterTheMomentNeverReplacing)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    // Creating twice at the same moment gives two ledgers: an existing name is never overwritten
    // but passed over for the next suffix.
    EXPECT_EQ(CompanyLedgers::create(db.folder(), settings, Moment), Ledger);
    EXPECT_EQ(CompanyLedgers::create(db.folder(), settings, Moment), Ledger + QStringLiteral("_2"));
    // A ledger the older program made as ".Fdb" is not replaced either.
    ASSERT_TRUE(QFile::rename(QDir(db.folder()).filePath(Ledger + QStringLiteral(".FDB")),
                              QDir(db.folder()).filePath(Ledger + QStringLiteral(".Fdb"))));
    // Ledger.FDB is gone under that spelling, yet _3 is chosen rather than Ledger, so the name
    // check also counts a file that differs only in the case of its extension.
    EXPECT_EQ(CompanyLedgers::create(db.folder(), settings, Moment), Ledger + QStringLiteral("_3"));
    const QString made = DatabaseFiles::ledgerFile(db.folder(), Ledger + QStringLiteral("_3"));
    // An empty expense table shows the new ledger is a copy of the template.
    EXPECT_EQ(scalar(made, QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 0);
}

TEST(CompanyLedgers, NoFolderOrNoTemplateIsNamed)
{
    TestDatabase db;
    // FIRMA.FDB is a file, so nothing beneath it can be a folder.
    const QString underAFile = QDir(db.folder()).filePath(QStringLiteral("FIRMA.FDB/Alt"));
    expectFailure([&] { CompanyLedgers::create(underAFile, localSettings(underAFile), Moment); },
                  QStringLiteral("Veri tabanı klasörü bulunamadı"));
    expectFailure([&] { CompanyLedgers::create(QString(), localSettings(QString()), Moment); },
                  QStringLiteral("Veri tabanı klasörü ayarlarda (Db_Ayar.ini) bulunamadı"));
    ASSERT_TRUE(QFile::remove(DatabaseFiles::templateFile(db.folder())));
    const QStringList before = filesIn(db.folder());
    expectFailure([&] { CompanyLedgers::create(db.folder(), localSettings(db.folder()), Moment); },
                  QStringLiteral("Boş veri tabanı şablonu bulunamadı"));
    // The failed create must leave the folder's files exactly as they were.
    EXPECT_EQ(filesIn(db.folder()), before);
}

// Root writes anywhere, but not into an immutable folder (where the file system allows
// the flag).
TEST(CompanyLedgers, AFolderThatCannotBeWrittenIsNamed)
{
    TestDatabase db;
    if (!run(QStringLiteral("chattr"), {QStringLiteral("+i"), db.folder()}))
        GTEST_SKIP() << "the file system does not take the immutable flag";
    // Declared after db, so the guard is destroyed first and clears the flag before db is torn
    // down, however the test ends.
    const auto unlock = qScopeGuard([&] { run(QStringLiteral("chattr"), {QStringLiteral("-i"), db.folder()}); });
    const QStringList before = filesIn(db.folder());
    expectFailure([&] { CompanyLedgers::create(db.folder(), localSettings(db.folder()), Moment); },
                  QStringLiteral("Veri tabanı klasörüne yazılamıyor"));
    // Nothing may appear in the folder, not even a hidden temporary file.
    EXPECT_EQ(filesIn(db.folder()), before);
}

// A disk too small for the copy: a little file system of its own (where mounting is
// allowed), holding the template and little more.
TEST(CompanyLedgers, AFullDiskIsNamedAndThePartOfTheCopyGoes)
{
    TestDatabase db;
    QTemporaryDir mountPoint;
    const qint64 templateSize = QFileInfo(DatabaseFiles::templateFile(db.folder())).size();
    // The file system gets room for about one and a half templates plus 64 KiB; for a 4 MiB
    // template, 4194304 * 3 / 2 / 1024 + 64 = 6208k. The template fits, but a second full copy of
    // it does not.
    const QString size = QStringLiteral("size=%1k").arg(templateSize * 3 / 2 / 1024 + 64);
    if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), size,
                                       QStringLiteral("tmpfs"), mountPoint.path()}))
        GTEST_SKIP() << "no file system can be mounted here";
    // Declared after mountPoint, so the file system is unmounted before the temporary directory is
    // removed.
    const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {mountPoint.path()}); });
    const QString folder = mountPoint.path();
    // QFile::copy does not make folders, so the template's folder is made first.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Bos_Data")));
    ASSERT_TRUE(QFile::copy(DatabaseFiles::templateFile(db.folder()), DatabaseFiles::templateFile(folder)));
    const QStringList before = filesIn(folder);
    expectFailure([&] { CompanyLedgers::create(folder, localSettings(folder), Moment); },
                  QStringLiteral("Diskte yeterli boş yer yok"));
    EXPECT_EQ(filesIn(folder), before) << "no half-made ledger or temporary file stays";
}

TEST(CompanyLedgers, InUseWhileAnotherProgramOrConnectionHasItOpen)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    // A ledger with no connection, and a name with no file at all, both count as free.
    EXPECT_FALSE(CompanyLedgers::inUse(db.folder(), settings, db.ledgerName()));
    EXPECT_FALSE(CompanyLedgers::inUse(db.folder(), settings, QStringLiteral("yok"))) << "a missing ledger is free";

    // A connection of this program's own engine.
    {
        Connection own;
        own.setDatabaseName(db.ledgerFile());
        own.connect();
        // The connection is still open inside this block; leaving the block destroys it, and the
        // check after the block expects the ledger to be free again.
        EXPECT_TRUE(CompanyLedgers::inUse(db.folder(), settings, db.ledgerName()));
    }
    EXPECT_FALSE(CompanyLedgers::inUse(db.folder(), settings, db.ledgerName()));

    // Another program, with an engine of its own.
    QProcess other;
    other.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                            db.ledgerFile()});
    ASSERT_TRUE(other.waitForStarted());
    other.write("select count(*) from rdb$database;\n");
    // Waiting for isql's answer makes sure it has attached the ledger before inUse is asked.
    ASSERT_TRUE(other.waitForReadyRead(20000)) << "isql-fb did not open the ledger";
    EXPECT_TRUE(CompanyLedgers::inUse(db.folder(), settings, db.ledgerName()));
    // Closing isql's input ends it, which releases its attachment, so the ledger is free
    // afterwards.
    other.closeWriteChannel();
    other.waitForFinished();
    EXPECT_FALSE(CompanyLedgers::inUse(db.folder(), settings, db.ledgerName()));
}

TEST(CompanyLedgers, RemoveTakesTheFileAndAMissingOneIsNothingToRemove)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    CompanyLedgers::remove(db.folder(), settings, db.ledgerName());
    EXPECT_FALSE(QFile::exists(db.ledgerFile()));
    // Removing a ledger that is already gone is not an error.
    EXPECT_NO_THROW(CompanyLedgers::remove(db.folder(), settings, db.ledgerName()));
    // Removing a ledger leaves the catalogue in place.
    EXPECT_TRUE(QFile::exists(db.catalogueFile()));
}

TEST(CompanyLedgers, NamesThatAreNotPlainFileNamesLeadToNoFile)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    for (const QString &name : {QStringLiteral("../FIRMA"), QStringLiteral("Bos_Data/DATA"), QStringLiteral(".."),
                                QStringLiteral("C:\\FIRMA"), QStringLiteral("")}) {
        SCOPED_TRACE(name.toStdString());
        // Relative paths, subfolders, a drive path and the empty name are each refused with
        // DataError before any file is touched, both by remove and by inUse.
        EXPECT_THROW(CompanyLedgers::remove(db.folder(), settings, name), DataError);
        EXPECT_THROW(CompanyLedgers::inUse(db.folder(), settings, name), DataError);
    }
    EXPECT_TRUE(QFile::exists(db.catalogueFile()));
    // The catalogue and the template survive every refused name.
    EXPECT_TRUE(QFile::exists(DatabaseFiles::templateFile(db.folder())));
}

TEST(CompanyLedgers, SameDatabaseWhateverTheSpellingOfItsPath)
{
    TestDatabase db;
    const QString file = db.ledgerFile();
    // A path that leaves the folder and comes back names the same file; sameDatabase must see
    // through the spelling.
    const QString dotted = QDir(db.folder()).filePath(QStringLiteral("Bos_Data/../") + QFileInfo(file).fileName());
    EXPECT_TRUE(CompanyLedgers::sameDatabase(file, dotted));
    EXPECT_FALSE(CompanyLedgers::sameDatabase(file, db.catalogueFile()));
    // Server paths are compared as given, so identical strings match and different file names do
    // not.
    EXPECT_TRUE(CompanyLedgers::sameDatabase(QStringLiteral("srv:/d/A.FDB"), QStringLiteral("srv:/d/A.FDB")));
    EXPECT_FALSE(CompanyLedgers::sameDatabase(QStringLiteral("srv:/d/A.FDB"), QStringLiteral("srv:/d/B.FDB")));
}

TEST(DatabaseFiles, ServerPathsSplitIntoServerAndPath)
{
    struct Case { const char *name; const char *server; const char *path; };
    // The server is what stands before the first colon, port part included. A drive letter right
    // after a server stays in the path. A plain local path, Windows drive included, gives an empty
    // server and an empty path.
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
    // Ledger and Ledger_2 are taken, so the search tries the bare name, then _2, then settles on
    // _3.
    EXPECT_EQ(DatabaseFiles::newLedgerName(Moment, [&](const QString &name) { return taken.contains(name); }),
              Ledger + QStringLiteral("_3"));
    // With nothing taken, the bare name comes first.
    EXPECT_EQ(DatabaseFiles::newLedgerName(Moment, [](const QString &) { return false; }), Ledger);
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
        // The folder is given as host:path, so every operation below goes through the server, with
        // the password taken from the environment.
        settings = DatabaseSettings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                                    qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    }

    // The ledger's path under the server-qualified folder, host prefix included.
    QString serverLedger(const QString &name) const { return DatabaseFiles::ledgerFile(settings.folder, name); }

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

TEST_F(ServerLedgers, MadeInUseAndDroppedThroughTheServer)
{
    const QStringList before = filesIn(db.folder());
    ASSERT_EQ(CompanyLedgers::create(settings.folder, settings, Moment), Ledger);
    ASSERT_EQ(CompanyLedgers::create(settings.folder, settings, Moment), Ledger + QStringLiteral("_2"))
        << "a name the server already has is not taken again";
    QStringList expected = before;
    expected << Ledger + QStringLiteral(".FDB") << Ledger + QStringLiteral("_2.FDB");
    expected.sort();
    // The test server writes to the same disk this test reads, so the local folder shows exactly
    // the two new ledgers and no leftover of the server's work.
    EXPECT_EQ(filesIn(db.folder()), expected) << "the ledgers and nothing else";

    {
        std::unique_ptr<Connection> user = attach(Ledger);
        Transaction transaction(*user);
        user->executeImmediate(transaction, QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (1, 'Merkez')"));
        transaction.commit();
        EXPECT_TRUE(CompanyLedgers::inUse(settings.folder, settings, Ledger)) << "another user has it open";
        // While another attachment holds the ledger, remove is refused with DataError and the file
        // stays.
        EXPECT_THROW(CompanyLedgers::remove(settings.folder, settings, Ledger), DataError);
        EXPECT_TRUE(QFile::exists(QDir(db.folder()).filePath(Ledger + QStringLiteral(".FDB"))));
    }
    // The user's connection is destroyed at the end of the block, so the ledger is free again and
    // can be dropped.
    EXPECT_FALSE(CompanyLedgers::inUse(settings.folder, settings, Ledger));
    CompanyLedgers::remove(settings.folder, settings, Ledger);
    CompanyLedgers::remove(settings.folder, settings, Ledger + QStringLiteral("_2"));
    // Both ledgers are dropped and the folder is back to what it held before.
    EXPECT_EQ(filesIn(db.folder()), before);
    EXPECT_NO_THROW(CompanyLedgers::remove(settings.folder, settings, Ledger)) << "nothing left to remove";
    EXPECT_FALSE(CompanyLedgers::inUse(settings.folder, settings, Ledger));
}

TEST_F(ServerLedgers, NoTemplateOnTheServerIsNamedAndLeavesNothing)
{
    ASSERT_TRUE(QFile::remove(DatabaseFiles::templateFile(db.folder())));
    const QStringList before = filesIn(db.folder());
    expectFailure([&] { CompanyLedgers::create(settings.folder, settings, Moment); },
                  QStringLiteral("Sunucudaki boş veri tabanı şablonu okunamadı"));
    // The failed create must not leave a partial ledger in the folder.
    EXPECT_EQ(filesIn(db.folder()), before);
}

TEST_F(ServerLedgers, AFolderTheServerCannotWriteIsNamedAndLeavesNothing)
{
    // The server runs as its own user, which may not write into a folder of root's.
    QTemporaryDir closed;
    ASSERT_TRUE(QDir(closed.path()).mkdir(QStringLiteral("Bos_Data")));
    ASSERT_TRUE(QFile::copy(DatabaseFiles::templateFile(db.folder()), DatabaseFiles::templateFile(closed.path())));
    openFolderToServer(closed.path());
    // The owner keeps full rights, while other users may only read and enter; the server runs as a
    // different user, so it cannot write there.
    QFile::setPermissions(closed.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                             | QFile::ExeOther);
    const QString folder = host + u':' + closed.path();
    expectFailure([&] { CompanyLedgers::create(folder, DatabaseSettings{folder, settings.user, settings.password, true}, Moment); },
                  QStringLiteral("Sunucuda firma veri tabanı oluşturulamadı"));
    // Only the root folder is listed, and the template lies in a subfolder, so an empty list means
    // no ledger file was written.
    EXPECT_EQ(filesIn(closed.path()), QStringList());
}

TEST_F(ServerLedgers, AWrongPasswordIsRefusedInPlainTurkish)
{
    DatabaseSettings wrong = settings;
    wrong.password = QStringLiteral("yanlış");
    try {
        // With the wrong password, create must throw before any ledger exists.
        CompanyLedgers::create(settings.folder, wrong, Moment);
        FAIL() << "a wrong password must not make a ledger";
    } catch (const DbError &e) {
        // The engine's login failure code is kept beneath the Turkish message, and its details are
        // printed if the check fails.
        EXPECT_TRUE(e.hasCode(GdsCode::LoginFailed)) << e.details().toStdString();
        EXPECT_EQ(e.message(), QStringLiteral("Veri tabanı kullanıcı adı veya şifresi kabul edilmedi."));
    }
}

} // namespace
