// Why a database file did not open: the cause found on the disk and the path, in Turkish,
// with the engine's own words and codes kept.

#include "DataError.h"
#include "DatabaseFiles.h"
#include "LedgerStore.h"
#include "OpenFailure.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Creates or truncates the file and writes exactly these bytes, so an empty array leaves a
// zero-length file. ASSERT_TRUE here returns from this helper only, so the calling test goes on
// after recording the failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Tries to open the catalogue in a fresh data module and returns the DbError it throws. If the
// catalogue opens, the test is failed and an empty DbError is returned, so the caller's message
// comparison fails as well.
DbError catalogueError(const QString &folder)
{
    TFrm_DataModule_Firma catalogue;
    try {
        catalogue.connectCatalogue(folder);
    } catch (const DbError &e) {
        return e;
    }
    ADD_FAILURE() << "the catalogue opened";
    return DbError({}, {}, {});
}

TEST(OpenFailure, CatalogueCausesAreNamedWithTheirPaths)
{
    TestDatabase db;
    const QString folder = db.folder();
    const QString catalogue = db.catalogueFile();
    // One disk situation: a trace name, an arrange step that changes the disk first, the folder
    // handed to connectCatalogue, and the exact message expected.
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString folder;
        QString message;
    };
    // The cases share one database and run in this order. The first three cases need the catalogue
    // to still be a plain file. The arrange steps of the last four remove it, then write it empty,
    // then fill it with 8192 bytes, then replace it with a folder. Each step builds on the one
    // before it.
    const Case cases[] = {
        {"folder missing", [] {}, folder + "/yok/iç",
         "Firma kataloğu (FIRMA.FDB) açılamadı; veri tabanı klasörü bulunamadı: " + folder + "/yok/iç"},
        {"a file on the folder's path", [] {}, catalogue + "/alt",
         "Firma kataloğu (FIRMA.FDB) açılamadı; veri tabanı klasörünün yolundaki " + catalogue + " bir dosya, klasör değil."},
        {"folder is a file", [] {}, catalogue,
         "Firma kataloğu (FIRMA.FDB) açılamadı; veri tabanı klasörü olarak verilen yol bir klasör değil, bir dosya: " + catalogue},
        {"no catalogue", [&] { QFile::remove(catalogue); }, folder, "Firma kataloğu (FIRMA.FDB) bulunamadı: " + catalogue},
        {"empty file", [&] { writeFile(catalogue, {}); }, folder,
         "Firma kataloğu (FIRMA.FDB) açılamadı; dosya bir Firebird veri tabanı değil ya da bozuk: " + catalogue},
        {"a page of something else", [&] { writeFile(catalogue, QByteArray(8192, 'a')); }, folder,
         "Firma kataloğu (FIRMA.FDB) açılamadı; dosya bir Firebird veri tabanı değil ya da bozuk: " + catalogue},
        {"a folder by that name", [&] { QFile::remove(catalogue); QDir().mkdir(catalogue); }, folder,
         "Firma kataloğu (FIRMA.FDB) açılamadı; bu ad bir klasörün, veri tabanı dosyasının değil: " + catalogue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The arrange step runs before the open, so the disk is already changed when the catalogue
        // is looked at.
        c.arrange();
        const DbError e = catalogueError(c.folder);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_FALSE(e.details().isEmpty());
        // The engine reports one code or the other depending on the case, so either is accepted.
        // The Turkish message is what names the cause.
        EXPECT_TRUE(e.hasCode(GdsCode::IoError) || e.hasCode(GdsCode::BadDbFormat));
    }
}

TEST(OpenFailure, MissingLedgerIsNamed)
{
    TestDatabase db;
    TFrm_DataModule ledger;
    try {
        ledger.connectLedger(db.folder(), QStringLiteral("kayip"));
        FAIL() << "a missing ledger opened";
    } catch (const DbError &e) {
        // The ledger's file is the folder plus the ledger name with .FDB appended, for example
        // <folder>/kayip.FDB.
        EXPECT_EQ(e.message(), "Firmanın veri tabanı dosyası bulunamadı: " + db.folder() + "/kayip.FDB");
    }
}

