#include "DatabaseSettings.h"
#include "IniFile.h"
#include "SettingsTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(DatabaseSettings, ReadsFolderUserAndPassword)
{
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
    const DatabaseSettings settings = readDatabaseSettings(dir.filePath("Ayarlar/Db_Ayar.ini"));
    EXPECT_EQ(settings.folder, "");
    EXPECT_EQ(settings.user, "SYSDBA");
    EXPECT_FALSE(settings.hasPassword);
}

TEST(DatabaseSettings, WritingTheFolderTouchesNothingElse)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath("yeni/Ayarlar/Db_Ayar.ini");
    writeDatabaseFolder(fresh, QStringLiteral("/srv/Nurv Veri/Şirket"));
    EXPECT_EQ(readBytes(fresh), QStringLiteral("[DB_YOL]\r\nVeri Tabani Yol=/srv/Nurv Veri/Şirket\r\n").toUtf8());

    const QString existing = dir.filePath("Db_Ayar.ini");
    writeBytes(existing, "; kurulum\n[BAGLANTI]\nKullanici=NURV\n[DB_YOL]\nVeri Tabani Yol=/eski\n");
    writeDatabaseFolder(existing, "/yeni");
    EXPECT_EQ(readBytes(existing), "; kurulum\n[BAGLANTI]\nKullanici=NURV\n[DB_YOL]\nVeri Tabani Yol=/yeni\n");
    EXPECT_EQ(readDatabaseSettings(existing).folder, "/yeni");
}

TEST(DatabaseSettings, FilesLieInAyarlarBesideTheExecutable)
{
    const QString executableFolder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    ASSERT_FALSE(executableFolder.isEmpty());
    EXPECT_EQ(settingsFolder(), executableFolder + "/Ayarlar");
    EXPECT_EQ(databaseSettingsPath(), executableFolder + "/Ayarlar/Db_Ayar.ini");
    EXPECT_EQ(rememberedLoginPath(), executableFolder + "/Ayarlar/Acilis.ini");
}

} // namespace
