// harcama-setup: the folder it makes, what it refuses, and its command line.

#include "AppError.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "DatabaseSetup.h"
#include "DemoLedger.h"
#include "LedgerBackup.h"
#include "LedgerStore.h"
#include "OldCatalogue.h"
#include "PasswordHash.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

// Exit code and both streams of one setup-tool run, decoded as UTF-8 so that they compare with the
// Turkish messages.
struct ToolRun
{
    int exitCode;
    QString out;
    QString err;
};

// Runs the tool with the input on its standard input (a pipe, never a terminal).
ToolRun setupTool(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(NURV_SETUP_TOOL), args);
    // The input is written whole and the channel is closed, so an empty input makes the tool read
    // the end of its input at once; the cases with nothing on standard input rely on this.
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Every file and folder under the folder with its contents: what "left as it was" means.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    // Hidden entries and subfolders are included. Folders appear by relative path only and files
    // with their bytes in hex, so an empty folder left behind, an added file or a changed byte
    // each makes two snapshots differ.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        QString entry = QDir(folder).relativeFilePath(info.filePath());
        if (info.isFile()) {
            QFile f(info.filePath());
            f.open(QIODevice::ReadOnly);
            entry += QStringLiteral(" = ") + QString::fromLatin1(f.readAll().toHex());
        }
        entries << entry;
    }
    // Sorted so that the comparison does not depend on the order in which the iterator lists
    // entries.
    entries.sort();
    return entries;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first. A failed ASSERT here returns from this helper only, not from
    // the calling test.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The names of every file under the folder: a tool run that fails leaves these as they were
// (the databases' own bytes change whenever anything attaches to them).
QStringList fileNames(const QString &folder)
{
    QStringList names;
    // Folders are not listed, so, unlike in snapshot, an empty folder left behind does not show
    // here.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// Copies the first `bytes` bytes of source into target, or all of source when it is shorter,
// making target's folders as needed.
void copyCut(const QString &source, const QString &target, qint64 bytes)
{
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    writeFile(target, in.read(bytes));
}

// Only folder, user, password and a fixed now are set, and the rest keep SetupOptions' defaults.
// The fixed now makes the ledger's name the same on every run.
SetupOptions quickOptions(const QString &folder)
{
    SetupOptions o;
    o.folder = folder;
    o.user = QStringLiteral("muhasebe");
    o.password = QStringLiteral("p");
    o.now = QDateTime(QDate(2024, 6, 30), QTime(14, 5, 9));
    return o;
}

} // namespace

