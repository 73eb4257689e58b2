// Backups of a company's ledger through the engine's backup service, their names and
// pruning, what a backup says it holds, and restoring one into a new ledger that is
// checked before anything uses it.

#include "Connection.h"
#include "DataError.h"
#include "ExpectFailure.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "DemoLedger.h"
#include "LedgerBackup.h"
#include "LedgerBackupRecord.h"
#include "LedgerContents.h"
#include "LedgerSchema.h"
#include "LedgerStore.h"
#include "LeftoverFiles.h"
#include "LocalLedgerStore.h"
#include "Query.h"
#include "RestoredLedger.h"
#include "ServiceManager.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

const QDateTime Moment(QDate(2026, 12, 13), QTime(9, 15, 0));

DatabaseSettings localSettings(const QString &folder)
{
    return DatabaseSettings{folder, QStringLiteral("SYSDBA"), {}, false};
}

// Restores the backup and gives the restored ledger its name, as a confirmed restore does.
QString restoreAndAdopt(const QString &folder, const DatabaseSettings &settings, const QString &backup, const QDateTime &at)
{
    return LedgerStore::forFolder(settings)->restore(backup, at)->adopt();
}

// The first `bytes` of the file, as a copy cut off while it was written.
void writeCut(const QString &source, const QString &target, qint64 bytes)
{
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(in.read(bytes));
}

// Runs the restore and returns the DataError it throws (an empty one when it succeeded).
DataError restoreFailure(const std::function<void()> &restore)
{
    try {
        restore();
    } catch (const DataError &error) {
        return error;
    }
    ADD_FAILURE() << "the restore succeeded";
    return DataError(QString());
}

void touch(const QString &file)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// A demo ledger, backed up while the program has it open, comes back from its backup in a
// new file with every record of every table (and every generator) as it was, and the
// company's ledger is left alone.
TEST(LedgerBackup, DemoLedgerRestoresIntoANewFileWithEveryRecordIdentical)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    Connection open(QStringLiteral("program"));
    open.setDatabaseName(db.ledgerFile());
    open.connect();
    fillDemoLedger(open, 3000, Moment.date());

    const QString backup = LedgerStore::forFolder(settings)->backUp(QStringLiteral("DEMO"), db.ledgerName(), Moment);
    EXPECT_EQ(QFileInfo(backup).fileName(), QStringLiteral("DEMO_2026-12-13_091500.fbk"));
    EXPECT_EQ(QFileInfo(backup).absolutePath(), QDir(db.folder()).absoluteFilePath(QStringLiteral("Yedek")));
    EXPECT_EQ(QDir(LedgerBackup::folder(db.folder())).entryList(QDir::Files), QStringList{QFileInfo(backup).fileName()});
    open.disconnect();

    const std::unique_ptr<RestoredLedger> restoring = LedgerStore::forFolder(settings)->restore(backup, Moment.addSecs(60));
    // The backup says what it holds, and all of it arrived.
    Connection original(QStringLiteral("sayim"));
    original.setDatabaseName(db.ledgerFile());
    original.connect();
    const QMap<QString, qint64> counts = LedgerBackupRecord::countRecords(original);
    original.disconnect();
    EXPECT_EQ(counts.value(QStringLiteral("TBL_HARCAMA")), 3000);
    EXPECT_EQ(restoring->record().companyCode, QStringLiteral("DEMO"));
    EXPECT_EQ(restoring->record().at, Moment);
    EXPECT_EQ(restoring->record().records, counts);
    EXPECT_EQ(restoring->arrived(), counts);
    const QString restored = restoring->adopt();
    EXPECT_NE(restored, db.ledgerName());
    const QString restoredFile = DatabaseFiles::ledgerFile(db.folder(), restored);
    const QStringList contents = contentsOf(db.ledgerFile());
    ASSERT_GT(contents.size(), 3750);
    // The record is gone from both once it has done its work (a copy of either made by
    // another tool says nothing of an earlier moment).
    EXPECT_TRUE(contents.contains(QStringLiteral("YEDEK_BILGISI: 0 rows")));
    EXPECT_EQ(contentsOf(restoredFile), contents);
}

