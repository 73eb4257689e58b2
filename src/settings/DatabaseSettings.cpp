#include "DatabaseSettings.h"

#include "AppError.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kFolderSection = QStringLiteral("DB_YOL");
const QString kFolderKey = QStringLiteral("Veri Tabani Yol");
const QString kConnectionSection = QStringLiteral("BAGLANTI");
const QString kUserKey = QStringLiteral("Kullanici");
const QString kPasswordKey = QStringLiteral("Sifre");

DatabaseSettings settingsFrom(const IniFile &ini)
{
    DatabaseSettings settings;
    settings.folder = ini.value(kFolderSection, kFolderKey);
    settings.user = ini.value(kConnectionSection, kUserKey);
    if (settings.user.isEmpty())
        settings.user = QStringLiteral("SYSDBA");
    // Firebird has no empty passwords, so an empty value means "none given".
    settings.password = ini.value(kConnectionSection, kPasswordKey);
    settings.hasPassword = !settings.password.isEmpty();
    bool ok = false;
    const int kept = ini.value(QStringLiteral("YEDEK"), QStringLiteral("Adet")).trimmed().toInt(&ok);
    if (ok && kept > 0)
        settings.backupsKept = kept;
    return settings;
}

} // namespace

DatabaseSettings readDatabaseSettings(const QString &iniPath)
{
    return settingsFrom(IniFile(iniPath));
}

DatabaseSettings readRequiredDatabaseSettings(const QString &iniPath)
{
    const IniFile ini(iniPath);
    const QString path = QDir::toNativeSeparators(QFileInfo(iniPath).absoluteFilePath());
    const QString where = QStringLiteral("Veri tabanı klasörü bu dosyanın [%1] bölümünde \"%2=<klasör>\" satırıyla belirtilir.")
                              .arg(kFolderSection, kFolderKey);
    if (!ini.exists())
        throw AppError(QStringLiteral("Ayar dosyası bulunamadı: %1\n%2").arg(path, where));
    if (!ini.readError().isEmpty())
        throw AppError(QStringLiteral("Ayar dosyası okunamadı: %1").arg(path), ini.readError());
    const DatabaseSettings settings = settingsFrom(ini);
    if (settings.folder.isEmpty())
        throw AppError(QStringLiteral("Ayar dosyasında veri tabanı klasörü belirtilmemiş: %1\n%2").arg(path, where));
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

QString settingsFolderFor(const QString &programFolder)
{
    // A copy run where it was built or unpacked keeps its settings beside itself. An
    // installed program cannot write beside itself (and must not: one installation
    // serves every user), so without that folder each user has their own.
    const QString beside = programFolder + QStringLiteral("/Ayarlar");
    if (QFileInfo(beside).isDir())
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/NurvHarcama/Ayarlar");
}

QString settingsFolder()
{
    if (!g_settingsFolder.isEmpty())
        return g_settingsFolder;
    return settingsFolderFor(QCoreApplication::applicationDirPath());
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