TEST(Setup, MakesCatalogueTemplateCompanyAndUserWithDemoRows)
{
    QTemporaryDir dir;
    SetupOptions o;
    // The target is two levels that do not exist yet, one of them with a Turkish letter, and the
    // settings file goes into a folder that does not exist either.
    o.folder = dir.filePath(QStringLiteral("yeni/klasör"));
    o.user = QStringLiteral("muhasebe");
    o.password = QStringLiteral("Gizli şifre 1");
    o.company = QStringLiteral("ACME");
    o.demoRows = 400;
    o.iniPath = dir.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini"));
    o.now = QDateTime(QDate(2024, 6, 30), QTime(14, 5, 9));
    const SetupResult r = setUpDatabaseFolder(o);

    // The ledger's name is built from now: the four-digit year, then hour, minute and second, so
    // 14:05:09 gives the ..._14_05_09 ending.
    EXPECT_EQ(r.ledgerName, QStringLiteral("2024_14_05_09"));
    EXPECT_TRUE(QFile::exists(DatabaseFiles::templateFile(o.folder)));
    // The backups' folder, empty: a Firebird server that serves the folder later cannot
    // make it.
    EXPECT_TRUE(QFileInfo(LedgerBackup::folder(o.folder)).isDir());
    EXPECT_TRUE(QDir(LedgerBackup::folder(o.folder)).isEmpty());
    // The settings file names the folder as an absolute path.
    EXPECT_EQ(readDatabaseSettings(o.iniPath).folder, QDir(o.folder).absolutePath());

    const QString catalogue = DatabaseFiles::catalogueFile(o.folder);
    EXPECT_EQ(scalar(catalogue, QStringLiteral("select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'ACME'")).toString(), r.ledgerName);
    // The row is found only when the name matches and all three right columns are set; the stored
    // value is a hash that verifies against the given password.
    const QString stored = scalar(catalogue, QStringLiteral("select SIFRE from KULLANICI where KULLANICI_ADI = 'muhasebe' and EKLE and SIL and DEGISTIR")).toString();
    EXPECT_EQ(PasswordHash::verify(o.password, stored), PasswordHash::Match::Yes);

    // 400 demo expenses give a quarter as many collections; the progress test's 10,000 give 2,500
    // in the same way.
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 400);
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_TAHSILAT")).toLongLong(), 100);
    // The demo data has instalment groups, more than two currencies and unpaid rows. Its
    // descriptions are 20 to 40 characters long, and no date is older than three years before now.
    EXPECT_GT(scalar(r.ledgerFile, QStringLiteral("select count(distinct TAKSIT_ID) from TBL_HARCAMA where TAKSIT_ID > 0")).toLongLong(), 0);
    EXPECT_GT(scalar(r.ledgerFile, QStringLiteral("select count(distinct PARA_BIRIMI) from TBL_HARCAMA")).toLongLong(), 2);
    EXPECT_GT(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA where ODENDI = 0")).toLongLong(), 0);
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA where char_length(ACIKLAMA) not between 20 and 40")).toLongLong(), 0);
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA where TARIH < dateadd(-3 year to date '2024-06-30')")).toLongLong(), 0);
    // New records continue after the generated keys.
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select gen_id(GEN_TBL_HARCAMA_ID, 1) from rdb$database")).toLongLong(), 401);
    // The template stays empty.
    EXPECT_EQ(scalar(DatabaseFiles::templateFile(o.folder), QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 0);
}

TEST(Setup, DemoLedgerIsTheSameEveryTime)
{
    QTemporaryDir a, b;
    SetupOptions o;
    o.user = QStringLiteral("u");
    o.password = QStringLiteral("p");
    o.demoRows = 200;
    o.now = QDateTime(QDate(2025, 1, 1), QTime(10, 0));
    o.folder = a.path();
    const SetupResult ra = setUpDatabaseFolder(o);
    o.folder = b.path();
    const SetupResult rb = setUpDatabaseFolder(o);
    // One string made of every expense's key, date, description, amount and currency. It must be
    // equal for two folders made with the same options and now, so the demo data depends neither
    // on the folder nor on the moment of the run.
    const QString digest = QStringLiteral("select list(ID || TARIH || ACIKLAMA || HARCAMA || PARA_BIRIMI, '') from TBL_HARCAMA");
    EXPECT_EQ(scalar(ra.ledgerFile, digest).toString(), scalar(rb.ledgerFile, digest).toString());
}

TEST(Setup, RefusesAFolderThatHoldsACatalogue)
{
    TestDatabase db;
    // The catalogue's bytes before the attempt; after the refusal, the bytes must be the same, not
    // only the file still present.
    const QByteArray before = [&] { QFile f(db.catalogueFile()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    SetupOptions o;
    o.folder = db.folder();
    o.user = QStringLiteral("x");
    try {
        setUpDatabaseFolder(o);
        FAIL() << "an existing catalogue must not be replaced";
    } catch (const AppError &e) {
        // The refusal comes as an AppError from setUpDatabaseFolder, and its message names the
        // catalogue file.
        EXPECT_TRUE(e.message().contains(QStringLiteral("FIRMA.FDB")));
    }
    QFile f(db.catalogueFile());
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

// The tool makes a folder with the embedded engine: a folder on a server is the server's to
// write, and nothing is made for it.
TEST(Setup, RefusesAFolderOnAServer)
{
    QTemporaryDir dir;
    // The host:path form, with a path that would otherwise be local. The refusal is expected
    // before anything is made, not even the veri folder.
    SetupOptions o = quickOptions(QStringLiteral("127.0.0.1:") + dir.filePath(QStringLiteral("veri")));
    try {
        setUpDatabaseFolder(o);
        FAIL() << "a server's folder must not be made from here";
    } catch (const AppError &e) {
        // The exact message ends with the folder as given.
        EXPECT_EQ(e.message(), QStringLiteral("Kurulum yerel bir klasöre yapılır; sunucu adresi verilemez (--folder): ") + o.folder);
    }
    EXPECT_EQ(snapshot(dir.path()), QStringList());
}

TEST(SetupTool, GeneratesAPasswordPrintsItOnceAndFailsNonZero)
{
    QTemporaryDir dir;
    // With neither --password nor --password-stdin, the tool makes a password itself.
    const ToolRun ok = setupTool({QStringLiteral("--folder"), dir.path(), QStringLiteral("--user"), QStringLiteral("demo")});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    // The password is the text after the first 'Şifre: ', up to the next space: for '... Şifre: x7
    // ...' it is 'x7'.
    const QString line = ok.out.section(QStringLiteral("Şifre: "), 1).section(u' ', 0, 0);
    // The password has at least 16 characters, and the stored hash verifies against the printed
    // value, so the print and the catalogue agree.
    EXPECT_GE(line.size(), 16) << ok.out.toStdString();
    const QString stored = scalar(DatabaseFiles::catalogueFile(dir.path()), QStringLiteral("select SIFRE from KULLANICI")).toString();
    EXPECT_EQ(PasswordHash::verify(line, stored), PasswordHash::Match::Yes);

    const ToolRun again = setupTool({QStringLiteral("--folder"), dir.path(), QStringLiteral("--user"), QStringLiteral("demo")});
    // A second run on the same folder finds the catalogue and fails.
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("zaten"))) << again.err.toStdString();

    // A missing --folder and a non-numeric --demo-rows both end with a non-zero exit code.
    EXPECT_NE(setupTool({QStringLiteral("--user"), QStringLiteral("demo")}).exitCode, 0);
    EXPECT_NE(setupTool({QStringLiteral("--folder"), dir.filePath(QStringLiteral("b")), QStringLiteral("--user"), QStringLiteral("u"),
                         QStringLiteral("--demo-rows"), QStringLiteral("çok")}).exitCode, 0);
}

namespace {

// A folder a bookkeeper already works in: notes and an empty template folder of their own.
void fillWithOwnFiles(const QString &folder)
{
    // An empty Bos_Data folder does not stop a setup: the test that stops at every point ends with
    // a complete setup in such a folder, whereas one that holds DATA.FDB is refused below.
    writeFile(QDir(folder).filePath(QStringLiteral("notlar.txt")), "kendi notlarım");
    QDir(folder).mkpath(QStringLiteral("Bos_Data"));
}

} // namespace

TEST(SetupTool, FolderWithATemplateIsRefusedAtTheStartAndNothingIsRemoved)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("veri"));
    // A template file is already there, with a note beside it.
    writeFile(QDir(folder).filePath(QStringLiteral("Bos_Data/DATA.FDB")), "elde kalan tek şablon");
    writeFile(QDir(folder).filePath(QStringLiteral("notlar.txt")), "notlar");
    const QStringList before = snapshot(folder);

    const ToolRun run = setupTool({QStringLiteral("--folder"), folder, QStringLiteral("--user"), QStringLiteral("u"),
                                   QStringLiteral("--password"), QStringLiteral("p")});
    EXPECT_NE(run.exitCode, 0);
    // Error messages start with 'Hata: ' and name the template file with the platform's
    // separators.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Hata: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Bos_Data/DATA.FDB")))))
        << run.err.toStdString();
    // The whole folder, bytes included, is as it was: nothing was made and nothing was removed.
    EXPECT_EQ(snapshot(folder), before);
}

// Each step of the setup can fail or be stopped; whatever it made is gone afterwards and
// what was there before is untouched.
TEST(Setup, EveryStopLeavesTheFolderAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("veri"));
    fillWithOwnFiles(folder);
    const QString ini = dir.filePath(QStringLiteral("program/Ayarlar/Db_Ayar.ini"));
    const QStringList before = snapshot(dir.path());

    // Counts the polls of stopRequested within one run; it is reset before each run.
    int asked = 0;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE(stopAt);
        SetupOptions o = quickOptions(folder);
        o.demoRows = 5000;
        o.iniPath = ini;
        asked = 0;
        // The poll numbered stopAt answers yes and every other poll answers no. With stopAt 3, the
        // first two polls let the setup go on and the third stops it. Once stopAt is past the last
        // poll, no poll says yes and the setup completes.
        o.stopRequested = [&] { return ++asked == stopAt; };
        try {
            setUpDatabaseFolder(o);
            // Every stop point has been tried; the last run went through.
            EXPECT_GT(stopAt, 6);
            break;
        } catch (const AppError &e) {
            // A stop is reported as an AppError whose message says that the setup was stopped.
            EXPECT_TRUE(e.message().contains(QStringLiteral("durduruldu"))) << e.message().toStdString();
        }
        // The snapshot covers the whole temporary folder, so the settings file's folders under
        // program/ must be gone too.
        EXPECT_EQ(snapshot(dir.path()), before);
    }
    // The run that went through leaves the catalogue and the settings file in the same places that
    // every stopped run cleared.
    EXPECT_TRUE(QFile::exists(DatabaseFiles::catalogueFile(folder)));
    EXPECT_TRUE(QFile::exists(ini));
}