TEST(LedgerBackup, NamesKeepTheCompanyApartAndReadable)
{
    struct Case {
        QString code;
        QString name;
    };
    const Case cases[] = {
        {"DEMO", "DEMO_2026-12-13_091500.fbk"},
        {"Şirket-1_A", "Şirket-1_A_2026-12-13_091500.fbk"},
        {"A/B", "A%2FB_2026-12-13_091500.fbk"},
        {"A B.%", "A%20B%2E%25_2026-12-13_091500.fbk"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LedgerBackup::fileName(c.code, Moment), c.name) << c.code.toStdString();
}

// Pruning keeps the newest N of the company's backups and never touches another
// company's (even one whose code begins with this one's), a file the program did not
// name, a backup being written, or the backup kept from before a deletion.
TEST(LedgerBackup, PruningKeepsTheNewestOfTheCompanyOnly)
{
    QTemporaryDir dir;
    const QString yedek = LedgerBackup::folder(dir.path());
    QStringList demo;
    for (int day = 1; day <= 5; ++day)
        demo << QDir(yedek).filePath(LedgerBackup::fileName(QStringLiteral("DEMO"), QDateTime(QDate(2026, 11, day), QTime(8, 0))));
    // Made out of order: the name's moment, not the file's age, decides.
    for (const QString &file : {demo[3], demo[0], demo[4], demo[2], demo[1]})
        touch(file);
    const QStringList others{QDir(yedek).filePath(LedgerBackup::fileName(QStringLiteral("DEMO_2"), QDateTime(QDate(2026, 10, 1), QTime(8, 0)))),
                             QDir(yedek).filePath(LedgerBackup::fileName(QStringLiteral("DEM"), QDateTime(QDate(2026, 10, 1), QTime(8, 0)))),
                             QDir(yedek).filePath(QStringLiteral("DEMO.fbk")),
                             QDir(yedek).filePath(QStringLiteral("DEMO_2026-10-01_080000.fbk.yaziliyor")),
                             QDir(yedek).filePath(QStringLiteral("DEMO.silinmeden-once_2026-10-01_080000.fbk"))};
    for (const QString &file : others)
        touch(file);

    EXPECT_EQ(backupFiles(dir.path(), QStringLiteral("DEMO")), demo);
    EXPECT_TRUE(LocalLedgerStore(localSettings(dir.path())).knownToHaveBackupOn(QStringLiteral("DEMO"), QDate(2026, 11, 3)));
    EXPECT_FALSE(LocalLedgerStore(localSettings(dir.path())).knownToHaveBackupOn(QStringLiteral("DEMO"), QDate(2026, 11, 6)));
    EXPECT_FALSE(LocalLedgerStore(localSettings(dir.path())).knownToHaveBackupOn(QStringLiteral("DEMO"), QDate(2026, 10, 1)));

    EXPECT_EQ(LocalLedgerStore(localSettings(dir.path())).prune(QStringLiteral("DEMO"), 3), demo.mid(0, 2));
    EXPECT_EQ(backupFiles(dir.path(), QStringLiteral("DEMO")), demo.mid(2));
    for (const QString &file : others)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(LocalLedgerStore(localSettings(dir.path())).prune(QStringLiteral("DEMO"), 3).isEmpty());
}

// A backup that cannot be written names the cause and leaves no file; a second backup in
// the same second gets a name of its own.
TEST(LedgerBackup, FailedBackupLeavesNothingAndSameSecondGetsTheNextName)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    const QString first = LedgerStore::forFolder(settings)->backUp(QStringLiteral("DEMO"), db.ledgerName(), Moment);
    const QString second = LedgerStore::forFolder(settings)->backUp(QStringLiteral("DEMO"), db.ledgerName(), Moment);
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("DEMO_2026-12-13_091501.fbk"));
    // The backup taken before a company is deleted stands apart from the series.
    const QString kept = LedgerStore::forFolder(settings)->backUpBeforeDeletion(QStringLiteral("DEMO"), db.ledgerName(), Moment);
    EXPECT_EQ(QFileInfo(kept).fileName(), QStringLiteral("DEMO.silinmeden-once_2026-12-13_091500.fbk"));
    EXPECT_EQ(backupFiles(db.folder(), QStringLiteral("DEMO")), (QStringList{first, second}));

    TestDatabase blocked;
    // A file where the backup folder should be: nothing can be written there, even by root.
    blocked.removeBackupFolder();
    touch(LedgerBackup::folder(blocked.folder()));
    expectFailure([&] { LedgerStore::forFolder(localSettings(blocked.folder()))->backUp(QStringLiteral("DEMO"), blocked.ledgerName(), Moment); },
                  QStringLiteral("Yedek klasörü oluşturulamadı"));
    expectFailure([&] { LedgerStore::forFolder(settings)->backUp(QStringLiteral("DEMO"), QStringLiteral("YOK"), Moment); },
                  QStringLiteral("Firmanın veri tabanı dosyası bulunamadı"));
}

