#include "DatabaseSettings.h"

#include "IniFile.h"

#include <QCoreApplication>

namespace {

const QString kFolderSection = QStringLiteral("DB_YOL");
const QString kFolderKey = QStringLiteral("Veri Tabani Yol");
const QString kConnectionSection = QStringLiteral("BAGLANTI");
const QString kUserKey = QStringLiteral("Kullanici");
const QString kPasswordKey = QStringLiteral("Sifre");

} // namespace

DatabaseSettings readDatabaseSettings(const QString &iniPath)
{
    const IniFile ini(iniPath);
    DatabaseSettings settings;
    settings.folder = ini.value(kFolderSection, kFolderKey);
    settings.user = ini.value(kConnectionSection, kUserKey);
    if (settings.user.isEmpty())
        settings.user = QStringLiteral("SYSDBA");
    // Firebird has no empty passwords, so an empty value means "none given".
    settings.password = ini.value(kConnectionSection, kPasswordKey);
    settings.hasPassword = !settings.password.isEmpty();
    return settings;
}

void writeDatabaseFolder(const QString &iniPath, const QString &folder)
{
    IniFile ini(iniPath);
    ini.setValue(kFolderSection, kFolderKey, folder);
    ini.save();
}

namespace {
QString g_settingsFolder;
}

QString settingsFolder()
{
    if (!g_settingsFolder.isEmpty())
        return g_settingsFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Ayarlar");
}

void setSettingsFolder(const QString &folder)
{
    g_settingsFolder = folder;
}

QString databaseSettingsPath()
{
    return settingsFolder() + QStringLiteral("/Db_Ayar.ini");
}

QString rememberedLoginPath()
{
    return settingsFolder() + QStringLiteral("/Acilis.ini");
}