// A folder that already has "Yedek" keeps it with what it holds; a file standing where
// "Yedek" should be is refused before anything is made.
TEST(Setup, BackupFolderThatIsThereIsKeptAndAFileInItsPlaceIsRefused)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("eski"));
    // An old backup sits in the Yedek folder of a folder that has no catalogue yet.
    writeFile(QDir(LedgerBackup::folder(kept)).filePath(QStringLiteral("DEMO_2024-06-29_120000.fbk")), "eski yedek");
    setUpDatabaseFolder(quickOptions(kept));
    // After the setup, the backup folder holds the old file and nothing else.
    EXPECT_EQ(QDir(LedgerBackup::folder(kept)).entryList(QDir::Files), QStringList{QStringLiteral("DEMO_2024-06-29_120000.fbk")});

    const QString blocked = dir.filePath(QStringLiteral("engelli"));
    // A plain file stands at the path of Yedek.
    writeFile(LedgerBackup::folder(blocked), "yedek değil");
    const QStringList before = snapshot(blocked);
    try {
        setUpDatabaseFolder(quickOptions(blocked));
        ADD_FAILURE() << "a file where Yedek should be was taken";
    } catch (const AppError &e) {
        // The refusal comes as an AppError, and the snapshot, the blocking file included, must
        // stay as it was.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Yedek klasörü oluşturulamadı"))) << e.message().toStdString();
    }
    EXPECT_EQ(snapshot(blocked), before);
}

// The password kept off the command line: read from standard input, asked on a terminal
// without showing what is typed. --password still works, with a warning on stderr.
TEST(SetupTool, PasswordFromStandardInputOrWithAWarningFromTheCommandLine)
{
    QTemporaryDir dir;
    // Reads the stored hash of the one user in the named folder's catalogue.
    const auto storedHash = [&](const QString &folder) {
        return scalar(DatabaseFiles::catalogueFile(dir.filePath(folder)), QStringLiteral("select SIFRE from KULLANICI")).toString();
    };
    // The start of the warning given for --password. It is checked as the start of stderr for that
    // case and as absent from every --password-stdin case.
    const QString warning = QStringLiteral("Uyarı: --password ile verilen şifre, komut çalışırken işlem listesinde (ps)");
    struct Case
    {
        const char *name;
        QStringList args;
        QByteArray input;
        int exitCode;
        QString password;   // the stored one, when made
        QString says;       // in stderr
    };
    // Only the first line is the password: a \r before the \n is dropped, text after the line is
    // ignored, and a last line without a line end is taken whole. An empty input or an empty first
    // line gives exit 1; both options together, or a tab in the password, gives exit 2.
    const Case cases[] = {
        {"a line on standard input", {"--password-stdin"}, "Gizli şifre 1\n", 0, "Gizli şifre 1", {}},
        {"a line with a Windows line end, nothing after", {"--password-stdin"}, "Gizli şifre 2\r\nfazlası", 0, "Gizli şifre 2", {}},
        {"the last line without a line end", {"--password-stdin"}, "Gizli şifre 3", 0, "Gizli şifre 3", {}},
        {"on the command line", {"--password", "Gizli şifre 4"}, {}, 0, "Gizli şifre 4", warning},
        {"nothing on standard input", {"--password-stdin"}, {}, 1, {}, "Hata: Standart girdide şifre yok (--password-stdin)"},
        {"an empty line", {"--password-stdin"}, "\nikinci satır\n", 1, {}, "Hata: Standart girdide şifre yok"},
        {"both", {"--password-stdin", "--password", "x"}, "y\n", 2, {}, "Hata: --password ile --password-stdin birlikte verilemez."},
        {"a tab in it", {"--password-stdin"}, "bir\tşifre\n", 2, {}, "Hata: Şifre satır sonu, sekme"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder (veri1, veri2, ...), so one case's folder never meets
        // another's checks.
        const QString folder = QStringLiteral("veri%1").arg(++n);
        const ToolRun run = setupTool(QStringList{"--folder", dir.filePath(folder), "--user", "u"} + c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (!c.says.isEmpty()) {
            EXPECT_TRUE(run.err.startsWith(c.says)) << run.err.toStdString();
        }
        if (c.args.contains("--password-stdin")) {
            EXPECT_FALSE(run.err.contains(warning)) << run.err.toStdString();
        }
        // A password the user gave is never printed, unlike the generated one that the earlier
        // test reads after 'Şifre: '.
        EXPECT_FALSE(run.out.contains(QStringLiteral("Şifre:"))) << "a given password is never printed";
        if (c.exitCode == 0) {
            EXPECT_EQ(PasswordHash::verify(c.password, storedHash(folder)), PasswordHash::Match::Yes);
        } else {
            // A refused run leaves not even the folder.
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(folder)));
        }
    }
}

// On a terminal (script(1) gives one) the password is asked twice, and what is typed is
// not shown; two that differ make nothing.
TEST(SetupTool, PasswordAskedOnATerminalIsNotShown)
{
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    QTemporaryDir dir;
    // Runs the tool under script(1) so that its standard input is a terminal; -e makes script exit
    // with the tool's exit code.
    const auto onTerminal = [&](const QString &folder, const QByteArray &typed) {
        const QString command = QStringLiteral("'%1' --folder '%2' --user u --password-stdin")
                                    .arg(QStringLiteral(NURV_SETUP_TOOL), dir.filePath(folder));
        QProcess p;
        p.start(script, {"-qfec", command, "/dev/null"});
        // Typed only once the question stands, as a person would.
        for (const QByteArray &line : typed.split('\n')) {
            if (line.isEmpty())
                continue;
            QByteArray shown;
            while (!shown.contains(':') && p.waitForReadyRead(30000))
                shown += p.readAllStandardOutput();
            p.write(line + '\n');
        }
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        // readAll returns what remains of standard output. The prompts read in the loop are
        // already taken, so the text is what the terminal printed after the last answer.
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAll())};
    };
    const auto [made, shown] = onTerminal(QStringLiteral("a"), "Uçbirim şifresi\nUçbirim şifresi\n");
    // The same password typed twice makes the folder.
    EXPECT_EQ(made, 0) << shown.toStdString();
    // The typed password must not appear in what the terminal showed.
    EXPECT_FALSE(shown.contains(QStringLiteral("Uçbirim şifresi"))) << shown.toStdString();
    EXPECT_EQ(PasswordHash::verify(QStringLiteral("Uçbirim şifresi"),
                                   scalar(DatabaseFiles::catalogueFile(dir.filePath("a")), QStringLiteral("select SIFRE from KULLANICI")).toString()),
              PasswordHash::Match::Yes);

    const auto [refused, told] = onTerminal(QStringLiteral("b"), "birinci\nikinci\n");
    // Two different answers give exit 1 and the message, and the folder b is not made.
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(told.contains(QStringLiteral("Hata: Yazılan iki şifre aynı değil."))) << told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("b")));
}

