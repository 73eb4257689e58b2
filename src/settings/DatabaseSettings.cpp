#include "DatabaseSettings.h"

#include "AppError.h"
#include "IniFile.h"
#include "PasswordCodec.h"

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
const QString kEncodedPasswordKey = QStringLiteral("Sifre Kodlu");
const QString kRoleKey = QStringLiteral("Rol");

DatabaseSettings settingsFrom(const IniFile &ini)
{
    DatabaseSettings settings;
    settings.folder = ini.value(kFolderSection, kFolderKey);
    settings.user = ini.value(kConnectionSection, kUserKey);
    if (settings.user.isEmpty())
        settings.user = QStringLiteral("SYSDBA");
    // Firebird has no empty passwords, so an empty value means "none given".
    settings.password = ini.value(kConnectionSection, kPasswordKey);
    settings.role = ini.value(kConnectionSection, kRoleKey).trimmed();
    if (settings.password.isEmpty())
        settings.password = decodePassword(ini.value(kConnectionSection, kEncodedPasswordKey));
    // Only the program's own user (named with its role) is ever kept in the keychain; a file
    // naming SYSDBA reads as it always did.
    if (settings.password.isEmpty() && !settings.role.isEmpty()) {
        const Keychain::Reading kept = Keychain::current().read(serverPasswordKey(settings.folder, settings.user));
        if (kept.outcome == Keychain::Outcome::Done)
            settings.password = kept.secret;
    }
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

QString serverPasswordKey(const QString &folder, const QString &user)
{
    return QStringLiteral("sunucu|%1|%2").arg(folder, user);
}

// The password is encoded, not encrypted: whoever reads the file (and this program's
// source) can decode it, as with any key kept beside the program that uses it. The point
// is only that it does not show to a casual look at the file; what protects the server is
// that this user has no more rights than the program's daily work needs.
void writeServerUser(const QString &iniPath, const QString &user, const QString &role, const QString &password)
{
    IniFile ini(iniPath);
    ini.setValue(kConnectionSection, kUserKey, user);
    ini.setValue(kConnectionSection, kRoleKey, role);
    ini.setValue(kConnectionSection, kPasswordKey, QString());
    ini.setValue(kConnectionSection, kEncodedPasswordKey, encodePassword(password));
    ini.save(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void moveServerPasswordToKeychain(const QString &iniPath, Keychain &keychain)
{
    IniFile ini(iniPath);
    const QString encoded = ini.value(kConnectionSection, kEncodedPasswordKey);
    const QString role = ini.value(kConnectionSection, kRoleKey).trimmed();
    if (!ini.exists() || encoded.isEmpty() || role.isEmpty())
        return;
    const QString key = serverPasswordKey(ini.value(kFolderSection, kFolderKey), ini.value(kConnectionSection, kUserKey));
    if (keychain.write(key, decodePassword(encoded)) != Keychain::Outcome::Done)
        return;
    ini.setValue(kConnectionSection, kEncodedPasswordKey, QString());
    try {
        ini.save(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const AppError &) {
        // The file still holds the password; the keychain's copy is the same.
    }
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