// What is not a backup of a ledger of this program is refused, and the restore leaves no
// file behind.
TEST(LedgerBackup, RestoreRefusesWhatIsNotALedgerBackupAndLeavesNothing)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    QTemporaryDir other;
    const QString catalogueBackup = other.filePath(QStringLiteral("katalog.fbk"));
    const QString garbage = other.filePath(QStringLiteral("bozuk.fbk"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    {
        // The catalogue is a Firebird database of the program, but no ledger.
        LedgerStore::forFolder(settings)->backUp(QStringLiteral("K"), QStringLiteral("FIRMA"), Moment);
        QFile::rename(backupFiles(db.folder(), QStringLiteral("K")).constFirst(), catalogueBackup);
    }
    const QStringList before = everyFile(db.folder());
    expectFailure([&] { LedgerStore::forFolder(settings)->restore(catalogueBackup, Moment); },
                  QStringLiteral("bu programın bir firma veri tabanı değil"));
    // Garbage is told in Turkish, the engine's own words beneath.
    const DataError notABackup = restoreFailure([&] { LedgerStore::forFolder(settings)->restore(garbage, Moment); });
    EXPECT_TRUE(notABackup.message().startsWith(QStringLiteral("Yedek geri yüklenemedi: ") + garbage)) << notABackup.message().toStdString();
    EXPECT_TRUE(notABackup.message().contains(QStringLiteral("Seçilen dosya geçerli bir Firebird yedeği değil."))) << notABackup.message().toStdString();
    EXPECT_TRUE(notABackup.details().contains(QStringLiteral("expected backup description record"))) << notABackup.details().toStdString();
    expectFailure([&] { LedgerStore::forFolder(settings)->restore(other.filePath(QStringLiteral("yok.fbk")), Moment); },
                  QStringLiteral("Yedek dosyası bulunamadı"));
    EXPECT_EQ(everyFile(db.folder()), before);
}

// A backup cut off anywhere (in its header, in the tables' definitions, among the records,
// just before its end) is refused, on a small ledger and on one whose records fill most of
// the backup (handed a cut file, the engine restores what it read and only asks the
// console for the next volume). Nothing of the restore is left behind.
TEST(LedgerBackup, ABackupCutOffAnywhereIsRefusedAndLeavesNothing)
{
    struct Ledger {
        const char *name;
        int expenses;
    };
    for (const Ledger ledger : {Ledger{"small ledger", 0}, Ledger{"ledger of 3000 expenses", 3000}}) {
        SCOPED_TRACE(ledger.name);
        TestDatabase db;
        const DatabaseSettings settings = localSettings(db.folder());
        if (ledger.expenses == 0)
            execute(db.ledgerFile(), "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (1, 'Nakit')");
        else {
            Connection open(QStringLiteral("doldur"));
            open.setDatabaseName(db.ledgerFile());
            open.connect();
            fillDemoLedger(open, ledger.expenses, Moment.date());
            open.disconnect();
        }
        const QString backup = LedgerStore::forFolder(settings)->backUp(QStringLiteral("DEMO"), db.ledgerName(), Moment);
        const qint64 size = QFileInfo(backup).size();
        QTemporaryDir cuts;
        struct Cut {
            const char *where;
            qint64 bytes;
        };
        for (const Cut cut : {Cut{"in the header", 64}, Cut{"at a tenth", size / 10}, Cut{"half-way", size / 2},
                              Cut{"at nine tenths", size * 9 / 10}, Cut{"a kilobyte before the end", size - 1024}}) {
            SCOPED_TRACE(cut.where);
            const QString file = cuts.filePath(QStringLiteral("kesik.fbk"));
            writeCut(backup, file, cut.bytes);
            const QStringList before = everyFile(db.folder());
            const DataError error = restoreFailure([&] { LedgerStore::forFolder(settings)->restore(file, Moment); });
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Yedek geri yüklenemedi: ") + file)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("Yedek dosyası eksik ya da bozuk"))) << error.message().toStdString() << " / " << error.details().toStdString();
            EXPECT_FALSE(error.details().isEmpty()) << "the engine's own words";
            EXPECT_EQ(everyFile(db.folder()), before);
        }
        // The whole backup still restores.
        EXPECT_FALSE(restoreAndAdopt(db.folder(), settings, backup, Moment).isEmpty());
    }
}

// A backup holding fewer records than it says is refused even when the restore service
// found nothing wrong: here the record was written and a record deleted before the service
// read the ledger, so the backup says 3 payment instruments and holds 2.
TEST(LedgerBackup, ABackupHoldingOtherRecordsThanItSaysIsRefused)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    for (int id = 1; id <= 3; ++id)
        execute(db.ledgerFile(), QStringLiteral("insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (%1, 'Araç %1')").arg(id));
    {
        Connection ledger(QStringLiteral("yedek"));
        ledger.setDatabaseName(db.ledgerFile());
        ledger.connect();
        EXPECT_EQ(LedgerBackupRecord::write(ledger, QStringLiteral("DEMO"), Moment).records.value(QStringLiteral("TBL_ODEME_ARACI")), 3);
        ledger.disconnect();
    }
    execute(db.ledgerFile(), "delete from TBL_ODEME_ARACI where ID = 3");
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("eksik.fbk"));
    ServiceManager(QString(), QStringLiteral("SYSDBA"), {}, false).backupToFile(db.ledgerFile(), backup);

    const QStringList before = everyFile(db.folder());
    const DataError error = restoreFailure([&] { LedgerStore::forFolder(settings)->restore(backup, Moment); });
    EXPECT_TRUE(error.message().contains(QStringLiteral("kayıt sayıları ile geri yüklenen kayıtlar tutmuyor"))) << error.message().toStdString();
    EXPECT_EQ(error.details(), QStringLiteral("TBL_ODEME_ARACI: yedekte 3 kayıt, gelen 2"));
    EXPECT_EQ(everyFile(db.folder()), before);
}