TEST(SetupTool, FailingLastStepRemovesWhatTheRunMade)
{
    // Nothing can make a folder under /proc, not even root: the settings file, written
    // last, fails after the databases have been made.
    if (!QFileInfo(QStringLiteral("/proc/self")).exists())
        GTEST_SKIP() << "no /proc";
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("veri"));
    fillWithOwnFiles(folder);
    const QStringList before = snapshot(dir.path());
    // The databases can be made in veri, but the settings file's folder under /proc cannot, so the
    // run fails at its last step.
    const ToolRun run = setupTool({QStringLiteral("--folder"), folder, QStringLiteral("--user"), QStringLiteral("u"),
                                   QStringLiteral("--password-stdin"), QStringLiteral("--ini"),
                                   QStringLiteral("/proc/nurv-harcama/Db_Ayar.ini")},
                                  "p\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Hata: Ayar dosyasının klasörü oluşturulamadı"))) << run.err.toStdString();
    // Comparing the whole temporary folder shows that the databases made before the failure were
    // removed, while the notes and Bos_Data were kept.
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(SetupTool, BadArgumentsSayWhatIsWrongInTurkishAndMakeNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("yeni"));
    writeFile(dir.filePath(QStringLiteral("belge.txt")), "x");
    struct Case {
        QStringList args;
        QString says;
    };
    // One character over the 30 allowed. Ş takes two bytes in UTF-8, yet the message counts 31, so
    // the limit is in characters.
    const QString longCode(31, u'Ş');
    // 51 dotless ı, one over the 50 allowed.
    const QString longUser(51, u'ı');
    // --demo-rows must lie between 0 and 10,000,000, so -5 and 10000001 fail. An empty or
    // blank-only company code or user name is refused as empty, and leading blanks get their own
    // message. The rest of the cases also end in exit 2: control characters in a name or password,
    // an --ini that is a folder, lacks .ini, sits under a file or is empty, an unknown option, a
    // stray value, and an option without its value.
    const Case cases[] = {
        {{"--demo-rows", "-5"}, "Örnek harcama sayısı 0 ile 10.000.000 arasında olmalı (--demo-rows); verilen: -5"},
        {{"--demo-rows", "abc"}, "Örnek harcama sayısı bir tam sayı olmalı (--demo-rows); verilen: \"abc\""},
        {{"--demo-rows", "10000001"}, "arasında olmalı"},
        {{"--company", ""}, "Firma kodu boş olamaz (--company)."},
        {{"--company", "   "}, "Firma kodu boş olamaz (--company)."},
        {{"--company", " DEMO"}, "Firma kodu boşlukla başlayamaz ya da bitemez"},
        {{"--company", longCode}, "Firma kodu en çok 30 karakter olabilir; verilen 31 karakter (--company)"},
        {{"--user", ""}, "Kullanıcı adı boş olamaz (--user)."},
        {{"--user", " \t "}, "Kullanıcı adı boş olamaz (--user)."},
        {{"--user", "ali\tveli"}, "Kullanıcı adı satır sonu, sekme ya da başka bir denetim karakteri içeremez"},
        {{"--user", longUser}, "Kullanıcı adı en çok 50 karakter olabilir; verilen 51 karakter (--user)"},
        {{"--password", "bir\nşifre"}, "Şifre satır sonu"},
        {{"--ini", dir.path()}, "Ayar dosyası olarak bir klasör verildi (--ini)"},
        {{"--ini", dir.filePath("belge.txt")}, "Ayar dosyasının adı .ini ile bitmeli"},
        {{"--ini", dir.filePath("belge.txt/Db_Ayar.ini")}, "bir dosya, klasör değil (--ini)"},
        {{"--ini", ""}, "Ayar dosyasının yolu boş (--ini)."},
        {{"--kullanici", "x"}, "Bilinmeyen seçenek: --kullanici"},
        {{"fazladan"}, "Beklenmeyen değer: fazladan"},
        {{"--company"}, "--company seçeneğinin değeri verilmedi."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // The folder is always named and never exists beforehand, so each case reaches the check
        // it is about.
        QStringList args{"--folder", folder};
        // Options that the case does not give itself are given well.
        if (!c.args.contains("--user"))
            args << "--user" << "muhasebe";
        args << c.args;
        const ToolRun run = setupTool(args);
        EXPECT_EQ(run.exitCode, 2);
        const QStringList lines = run.err.split(u'\n');
        // The first line of stderr starts with 'Hata: ' and the usage line follows; nothing goes
        // to standard output.
        EXPECT_TRUE(lines.first().startsWith("Hata: ") && run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Kullanım: harcama-setup --folder KLASÖR --user AD")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // No case may make the folder.
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
    // Without --folder, the run ends with exit 2, and the missing folder is the first thing stderr
    // reports.
    const ToolRun noFolder = setupTool({"--user", "u"});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_TRUE(noFolder.err.startsWith("Hata: Veri tabanı klasörü verilmedi (--folder).")) << noFolder.err.toStdString();
}

TEST(SetupTool, HelpIsTurkishAndVersionIsTheProgramsVersion)
{
    const ToolRun help = setupTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *part : {"Kullanım: harcama-setup", "Seçenekler:", "--folder KLASÖR", "--user AD", "--password ŞİFRE",
                             "--password-stdin", "işlem listesinde (ps)", "--company KOD", "--demo-rows SAYI", "--ini DOSYA", "-v, --version", "Sürümü gösterir"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(part))) << part;
    // The English texts that a default command-line parser prints must be absent.
    for (const char *english : {"Usage", "Options", "Displays", "help-all"})
        EXPECT_FALSE(help.out.contains(QString::fromUtf8(english))) << english;

    for (const char *option : {"--version", "-v"}) {
        const ToolRun version = setupTool({option});
        EXPECT_EQ(version.exitCode, 0);
        // Both spellings print exactly one line: the tool's name, NURV_VERSION and the fixed text
        // in parentheses.
        EXPECT_EQ(version.out, QStringLiteral("harcama-setup %1 (Nurv Harcama)\n").arg(NURV_VERSION));
    }
}

TEST(Setup, NameLimitsAreTheCataloguesAndHoldTurkishLetters)
{
    QTemporaryDir dir;
    SetupOptions o = quickOptions(dir.filePath("veri"));
    // The names are exactly at the limit and made of Turkish letters that take two bytes each in
    // UTF-8.
    o.company = QString(SetupLimits::CompanyCodeLength, u'Ğ');
    o.user = QString(SetupLimits::UserNameLength, u'ş');
    setUpDatabaseFolder(o);
    const QString catalogue = DatabaseFiles::catalogueFile(o.folder);
    const auto columnLength = [&](const char *table, const char *column) {
        // RDB$CHARACTER_LENGTH is the column's length in characters, read from Firebird's system
        // tables for the named table and column.
        return scalar(catalogue, QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r join RDB$FIELDS f"
                                                " on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
                                                " where r.RDB$RELATION_NAME = '%1' and r.RDB$FIELD_NAME = '%2'")
                                     .arg(table, column))
            .toInt();
    };
    // The catalogue columns are exactly as long as SetupLimits allows, so a name at the limit fits
    // and the stored names come back whole.
    EXPECT_EQ(columnLength("FIRMA_TANIM", "FIRMA_KODU"), SetupLimits::CompanyCodeLength);
    EXPECT_EQ(columnLength("KULLANICI", "KULLANICI_ADI"), SetupLimits::UserNameLength);
    EXPECT_EQ(scalar(catalogue, "select FIRMA_KODU from FIRMA_TANIM").toString(), o.company);
    EXPECT_EQ(scalar(catalogue, "select KULLANICI_ADI from KULLANICI").toString(), o.user);
}

