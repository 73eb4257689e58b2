/*
 * Checks the database settings read from their INI file: folder, user and password with their
 * defaults, the error the required reading raises for each reason a folder is missing, a folder
 * write that leaves every other byte alone, and where the settings files lie. Each test works in
 * its own temporary folder. The last test redirects XDG_CONFIG_HOME and puts it back before asking
 * for the program's own paths.
 */
#include "AppError.h"
#include "DatabaseSettings.h"
#include "IniFile.h"
#include "SettingsTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

TEST(DatabaseSettings, ReadsFolderUserAndPassword)
{
    // Each case is a whole file's bytes and the settings it must give. The user falls back to
    // SYSDBA when its key is missing or empty. hasPassword is true only where the file gives a
    // non-empty password, as the "no folder" case shows with Sifre=x and no folder at all.
    const struct
    {
        const char *name;
        QByteArray file;
        DatabaseSettings expected;
    } cases[] = {
        {"everything given",
         "[DB_YOL]\r\nVeri Tabani Yol=C:\\Nurv\\Veri\r\n[BAGLANTI]\r\nKullanici=NURV\r\nSifre=gizli\r\n",
         {"C:\\Nurv\\Veri", "NURV", "gizli", true}},
        {"server folder, no connection section", "[DB_YOL]\nVeri Tabani Yol=localhost/3050:/srv/nurv\n",
         {"localhost/3050:/srv/nurv", "SYSDBA", "", false}},
        {"empty user and password", "[DB_YOL]\nVeri Tabani Yol=/veri\n[BAGLANTI]\nKullanici=\nSifre=\n",
         {"/veri", "SYSDBA", "", false}},
        {"other letter case", "[db_yol]\nveri tabani yol=/veri\n[Baglanti]\nKULLANICI=nurv\nSIFRE=x\n",
         {"/veri", "nurv", "x", true}},
        {"no folder", "[BAGLANTI]\nSifre=x\n", {"", "SYSDBA", "x", true}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Db_Ayar.ini");
    // The same path is rewritten for each case, so no case sees another's file.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.file);
        const DatabaseSettings settings = readDatabaseSettings(path);
        EXPECT_EQ(settings.folder, c.expected.folder);
        EXPECT_EQ(settings.user, c.expected.user);
        EXPECT_EQ(settings.password, c.expected.password);
        EXPECT_EQ(settings.hasPassword, c.expected.hasPassword);
    }
}

TEST(DatabaseSettings, MissingFileReadsAsNoFolder)
{
    QTemporaryDir dir;
    // Even the file's folder Ayarlar does not exist, and this still reads as the defaults with no
    // error.
    const DatabaseSettings settings = readDatabaseSettings(dir.filePath("Ayarlar/Db_Ayar.ini"));
    EXPECT_EQ(settings.folder, "");
    EXPECT_EQ(settings.user, "SYSDBA");
    EXPECT_FALSE(settings.hasPassword);
}

// The login cannot go on without a folder: each reason is an error naming the file.
TEST(DatabaseSettings, RequiredReadingSaysWhyThereIsNoFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Db_Ayar.ini");
    const struct
    {
        const char *name;
        // The arrange steps build on each other and run in the listed order: the folder made for
        // the second case must be removed by the third before it can write a file in the same
        // place.
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"missing file", [] {}, "Ayar dosyası bulunamadı: " + path},
        {"a folder where the file should be", [&] { QDir().mkdir(path); }, "Ayar dosyası okunamadı: " + path},
        {"no section", [&] { QDir().rmdir(path); writeBytes(path, "[BAGLANTI]\nKullanici=NURV\n"); },
         "Ayar dosyasında veri tabanı klasörü belirtilmemiş: " + path},
        {"blank folder", [&] { writeBytes(path, "[DB_YOL]\nVeri Tabani Yol=   \n"); },
         "Ayar dosyasında veri tabanı klasörü belirtilmemiş: " + path},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        try {
            readRequiredDatabaseSettings(path);
            ADD_FAILURE() << "read without a folder";
        } catch (const AppError &e) {
            // Only the start is compared, so the message may carry more text after the path.
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
    }
    // With a folder present, the same call returns the settings instead of throwing, with the user
    // taken from the file.
    writeBytes(path, "[DB_YOL]\nVeri Tabani Yol=/veri\n[BAGLANTI]\nKullanici=NURV\n");
    const DatabaseSettings settings = readRequiredDatabaseSettings(path);
    EXPECT_EQ(settings.folder, "/veri");
    EXPECT_EQ(settings.user, "NURV");
}

TEST(DatabaseSettings, WritingTheFolderTouchesNothingElse)
{
    QTemporaryDir dir;
    // Neither yeni nor Ayarlar exists yet, so writing has to make both, and a new file comes out
    // as UTF-8 with CRLF.
    const QString fresh = dir.filePath("yeni/Ayarlar/Db_Ayar.ini");
    writeDatabaseFolder(fresh, QStringLiteral("/srv/Nurv Veri/Şirket"));
    EXPECT_EQ(readBytes(fresh), QStringLiteral("[DB_YOL]\r\nVeri Tabani Yol=/srv/Nurv Veri/Şirket\r\n").toUtf8());

    const QString existing = dir.filePath("Db_Ayar.ini");
    // The comment, the other section and the LF line ends must come back unchanged, and only the
    // folder's value is replaced.
    writeBytes(existing, "; kurulum\n[BAGLANTI]\nKullanici=NURV\n[DB_YOL]\nVeri Tabani Yol=/eski\n");
    writeDatabaseFolder(existing, "/yeni");
    EXPECT_EQ(readBytes(existing), "; kurulum\n[BAGLANTI]\nKullanici=NURV\n[DB_YOL]\nVeri Tabani Yol=/yeni\n");
    EXPECT_EQ(readDatabaseSettings(existing).folder, "/yeni");
}

TEST(DatabaseSettings, FilesLieBesideTheProgramOrInTheUsersConfigurationFolder)
{
    QTemporaryDir home;
    const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    // Pointing the configuration home into a temporary folder keeps the test away from the real
    // user's settings.
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());

    // Installed: nothing beside the program, each user has their own folder.
    QTemporaryDir installed;
    EXPECT_EQ(settingsFolderFor(installed.path()), home.filePath(".config/NurvHarcama/Ayarlar"));

    // Built or unpacked: the folder beside the program wins.
    QTemporaryDir built;
    ASSERT_TRUE(QDir(built.path()).mkdir("Ayarlar"));
    EXPECT_EQ(settingsFolderFor(built.path()), built.filePath("Ayarlar"));

    // A variable that was not set is unset again rather than set to empty, so later tests see the
    // environment as it was.
    if (savedConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfigHome);

    // The program's own files follow the folder it chose.
    const QString executableFolder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    // settingsFolder() and the two paths built on it must agree with settingsFolderFor on the real
    // executable folder, checked after the environment is restored.
    EXPECT_EQ(settingsFolder(), settingsFolderFor(executableFolder));
    EXPECT_EQ(databaseSettingsPath(), settingsFolder() + "/Db_Ayar.ini");
    EXPECT_EQ(rememberedLoginPath(), settingsFolder() + "/Acilis.ini");
}

} // namespace