// A backup made before backups said what they hold (of a ledger of version 2) restores,
// checked by the restore service's report alone, and is brought up to date.
TEST(LedgerBackup, ABackupThatSaysNothingOfItselfStillRestores)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    execute(db.ledgerFile(), "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (1, 'Nakit')");
    // A ledger of version 2: without what versions 3 and 4 added.
    for (const char *statement : {"drop table YEDEK_BILGISI", "drop table DUZENLI_KAYIT", "drop table DUZENLI_ISLEM",
                                  "drop sequence GEN_DUZENLI_ISLEM_ID", "update SEMA_SURUMU set SURUM = 2"})
        execute(db.ledgerFile(), statement);
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("eski.fbk"));
    ServiceManager(QString(), QStringLiteral("SYSDBA"), {}, false).backupToFile(db.ledgerFile(), backup);

    const std::unique_ptr<RestoredLedger> restored = LedgerStore::forFolder(settings)->restore(backup, Moment);
    EXPECT_TRUE(restored->record().isEmpty());
    EXPECT_EQ(restored->arrived().value(QStringLiteral("TBL_ODEME_ARACI")), 1);
    const QString name = restored->adopt();
    const QString file = DatabaseFiles::ledgerFile(db.folder(), name);
    EXPECT_EQ(scalar(file, "select SURUM from SEMA_SURUMU").toInt(), LedgerSchema::CurrentVersion);
    EXPECT_EQ(scalar(file, "select ODEME_ARACI from TBL_ODEME_ARACI").toString(), QStringLiteral("Nakit"));
}