TEST(SetupTool, DemoProgressIsOneLineIntoAFileAndAnUpdatingLineOnATerminal)
{
    QTemporaryDir dir;
    const ToolRun piped = setupTool({"--folder", dir.filePath("a"), "--user", "u", "--password-stdin", "--demo-rows", "10000"}, "p\n");
    // --demo-rows 10000 writes 12,500 records: 10,000 expenses and a quarter as many collections,
    // the total shown with Turkish digit grouping as 12.500.
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // One line of progress and the advice to name the folder in Db_Ayar.ini.
    EXPECT_TRUE(piped.err.startsWith(QStringLiteral("Örnek kayıtlar yazılıyor: 12.500 kayıt\nNot: "))) << piped.err.toStdString();
    // Two line ends, for the progress line and the note, and no --password warning.
    EXPECT_EQ(piped.err.count(u'\n'), 2) << "no warning: the password came from standard input";
    // No \r on a pipe; \r is used only to rewrite the line on a terminal.
    EXPECT_FALSE(piped.err.contains(u'\r'));

    // A terminal of its own through script(1).
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    const QString command = QStringLiteral("'%1' --folder '%2' --user u --password p --demo-rows 10000")
                                .arg(QStringLiteral(NURV_SETUP_TOOL), dir.filePath("b"));
    QProcess p;
    p.start(script, {"-qfec", command, "/dev/null"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString terminal = QString::fromUtf8(p.readAllStandardOutput());
    // The percentage is cut, not rounded: 4,096 of 12,500 is 32.768 %, shown as %32.
    EXPECT_TRUE(terminal.contains(QStringLiteral("\rÖrnek kayıtlar yazılıyor: %32 (4.096 / 12.500)"))) << terminal.toStdString();
    // The last update shows 100 % and ends the line.
    EXPECT_TRUE(terminal.contains(QStringLiteral("\rÖrnek kayıtlar yazılıyor: %100 (12.500 / 12.500)\r\n"))) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains(QStringLiteral("Veri tabanı klasörü hazır")));
}

TEST(SetupTool, InterruptRemovesWhatTheRunMade)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("veri"));
    fillWithOwnFiles(folder);
    const QStringList before = snapshot(dir.path());
    QProcess p;
    // A million demo rows keep the run in its demo writing long enough to interrupt it.
    p.start(QStringLiteral(NURV_SETUP_TOOL), {"--folder", folder, "--user", "u", "--password-stdin", "--demo-rows", "1000000"});
    p.write("p\n");
    p.closeWriteChannel();
    // Interrupted while the demo ledger is being written.
    p.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(p.waitForReadyRead(60000));
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    // Unlike the SIGKILL used further on, SIGINT lets the tool react: it removes what it made and
    // exits with 1.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // The last line of stderr reports the stop and the removal.
    EXPECT_TRUE(err.endsWith(QStringLiteral("Kurulum durduruldu; bu çalıştırmada oluşturulan dosyalar silindi.\n"))) << err.toStdString();
    EXPECT_EQ(snapshot(dir.path()), before);
}

