// harcama-setup --server-user: refusals without a server, and against the test server the
// conversion of a Db_Ayar.ini that names SYSDBA into one that names the program's own user,
// the administrator's password read from standard input and written nowhere.

#include "Connection.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "IniFile.h"
#include "ProgramRole.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exit code and both streams of one setup-tool run, decoded as UTF-8.
struct ToolResult
{
    int exitCode;
    QString out;
    QString err;
};

// Waits for the start before writing, writes the input whole and closes the channel; an empty
// input makes the tool read the end of its input at once. Five minutes are allowed for runs that
// work against the server.
ToolResult tool(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(NURV_SETUP_TOOL), args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Returns an empty string when the file cannot be opened.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ServerUserTool, RefusesWhatIsNoServerFolder)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Db_Ayar.ini");
    // Each case is refused: a local folder given to --server-user gives exit 1, and command lines
    // that lack or combine options give exit 2. Every case receives a password line, so none is
    // refused for want of input, and none may create the settings file.
    const struct
    {
        const char *name;
        QStringList args;
        int exitCode;
        QString says;
    } cases[] = {
        {"local folder", {"--server-user", "--folder", dir.path(), "--ini", ini, "--server-password-stdin"}, 1,
         QStringLiteral("sunucusundaki klasör içindir")},
        {"no settings file", {"--server-user", "--folder", "sunucu:/veri"}, 2, QStringLiteral("(--ini)")},
        {"with a first user", {"--server-user", "--ini", ini, "--user", "u"}, 2, QStringLiteral("--user seçeneği --server-user ile")},
        {"password from standard input alone", {"--folder", dir.path(), "--user", "u", "--server-password-stdin"}, 2,
         QStringLiteral("--server-password-stdin yalnızca")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult run = tool(c.args, "parola\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(ini));
    }
}

// A folder whose workstations connected as SYSDBA: after the command the file names the
// program's user, SYSDBA's password is gone from it, and the backups still work, asking
// for the administrator's password when they come to need it.
TEST(ServerUserTool, ConvertsASettingsFileThatNamesSysdba)
{
    // Runs only against a server named by NURV_TEST_SERVER; its SYSDBA password comes from
    // NURV_TEST_SERVER_PASSWORD.
    const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
    const QString administratorPassword = qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD");
    TestDatabase db;
    // The backups' folder is made while the folder is still written locally, since a server that
    // serves the folder later cannot make it.
    QDir(db.folder()).mkdir(QStringLiteral("Yedek"));
    openFolderToServer(db.folder());
    // The host:path form in which the settings name a folder on a server; the setup tests show
    // that this form is refused for making a folder.
    const QString folder = host + u':' + db.folder();
    QTemporaryDir settingsDir;
    const QString ini = settingsDir.filePath("Db_Ayar.ini");
    // The settings before conversion: the folder on the server, SYSDBA as the user, and the
    // administrator's password written in the file.
    IniFile before(ini);
    before.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"), folder);
    before.setValue(QStringLiteral("BAGLANTI"), QStringLiteral("Kullanici"), QStringLiteral("SYSDBA"));
    before.setValue(QStringLiteral("BAGLANTI"), QStringLiteral("Sifre"), administratorPassword);
    before.save();
    // A random suffix below 10^9 keeps runs on the same server from meeting each other's user. The
    // name is NURV_ARAC_ followed by at most nine digits.
    const QString user = QStringLiteral("NURV_ARAC_%1").arg(QRandomGenerator::system()->generate() % 1000000000u);

    const ToolResult converted = tool({"--server-user", "--ini", ini, "--server-user-name", user, "--server-password-stdin"},
                               administratorPassword.toUtf8() + '\n');
    // Connects to the catalogue as SYSDBA with the password from the environment and drops the
    // user the conversion made. It is called at the end, after the backups.
    const auto dropUser = [&] {
        Connection admin(QStringLiteral("admin"));
        admin.useSettings(DatabaseSettings{folder, QStringLiteral("SYSDBA"), administratorPassword, true});
        admin.setDatabaseName(DatabaseFiles::catalogueFile(folder));
        admin.connect();
        ProgramRole::dropUser(admin, user);
        admin.disconnect();
    };
    EXPECT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    // Everything below reads the converted file, so a failed conversion ends the test here.
    if (converted.exitCode != 0)
        return;
    EXPECT_TRUE(converted.out.contains(user)) << converted.out.toStdString();
    // The password reaches the tool only on standard input; it must not show in the tool's output
    // or in the rewritten file.
    EXPECT_FALSE(converted.out.contains(administratorPassword));
    EXPECT_FALSE(fileText(ini).contains(administratorPassword));
    const DatabaseSettings settings = readDatabaseSettings(ini);
    EXPECT_EQ(settings.user, user);
    EXPECT_EQ(settings.role, ProgramRole::Role);
    EXPECT_EQ(settings.folder, folder);
    // A connection made with the converted settings has the program's role as its current role, so
    // the role written in the file is taken up on connecting.
    EXPECT_EQ(scalar(settings, DatabaseFiles::catalogueFile(folder), QStringLiteral("select current_role from RDB$DATABASE"))
                  .toString()
                  .trimmed(),
              ProgramRole::Role);

    // A backup with the converted file asks for the administrator's password: without it
    // nothing is backed up, with it the backup is made.
    const ToolResult unanswered = tool({"--backup", "--ini", ini, "--server-password-stdin"});
    // With --server-password-stdin and nothing on standard input, the converted settings cannot
    // back up: exit 1, with the message asking for SYSDBA's password.
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_TRUE(unanswered.err.contains(QStringLiteral("sunucu yöneticisinin (SYSDBA) şifresi gerekir"))) << unanswered.err.toStdString();
    // The same command with the password line makes the backup.
    const ToolResult backedUp = tool({"--backup", "--ini", ini, "--server-password-stdin"}, administratorPassword.toUtf8() + '\n');
    EXPECT_EQ(backedUp.exitCode, 0) << backedUp.err.toStdString();
    EXPECT_TRUE(backedUp.out.contains(QStringLiteral("Yedek alındı"))) << backedUp.out.toStdString();
    // Removes the test's user from the server once both backups are checked.
    dropUser();
}

} // namespace