// The folder's store says which explanation applies: a local folder's disk is looked at; a
// server's files cannot be looked at from here, so the engine's message stays, with the
// path (even where a local path of the same text would show a cause).
TEST(OpenFailure, TheFoldersStoreChoosesBetweenTheDiskAndTheEnginesWords)
{
    // Only used to make a path that does not exist. Nothing is created under it.
    QTemporaryDir dir;
    // One engine error, carrying a network code, is shared by both cases, so the store chosen from
    // the folder text is the only thing that differs.
    const DbError engine = DbError::fromStatusText(QStringLiteral("Unable to complete network request"),
                                                   {GdsCode::NetworkError});
    struct Case {
        const char *name;
        QString folder;
        QString message;
    };
    const QString missing = dir.filePath(QStringLiteral("yok"));
    // The expected server message shows that the catalogue file is the folder text plus
    // /FIRMA.FDB. The engine's failure follows on a second line, in Turkish.
    const QString server = QStringLiteral("127.0.0.1/1:") + missing;
    const Case cases[] = {
        {"local", missing, "Firma kataloğu (FIRMA.FDB) açılamadı; veri tabanı klasörü bulunamadı: " + missing},
        {"server", server,
         "Firma kataloğu (FIRMA.FDB) açılamadı: " + server + "/FIRMA.FDB\nVeri tabanı sunucusuna ulaşılamadı."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DbError e = LedgerStore::forFolder(DatabaseSettings{c.folder, {}, {}, false})
                              ->openFailure(engine, DatabaseFiles::catalogueFile(c.folder), QStringLiteral("Firma kataloğu (FIRMA.FDB)"));
        EXPECT_EQ(e.message(), c.message);
        // Details and codes pass through unchanged; only the message is rewritten.
        EXPECT_EQ(e.details(), engine.details());
        EXPECT_EQ(e.codes(), engine.codes());
    }
}

#ifdef Q_OS_UNIX
// Looks at the folder as an unprivileged user: root may read everything, so the test
// drops to "nobody" in a child process when it runs as root.
QString explainedAsUnprivileged(const QString &file)
{
    // The child ends with _exit, so its explanation comes back to the parent through this pipe.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Privileges are dropped only when the effective user is root. Groups and gid are changed
        // before uid, because after setuid a non-root process can no longer change them. Exit code
        // 2 marks a failed drop.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        // What the engine reports for a file it may not open.
        const DbError engine = DbError::fromStatusText(QStringLiteral("I/O error during \"open\" operation: Permission denied"),
                                                       {GdsCode::IoError});
        const QByteArray message = explainOpenFailure(engine, file, QStringLiteral("Firma kataloğu (FIRMA.FDB)")).message().toUtf8();
        // Exit code 3 marks a short write. _exit skips atexit handlers and static destructors in
        // the forked copy of the test process.
        const bool written = write(pipeEnds[1], message.constData(), static_cast<size_t>(message.size())) == message.size();
        _exit(written ? 0 : 3);
    }
    // The parent closes its write end so that read returns 0 once the child has exited; otherwise
    // the loop below would block forever.
    close(pipeEnds[1]);
    QByteArray message;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal, or one that exits non-zero, yields a text that cannot equal any
    // expected message, so the EXPECT fails and shows why.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("child failed");
    return QString::fromUtf8(message);
}

TEST(OpenFailure, NoPermissionIsSaid)
{
    QTemporaryDir dir;
    // The temporary folder is opened for others to read and enter, so the unprivileged user can
    // reach the two subfolders.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString closed = dir.filePath("kapali");
    const QString open = dir.filePath("acik");
    QDir().mkdir(closed);
    QDir().mkdir(open);
    writeFile(open + "/FIRMA.FDB", QByteArray(8192, 'a'));
    // Others may read the file but not write it. The expected message says read and write
    // permission is missing.
    QFile::setPermissions(open + "/FIRMA.FDB", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Only the owner may enter this folder.
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The file sits directly in the closed folder, so the message names that folder as the
    // database folder.
    EXPECT_EQ(explainedAsUnprivileged(closed + "/FIRMA.FDB"),
              "Firma kataloğu (FIRMA.FDB) açılamadı; veri tabanı klasörüne erişim izniniz yok: " + closed);
    // Here the closed folder is an ancestor on the path, so the message names it as a folder on
    // the path instead.
    EXPECT_EQ(explainedAsUnprivileged(closed + "/alt/FIRMA.FDB"),
              "Firma kataloğu (FIRMA.FDB) açılamadı; " + closed + " klasörüne erişim izniniz yok.");
    EXPECT_EQ(explainedAsUnprivileged(open + "/FIRMA.FDB"),
              "Firma kataloğu (FIRMA.FDB) açılamadı; dosyayı okuma ve yazma izniniz yok: " + open + "/FIRMA.FDB");
}
#endif

} // namespace