// --backup and --restore: the company's backup into the folder's "Yedek", pruned to the
// [YEDEK] Adet of the settings file given; the restore switches the company to a new
// ledger made from the backup and keeps the old file under another name.
TEST(SetupTool, BackupAndRestoreFromTheCommandLine)
{
    TestDatabase db;
    // One row in TBL_ODEME_ARACI before the backups, so that the backup and the later ledger can
    // be told apart by their counts.
    execute(db.ledgerFile(), "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (1, 'Nakit')");
    QTemporaryDir settings;
    const QString ini = settings.filePath(QStringLiteral("Db_Ayar.ini"));
    // A settings file that names the folder and keeps a single backup ([YEDEK] Adet=1).
    writeFile(ini, QStringLiteral("[DB_YOL]\nVeri Tabani Yol=%1\n[YEDEK]\nAdet=1\n").arg(db.folder()).toUtf8());

    // The first backup names the folder directly.
    const ToolRun first = setupTool({"--backup", "--folder", db.folder()});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith("Yedek alındı: ")) << first.out.toStdString();
    const QStringList backups = backupFiles(db.folder(), QStringLiteral("DEMO"));
    ASSERT_EQ(backups.size(), 1);
    // The second backup goes through the settings file, which keeps one: the first backup is
    // removed and named in the output.
    const ToolRun pruned = setupTool({"--backup", "--ini", ini});
    ASSERT_EQ(pruned.exitCode, 0) << pruned.err.toStdString();
    EXPECT_TRUE(pruned.out.contains(QStringLiteral("Eski yedek silindi: ") + QDir::toNativeSeparators(backups[0])))
        << pruned.out.toStdString();
    const QStringList kept = backupFiles(db.folder(), QStringLiteral("DEMO"));
    ASSERT_EQ(kept.size(), 1);

    // A second row: the ledger now holds 2 where the kept backup holds 1.
    execute(db.ledgerFile(), "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (2, 'Sonradan')");
    {
        // The program (here: this process's engine) has the ledger open: the tool neither
        // backs it up nor switches away from it, and leaves no file behind.
        Connection program(QStringLiteral("program"));
        program.setDatabaseName(db.ledgerFile());
        program.connect();
        // With the ledger attached in this process, both a backup and a restore are refused with
        // exit 1.
        for (const QStringList &args : {QStringList{"--backup", "--folder", db.folder()}, QStringList{"--restore", kept[0], "--folder", db.folder()}}) {
            const ToolRun busy = setupTool(args);
            EXPECT_EQ(busy.exitCode, 1) << args.first().toStdString();
            EXPECT_TRUE(busy.err.contains("başka bir programda")) << busy.err.toStdString();
        }
        EXPECT_EQ(backupFiles(db.folder(), QStringLiteral("DEMO")), kept);
        // Two .FDB files, the catalogue and the ledger, so the refused restore left no ledger of
        // its own.
        EXPECT_EQ(QDir(db.folder()).entryList({"*.FDB"}, QDir::Files).size(), 2);
        program.disconnect();
    }
    // A company code the catalogue lacks gives exit 1.
    const ToolRun unknown = setupTool({"--restore", kept[0], "--folder", db.folder(), "--company", "YOK"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.startsWith("Hata: Firma bulunamadı: YOK")) << unknown.err.toStdString();

    const QString oldLedger = db.ledgerFile();
    // The restore reports the backup's company and time and the counts of definition-list records:
    // 1 in the backup against 2 now.
    const ToolRun restore = setupTool({"--restore", kept[0], "--folder", db.folder()});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.startsWith(QStringLiteral("Yedeğin firması: DEMO, alındığı an: "))) << restore.out.toStdString();
    EXPECT_TRUE(restore.out.contains(QStringLiteral("Tanım listelerindeki kayıtlar: yedekte 1, şimdiki veri tabanında 2\n")))
        << restore.out.toStdString();
    EXPECT_TRUE(restore.out.contains("Eski veri tabanı dosyası saklandı: ")) << restore.out.toStdString();
    // The company now points at a new ledger name made from the backup, which holds only the row
    // with ID 1.
    const QString restored = scalar(db.catalogueFile(), "select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'DEMO'").toString();
    ASSERT_NE(restored, db.ledgerName());
    const QString restoredFile = DatabaseFiles::ledgerFile(db.folder(), restored);
    EXPECT_EQ(scalar(restoredFile, "select count(*) from TBL_ODEME_ARACI").toInt(), 1);
    EXPECT_EQ(scalar(restoredFile, "select count(*) from TBL_ODEME_ARACI where ID = 1").toInt(), 1);
    // The old ledger's file is gone under its own name and kept as the one file named
    // <ledger>_eski_*, which still holds both rows.
    EXPECT_FALSE(QFileInfo::exists(oldLedger));
    const QStringList old = QDir(db.folder()).entryList({db.ledgerName() + QStringLiteral("_eski_*")}, QDir::Files);
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(scalar(QDir(db.folder()).filePath(old[0]), "select count(*) from TBL_ODEME_ARACI").toInt(), 2);

    // --backup with neither --folder nor --ini, with --restore, or with --user is a command-line
    // error: exit 2.
    for (const QStringList &args : {QStringList{"--backup"}, QStringList{"--backup", "--restore", kept[0], "--folder", db.folder()},
                                    QStringList{"--backup", "--folder", db.folder(), "--user", "u"}}) {
        const ToolRun wrong = setupTool(args);
        EXPECT_EQ(wrong.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(wrong.err.startsWith("Hata: ")) << wrong.err.toStdString();
    }
}

// A backup cut off at any point is refused by --restore: exit code 1, a Turkish message
// naming the cause, the company left on its ledger and no file of the restore left behind.
TEST(SetupTool, RestoreRefusesACutOffBackupAndLeavesEverythingAsItWas)
{
    TestDatabase db;
    {
        Connection ledger(QStringLiteral("doldur"));
        ledger.setDatabaseName(db.ledgerFile());
        ledger.connect();
        // 3000 demo rows fill the ledger before the backup. The cuts below go from 100 bytes into
        // the backup up to a kilobyte before its end.
        fillDemoLedger(ledger, 3000, QDate(2026, 12, 13));
        ledger.disconnect();
    }
    const ToolRun made = setupTool({"--backup", "--folder", db.folder()});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString backup = backupFiles(db.folder(), QStringLiteral("DEMO")).constFirst();
    const qint64 size = QFileInfo(backup).size();
    QTemporaryDir cuts;
    // Names of the folder's files: a refused restore must neither add one nor remove one.
    const QStringList before = fileNames(db.folder());
    struct Cut {
        const char *where;
        qint64 bytes;
    };
    // Cuts at 100 bytes, at 20,000 bytes, at half the size and at 1024 bytes short of the end.
    // Each cut overwrites the same file, which lies outside the database folder.
    for (const Cut cut : {Cut{"in the header", 100}, Cut{"among the definitions", 20000}, Cut{"half-way", size / 2},
                          Cut{"a kilobyte before the end", size - 1024}}) {
        SCOPED_TRACE(cut.where);
        const QString file = cuts.filePath(QStringLiteral("kesik.fbk"));
        copyCut(backup, file, cut.bytes);
        const ToolRun run = setupTool({"--restore", file, "--folder", db.folder()});
        EXPECT_EQ(run.exitCode, 1);
        // stderr starts with 'Hata: ' and the restore's failure with the file's path, followed by
        // a second line saying that the backup is incomplete or damaged.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Hata: Yedek geri yüklenemedi: ") + file + QStringLiteral("\nYedek dosyası eksik ya da bozuk")))
            << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("geri yüklendi"))) << run.out.toStdString();
        // The company still points at its own ledger.
        EXPECT_EQ(scalar(db.catalogueFile(), "select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'DEMO'").toString(), db.ledgerName());
        EXPECT_EQ(fileNames(db.folder()), before);
    }
    // After all four refusals, the ledger still holds its 3000 rows.
    EXPECT_EQ(scalar(db.ledgerFile(), "select count(*) from TBL_HARCAMA").toInt(), 3000);
}