// What a backup or a restore cut off left is removed by the next run: only files named as
// the program names a backup being written or a restored ledger waiting, last written
// before the run began, and of the restored ledgers only those no program holds open
// (another program waiting for its user's answer keeps its own).
TEST(LedgerBackup, TheNextRunRemovesWhatACutOffRunLeftAndNothingElse)
{
    TestDatabase db;
    const DatabaseSettings settings = localSettings(db.folder());
    const QString backup = LedgerStore::forFolder(settings)->backUp(QStringLiteral("DEMO"), db.ledgerName(), Moment);
    const QByteArray whole = [&] {
        QFile f(backup);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(whole.isEmpty());
    const QDateTime runStart = QDateTime::currentDateTime();
    const QDateTime earlier = runStart.addSecs(-3600);
    const QDateTime later = runStart.addSecs(3600);
    const QString yedek = LedgerBackup::folder(db.folder());

    // A backup cut off while it was written, as the engine leaves it.
    const auto partBackup = [&](const QString &path) { writeCut(backup, path, whole.size() / 2); };
    // A restore cut off: the engine's half-restored ledger under the name a restore waits with.
    const auto halfRestored = [&](const QString &path) {
        try {
            ServiceManager(QString(), QStringLiteral("SYSDBA"), {}, false).restore(whole.left(whole.size() / 2), path);
        } catch (const DbError &) {
            // What was restored before the end stays, as after a kill.
        }
        ASSERT_TRUE(QFileInfo::exists(path));
    };
    const auto plain = [&](const QString &path) { touch(path); };
    struct Leftover {
        const char *what;
        QString path;
        std::function<void(const QString &)> make;
        QDateTime written;
        bool removed;
    };
    const QList<Leftover> files{
        {"a backup cut off", QDir(yedek).filePath(QStringLiteral("DEMO_2026-12-13_091500.fbk.yaziliyor")), partBackup, earlier, true},
        {"another company's backup cut off", QDir(yedek).filePath(QStringLiteral("%C5%9Eirket_2026-12-12_080000.fbk.yaziliyor")), partBackup, earlier, true},
        {"a backup being written since the run began", QDir(yedek).filePath(QStringLiteral("DEMO_2026-12-13_091501.fbk.yaziliyor")), partBackup, later, false},
        {"a whole backup", QDir(yedek).filePath(QStringLiteral("DEMO_2026-12-13_091502.fbk")), partBackup, earlier, false},
        {"a file of another name", QDir(yedek).filePath(QStringLiteral("notlar.fbk.yaziliyor")), plain, earlier, false},
        {"a restore cut off", DatabaseFiles::join(db.folder(), QStringLiteral("2026_09_15_00_geri_yukleme.FDB")), halfRestored, earlier, true},
        {"a restore written since the run began", DatabaseFiles::join(db.folder(), QStringLiteral("2026_09_15_01_geri_yukleme.FDB")), halfRestored, later, false},
        {"a ledger the catalogue does not name", DatabaseFiles::join(db.folder(), QStringLiteral("2026_09_15_02.FDB")), halfRestored, earlier, false},
        {"a ledger of another name", DatabaseFiles::join(db.folder(), QStringLiteral("yedek_geri_yukleme.FDB")), halfRestored, earlier, false},
    };
    for (const Leftover &file : files) {
        SCOPED_TRACE(file.what);
        QDir().mkpath(QFileInfo(file.path).path());
        file.make(file.path);
        QFile f(file.path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(file.written, QFileDevice::FileModificationTime));
    }
    // A restored ledger waiting for its user's answer in this process, and one in another
    // program (isql here), both begun before the run.
    const std::unique_ptr<RestoredLedger> waiting = LedgerStore::forFolder(settings)->restore(backup, Moment);
    const QString heldElsewhere = DatabaseFiles::join(db.folder(), QStringLiteral("2026_09_15_03_geri_yukleme.FDB"));
    ASSERT_TRUE(QFile::copy(waiting->file(), heldElsewhere));
    for (const QString &file : {waiting->file(), heldElsewhere}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), heldElsewhere});
    ASSERT_TRUE(isql.waitForStarted());
    isql.write("select 'acik' from RDB$DATABASE;\n");
    QByteArray said;
    while (!said.contains("acik") && isql.waitForReadyRead(20000))
        said += isql.readAllStandardOutput();
    ASSERT_TRUE(said.contains("acik")) << isql.readAllStandardError().toStdString();

    QStringList expected;
    for (const Leftover &file : files)
        if (file.removed)
            expected << file.path;
    QStringList removed = LeftoverFiles::remove(db.folder(), settings, runStart);
    removed.sort();
    expected.sort();
    EXPECT_EQ(removed, expected);
    for (const Leftover &file : files)
        EXPECT_EQ(QFileInfo::exists(file.path), !file.removed) << file.what;
    EXPECT_TRUE(QFileInfo::exists(waiting->file()));
    EXPECT_TRUE(QFileInfo::exists(heldElsewhere));
    EXPECT_TRUE(QFileInfo::exists(db.ledgerFile()));
    EXPECT_TRUE(QFileInfo::exists(backup));

    // Once the other program has let go, its restored ledger is a leftover too; the one
    // this process waits with goes with its answer.
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(20000));
    {
        // As when the other program ended before this run began (its attachment wrote the file).
        QFile f(heldElsewhere);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(LeftoverFiles::remove(db.folder(), settings, runStart), QStringList{heldElsewhere});
    waiting->discard();
    EXPECT_FALSE(QFileInfo::exists(waiting->file()));
}

