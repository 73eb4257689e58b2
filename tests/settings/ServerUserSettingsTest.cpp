// The program's own server user in Db_Ayar.ini: its role, its password encoded in the file
// harcama-setup writes, moved into the keychain where there is one; a file that names SYSDBA
// reads as it always did.

#include "DatabaseSettings.h"
#include "FakeKeychain.h"
#include "IniFile.h"
#include "PasswordCodec.h"
#include "SettingsTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString Folder = QStringLiteral("sunucu:/srv/nurv");
const QString Password = QStringLiteral("Uzun7rastgeleSifreOtuzIkiKarakter");

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ServerUserSettings, WrittenUserReadsBackWithoutThePasswordInTheClear)
{
    FakeKeychain keychain;
    QTemporaryDir dir;
    const QString path = dir.filePath("Db_Ayar.ini");
    // A file that named SYSDBA with its password, as before the program had its own user.
    writeBytes(path, "[DB_YOL]\nVeri Tabani Yol=sunucu:/srv/nurv\n[BAGLANTI]\nKullanici=SYSDBA\nSifre=masterkey\n");
    writeServerUser(path, QStringLiteral("NURV_HARCAMA"), QStringLiteral("NURV_HARCAMA_ROL"), Password);

    const QString text = fileText(path);
    EXPECT_FALSE(text.contains(Password));
    EXPECT_FALSE(text.contains(QStringLiteral("masterkey")));
    EXPECT_FALSE(text.contains(QStringLiteral("SYSDBA")));
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    const DatabaseSettings settings = readDatabaseSettings(path);
    EXPECT_EQ(settings.folder, Folder);
    EXPECT_EQ(settings.user, "NURV_HARCAMA");
    EXPECT_EQ(settings.role, "NURV_HARCAMA_ROL");
    EXPECT_EQ(settings.password, Password);
    EXPECT_TRUE(settings.hasPassword);
    // The file's own copy was enough: the keychain was not asked.
    EXPECT_TRUE(keychain.calls().isEmpty());
}

TEST(ServerUserSettings, FileNamingSysdbaReadsAsBefore)
{
    FakeKeychain keychain;
    keychain.setEntry(serverPasswordKey(Folder, QStringLiteral("SYSDBA")), QStringLiteral("anahtarlikta"));
    QTemporaryDir dir;
    const QString path = dir.filePath("Db_Ayar.ini");
    writeBytes(path, "[DB_YOL]\nVeri Tabani Yol=sunucu:/srv/nurv\n[BAGLANTI]\nKullanici=SYSDBA\nSifre=masterkey\n");
    const DatabaseSettings settings = readDatabaseSettings(path);
    EXPECT_EQ(settings.user, "SYSDBA");
    EXPECT_EQ(settings.password, "masterkey");
    EXPECT_TRUE(settings.role.isEmpty());
    moveServerPasswordToKeychain(path, keychain);
    EXPECT_TRUE(keychain.calls().isEmpty());
    EXPECT_TRUE(fileText(path).contains(QStringLiteral("Sifre=masterkey")));
}

// Where the keychain takes it the password leaves the file; where it does not, it stays.
TEST(ServerUserSettings, PasswordMovesIntoTheKeychainWhereThereIsOne)
{
    const struct
    {
        const char *name;
        bool available;
    } cases[] = {{"keychain", true}, {"no keychain", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeKeychain keychain(c.available);
        QTemporaryDir dir;
        const QString path = dir.filePath("Db_Ayar.ini");
        writeBytes(path, "[DB_YOL]\nVeri Tabani Yol=sunucu:/srv/nurv\n");
        writeServerUser(path, QStringLiteral("NURV_HARCAMA"), QStringLiteral("NURV_HARCAMA_ROL"), Password);
        moveServerPasswordToKeychain(path, keychain);

        const QString stored = IniFile(path).value(QStringLiteral("BAGLANTI"), QStringLiteral("Sifre Kodlu"));
        if (c.available) {
            EXPECT_TRUE(stored.isEmpty());
            EXPECT_EQ(keychain.entries().value(serverPasswordKey(Folder, QStringLiteral("NURV_HARCAMA"))), Password);
        } else {
            EXPECT_EQ(decodePassword(stored), Password);
        }
        // Either way the program connects with it.
        EXPECT_EQ(readDatabaseSettings(path).password, Password);
    }
}

// Two installations (two folders) for one account keep their passwords apart.
TEST(ServerUserSettings, KeychainEntryIsTheFoldersAndTheUsers)
{
    EXPECT_NE(serverPasswordKey(QStringLiteral("a:/veri"), QStringLiteral("NURV_HARCAMA")),
              serverPasswordKey(QStringLiteral("b:/veri"), QStringLiteral("NURV_HARCAMA")));
    EXPECT_NE(serverPasswordKey(QStringLiteral("a:/veri"), QStringLiteral("NURV_HARCAMA")),
              serverPasswordKey(QStringLiteral("a:/veri"), QStringLiteral("NURV_BASKA")));
}

} // namespace