// A backup that says it is another company's is restored only when --other-company says
// that is meant; refused, it names both companies and what each holds, and leaves
// everything as it was.
TEST(SetupTool, RestoreOfAnotherCompanysBackupNeedsToBeMeant)
{
    TestDatabase db;
    // Row 1 is written before the backup.
    execute(db.ledgerFile(), "insert into TBL_HARCAMA (ID, TARIH, HARCAMA, PARA_BIRIMI) values (1, '01.12.2026', 10, 'TL')");
    // The backup is made in-process with the company code BASKA and a fixed time, so it carries
    // another company's code and a time that the refusal can print exactly.
    const QString backup = LedgerStore::forFolder(DatabaseSettings{db.folder(), QStringLiteral("SYSDBA"), {}, false})
                               ->backUp(QStringLiteral("BASKA"), db.ledgerName(), QDateTime(QDate(2026, 12, 13), QTime(9, 15)));
    // Row 2 is written after the backup, so the backup holds 1 expense and the ledger 2; these are
    // the counts the refusal prints.
    execute(db.ledgerFile(), "insert into TBL_HARCAMA (ID, TARIH, HARCAMA, PARA_BIRIMI) values (2, '02.12.2026', 10, 'TL')");
    const QStringList before = fileNames(db.folder());

    const ToolRun refused = setupTool({"--restore", backup, "--folder", db.folder()});
    EXPECT_EQ(refused.exitCode, 1);
    // The refusal names both companies, the backup's time as dd.MM.yyyy HH:mm:ss, and each side's
    // expense count.
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Hata: Bu yedek DEMO firmasının değil, BASKA firmasının yedeği; geri yüklenmedi.\n"
                                                      "Yedeğin firması: BASKA, alındığı an: 13.12.2026 09:15:00\n"
                                                      "Harcama kayıtları: yedekte 1, şimdiki veri tabanında 2\n")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--other-company"))) << refused.err.toStdString();
    EXPECT_EQ(fileNames(db.folder()), before);
    EXPECT_EQ(scalar(db.catalogueFile(), "select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'DEMO'").toString(), db.ledgerName());

    // With --other-company, the same backup is restored into DEMO, and the company gets a new
    // ledger holding the backup's one row.
    const ToolRun meant = setupTool({"--restore", backup, "--other-company", "--folder", db.folder()});
    ASSERT_EQ(meant.exitCode, 0) << meant.err.toStdString();
    EXPECT_TRUE(meant.out.startsWith(QStringLiteral("Yedeğin firması: BASKA"))) << meant.out.toStdString();
    const QString restored = scalar(db.catalogueFile(), "select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'DEMO'").toString();
    EXPECT_NE(restored, db.ledgerName());
    EXPECT_EQ(scalar(DatabaseFiles::ledgerFile(db.folder(), restored), "select count(*) from TBL_HARCAMA").toInt(), 1);

    // --other-company belongs to --restore only, so using it with --backup gives exit 2.
    const ToolRun misplaced = setupTool({"--backup", "--other-company", "--folder", db.folder()});
    EXPECT_EQ(misplaced.exitCode, 2);
    EXPECT_TRUE(misplaced.err.startsWith(QStringLiteral("Hata: --other-company yalnızca --restore ile kullanılır."))) << misplaced.err.toStdString();
}

namespace {

// Starts the tool and kills it (SIGKILL: nothing of its own runs) as soon as a file of that
// pattern appears in the folder; returns the file, empty when the run ended first.
QString killWhenItWrites(const QStringList &args, const QString &folder, const QString &pattern)
{
    QProcess p;
    p.start(QStringLiteral(NURV_SETUP_TOOL), args);
    // The result is also empty when the tool cannot start.
    if (!p.waitForStarted())
        return {};
    QString seen;
    // Polls the folder about every 2 ms while the tool runs. At the first file matching pattern,
    // the tool is killed and that file's path is returned; a run that ends before any match
    // returns empty.
    while (seen.isEmpty() && p.state() == QProcess::Running) {
        const QStringList found = QDir(folder).entryList({pattern}, QDir::Files);
        if (!found.isEmpty()) {
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            seen = QDir(folder).filePath(found.first());
        }
        p.waitForFinished(2);
    }
    // Waits for the killed process to be gone before the caller looks at the folder.
    p.waitForFinished(60000);
    return seen;
}

void setWritten(const QString &file, const QDateTime &at)
{
    // The file is opened because setFileTime works on an open file; its contents are not touched.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
}

} // namespace

// --backup and --restore killed half-way leave a backup being written and a restored
// ledger of tens of megabytes; the next run removes them first and says so, and leaves
// alone what another program has written since it began and files of other names.
TEST(SetupTool, TheNextRunRemovesWhatAKilledRunLeft)
{
    TestDatabase db;
    {
        Connection ledger(QStringLiteral("doldur"));
        ledger.setDatabaseName(db.ledgerFile());
        ledger.connect();
        // 20000 demo rows make the backup and the restore last long enough to be killed while they
        // write.
        fillDemoLedger(ledger, 20000, QDate(2026, 12, 13));
        ledger.disconnect();
    }
    const ToolRun made = setupTool({"--backup", "--folder", db.folder()});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString backup = backupFiles(db.folder(), QStringLiteral("DEMO")).constFirst();
    // The backups' folder, where the killed backup leaves its .fbk.yaziliyor file.
    const QString yedek = LedgerBackup::folder(db.folder());

    // The backup is killed once its file appears. SIGKILL lets none of the tool's own removal run,
    // so the file stays.
    const QString partBackup = killWhenItWrites({"--backup", "--folder", db.folder()}, yedek, QStringLiteral("*.fbk.yaziliyor"));
    ASSERT_FALSE(partBackup.isEmpty()) << "the backup ended before it could be killed";
    ASSERT_TRUE(QFileInfo::exists(partBackup));
    // The restore's run removes the backup the killed run left before it begins.
    const QString restoredLedger = killWhenItWrites({"--restore", backup, "--folder", db.folder()}, db.folder(),
                                                    QStringLiteral("*_geri_yukleme.FDB"));
    ASSERT_FALSE(restoredLedger.isEmpty()) << "the restore ended before it could be killed";
    // The restore's run had already removed the killed backup's file before it began writing its
    // own ledger.
    EXPECT_FALSE(QFileInfo::exists(partBackup));
    ASSERT_TRUE(QFileInfo::exists(restoredLedger));
    // Killed before switching, the restore leaves the company on its old ledger, with the
    // half-made *_geri_yukleme.FDB file beside it.
    EXPECT_EQ(scalar(db.catalogueFile(), "select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'DEMO'").toString(), db.ledgerName());

    // Another program's backup, written since the next run began; a file of another name.
    const QString othersBackup = QDir(yedek).filePath(QStringLiteral("BASKA_2026-12-13_091500.fbk.yaziliyor"));
    const QString notes = QDir(yedek).filePath(QStringLiteral("notlar.fbk.yaziliyor"));
    writeFile(othersBackup, "yaziliyor");
    // Dated an hour ahead, this file counts as written after the next run began, so that run keeps
    // it although its name has a backup's form.
    setWritten(othersBackup, QDateTime::currentDateTime().addSecs(3600));
    writeFile(notes, "notlar");
    // Old enough to be a leftover, but its name is not a backup's, so it is kept.
    setWritten(notes, QDateTime::currentDateTime().addSecs(-3600));

    const ToolRun next = setupTool({"--backup", "--folder", db.folder()});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(restoredLedger));
    // The removal is reported as the first line of standard output, with the removed file's native
    // path.
    EXPECT_TRUE(next.out.startsWith(QStringLiteral("Yarıda kalmış bir yedeklemeden ya da geri yüklemeden kalan dosya silindi: ")
                                    + QDir::toNativeSeparators(restoredLedger) + u'\n'))
        << next.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(othersBackup));
    EXPECT_TRUE(QFileInfo::exists(notes));
    // Two DEMO backups: the one made at the start and the one this run made. Neither killed run
    // added one.
    EXPECT_EQ(backupFiles(db.folder(), QStringLiteral("DEMO")).size(), 2);
    // Neither killed run touched the ledger, which still holds 20000 rows.
    EXPECT_EQ(scalar(db.ledgerFile(), "select count(*) from TBL_HARCAMA").toInt(), 20000);
}