// On a folder on a Firebird server the server writes the backup into the folder's "Yedek"
// on its own disk and restores it there into a new ledger; the catalogue keeps the ring of
// backups (a catalogue made before it gets its table on the way). Needs the server that
// tools/test-server.sh starts; skipped without it.
TEST(LedgerBackupOnServer, BackupsGoRoundTheRingOnTheServerAndRestoreThere)
{
    const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
    TestDatabase db;
    execute(db.ledgerFile(), "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (1, 'Havale')");
    DatabaseSettings settings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                              qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    settings.backupsKept = 2;
    const QString code = QStringLiteral("DEMO");
    const auto slot = [&](int n) {
        return host + u':' + QDir(db.folder()).filePath(QStringLiteral("Yedek/DEMO_yedek_00%1.fbk").arg(n));
    };
    const auto listed = [&] {
        QStringList files;
        for (const LedgerBackup::Backup &backup : LedgerStore::forFolder(settings)->backups(code))
            files << backup.file + u'@' + backup.at.toString(Qt::ISODate);
        return files;
    };
    db.removeBackupFolder();
    openFolderToServer(db.folder());
    // No "Yedek" on the server: the failure says where, and its slot is free again.
    expectFailure([&] { LedgerStore::forFolder(settings)->backUp(code, db.ledgerName(), Moment); },
                  QStringLiteral("Yedekler sunucudaki \"%1\" klasörüne yazılır").arg(QDir(db.folder()).filePath(QStringLiteral("Yedek"))));
    EXPECT_TRUE(listed().isEmpty());

    QDir().mkpath(LedgerBackup::folder(db.folder()));
    openFolderToServer(db.folder());
    // The failed backup was no backup of the day.
    const QDateTime next = Moment.addSecs(30);
    const QString first = LedgerStore::forFolder(settings)->backUpForTheDay(code, db.ledgerName(), next);
    EXPECT_EQ(first, slot(1));
    EXPECT_TRUE(QFileInfo::exists(DatabaseFiles::splitServerPath(first).path)) << "written by the server";
    EXPECT_TRUE(LedgerStore::forFolder(settings)->backUpForTheDay(code, db.ledgerName(), next.addSecs(3600)).isEmpty())
        << "the day has its backup";
    EXPECT_EQ(LedgerStore::forFolder(settings)->backUp(code, db.ledgerName(), next.addSecs(60)), slot(2));
    // The third backup overwrites the oldest, the one of slot 1.
    EXPECT_EQ(LedgerStore::forFolder(settings)->backUp(code, db.ledgerName(), next.addSecs(120)), slot(1));
    EXPECT_EQ(listed().join(u' ').toStdString(), (QStringList{slot(2) + u'@' + next.addSecs(60).toString(Qt::ISODate),
                                                              slot(1) + u'@' + next.addSecs(120).toString(Qt::ISODate)})
                                                     .join(u' ')
                                                     .toStdString());
    EXPECT_FALSE(QFileInfo::exists(DatabaseFiles::splitServerPath(slot(3)).path));

    const QString restored = restoreAndAdopt(settings.folder, settings, slot(1), Moment.addDays(1));
    EXPECT_EQ(contentsOf(DatabaseFiles::ledgerFile(settings.folder, restored), settings),
              contentsOf(DatabaseFiles::ledgerFile(settings.folder, db.ledgerName()), settings));

    // A backup on the server's disk cut short is refused there too, and the server keeps
    // nothing of the restore. What the server's engine does at the early end depends on
    // the console it was started with (it asks there for a next volume): it says nothing
    // in its report and leaves the restored ledger shut down, or its service drops the
    // connection; the words differ, the refusal does not.
    const QString cut = QDir(db.folder()).filePath(QStringLiteral("Yedek/kesik.fbk"));
    writeCut(DatabaseFiles::splitServerPath(slot(1)).path, cut, QFileInfo(DatabaseFiles::splitServerPath(slot(1)).path).size() / 2);
    openFolderToServer(db.folder());
    const QStringList before = everyFile(db.folder());
    const DataError error = restoreFailure([&] { LedgerStore::forFolder(settings)->restore(host + u':' + cut, Moment.addDays(2)); });
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("Yedek geri yüklenemedi: %1").arg(host + u':' + cut)))
        << error.message().toStdString() << " / " << error.details().toStdString();
    EXPECT_EQ(everyFile(db.folder()), before);
}