// --admin: a catalogue without an administrator (an older installation's, brought up to
// date by the same run) gets the named user as its first one, the right written as its
// column keeps it; a catalogue that has one is left alone.
TEST(SetupTool, AdminMakesTheFirstAdministratorOfACatalogueWithoutOne)
{
    TestDatabase db;
    // Turns the folder into an older installation's, with no administrator; the tool's run brings
    // the catalogue up to date itself.
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    const auto administrators = [&] {
        // Lists the users whose YONETICI, trimmed and upper-cased, reads TRUE, 1 or T, joined by
        // commas; the result is empty when there are none.
        return scalar(db.catalogueFile(), "select list(trim(KULLANICI_ADI), ',') from KULLANICI"
                                          " where upper(trim(YONETICI)) in ('TRUE', '1', 'T')")
            .toString();
    };

    // The name in capitals with a dotted İ is refused as unknown, although the upgraded catalogue
    // holds it in lower case, as the check below reads it; the lookup does not take the one for
    // the other.
    const ToolRun unknown = setupTool({"--admin", "ALİ", "--folder", db.folder()});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("Firma kataloğunda \"ALİ\" adında bir kullanıcı yok")) << unknown.err.toStdString();
    // The catalogue was brought up to date before the name was looked up.
    EXPECT_TRUE(PasswordHash::isHash(scalar(db.catalogueFile(), "select SIFRE from KULLANICI where KULLANICI_ADI = 'ali'").toString()));
    // The upgrade ran before the lookup failed, so the old password is now stored as a hash, but
    // no administrator was made.
    EXPECT_EQ(administrators(), "");

    const ToolRun appointed = setupTool({"--admin", OldCatalogue::Ali, "--folder", db.folder()});
    ASSERT_EQ(appointed.exitCode, 0) << appointed.err.toStdString();
    EXPECT_EQ(appointed.out, "ali artık firma kataloğunun yöneticisi.\n");
    EXPECT_EQ(administrators(), "ali");
    // The right is written as 'true', the spelling the column keeps.
    EXPECT_EQ(scalar(db.catalogueFile(), "select YONETICI from KULLANICI where KULLANICI_ADI = 'ali'").toString(), "true");

    const ToolRun again = setupTool({"--admin", OldCatalogue::Ali, "--folder", db.folder()});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // Appointing the same administrator again succeeds with exit 0 and changes nothing.
    EXPECT_EQ(again.out, "ali zaten firma kataloğunun yöneticisi.\n");

    const ToolRun another = setupTool({"--admin", OldCatalogue::Ayse, "--folder", db.folder()});
    EXPECT_EQ(another.exitCode, 1);
    // A second administrator is refused while one exists; the message names the existing one.
    EXPECT_TRUE(another.err.contains("Firma kataloğunun zaten bir yöneticisi var (ali); yönetici atanmadı."))
        << another.err.toStdString();
    EXPECT_EQ(administrators(), "ali");

    // --admin needs --folder or --ini and a non-empty name, and it does not combine with --user,
    // --backup, --server-user or --server-password-stdin; each of these command lines gives exit
    // 2.
    for (const QStringList &args : {QStringList{"--admin", "ali"}, QStringList{"--admin", "", "--folder", db.folder()},
                                    QStringList{"--admin", "ali", "--folder", db.folder(), "--user", "u"},
                                    QStringList{"--admin", "ali", "--folder", db.folder(), "--backup"},
                                    QStringList{"--admin", "ali", "--ini", db.folder() + "/Db_Ayar.ini", "--server-user"},
                                    QStringList{"--admin", "ali", "--folder", db.folder(), "--server-password-stdin"}}) {
        const ToolRun wrong = setupTool(args);
        EXPECT_EQ(wrong.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(wrong.err.startsWith("Hata: ")) << wrong.err.toStdString();
    }
}

// The settings may name a database user of few grants rather than SYSDBA: the run says
// which user takes the role, and the catalogue lets a user make themselves its first
// administrator, as in the user window.
TEST(SetupTool, AdminWorksThroughADatabaseUserWithoutTheMasterKey)
{
    TestDatabase db;
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    {
        // The data module connects to the catalogue once and disconnects, and the grants below are
        // given after that.
        TFrm_DataModule_Firma upgrade;
        upgrade.connectCatalogue(db.folder());
        upgrade.IBDatabase.disconnect();
    }
    // KASA gets select and update on KULLANICI, select on KATALOG_SURUMU, and select, insert and
    // update on YONETICI_KILIDI.
    for (const char *grant : {"grant select, update on KULLANICI to user KASA", "grant select on KATALOG_SURUMU to user KASA",
                              "grant select, insert, update on YONETICI_KILIDI to user KASA"})
        execute(db.catalogueFile(), QString::fromLatin1(grant));
    QTemporaryDir settings;
    const QString ini = settings.filePath(QStringLiteral("Db_Ayar.ini"));
    // The settings name KASA as the database user, with no password line.
    writeFile(ini, QStringLiteral("[DB_YOL]\nVeri Tabani Yol=%1\n[BAGLANTI]\nKullanici=KASA\n").arg(db.folder()).toUtf8());

    // The appointment goes through as KASA, and the chosen user's YONETICI becomes 'true'.
    const ToolRun appointed = setupTool({"--admin", OldCatalogue::Ayse, "--ini", ini});
    ASSERT_EQ(appointed.exitCode, 0) << appointed.err.toStdString();
    EXPECT_EQ(scalar(db.catalogueFile(), "select YONETICI from KULLANICI where KULLANICI_ADI = 'AYŞE'").toString(), "true");
}
