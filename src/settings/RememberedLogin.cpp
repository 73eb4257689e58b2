#include "RememberedLogin.h"

#include "IniFile.h"
#include "PasswordCodec.h"

namespace {

const QString kSection = QStringLiteral("ACILIS");
const QString kRememberKey = QStringLiteral("ANIMSA");
const QString kCompanyKey = QStringLiteral("FIRMA");
const QString kUserKey = QStringLiteral("KULLANICI");
const QString kPasswordKey = QStringLiteral("SIFRE");

// The keychain's entry of the login the file names, or empty when the file keeps the
// password itself (or names no user).
QString keychainEntryOf(const IniFile &ini)
{
    const QString user = ini.value(kSection, kUserKey);
    if (user.isEmpty() || !ini.value(kSection, kPasswordKey).isEmpty())
        return {};
    return rememberedPasswordKey(ini.value(kSection, kCompanyKey), user);
}

} // namespace

QString rememberedPasswordKey(const QString &company, const QString &user)
{
    QString escaped = company;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'/', QStringLiteral("\\/"));
    return escaped + u'/' + user;
}

RememberedLogin readRememberedLogin(const QString &iniPath, Keychain &keychain)
{
    const IniFile ini(iniPath);
    RememberedLogin login{
        ini.value(kSection, kRememberKey),
        ini.value(kSection, kCompanyKey),
        ini.value(kSection, kUserKey),
        decodePassword(ini.value(kSection, kPasswordKey)),
    };
    if (const QString entry = keychainEntryOf(ini); !entry.isEmpty()) {
        const Keychain::Reading reading = keychain.read(entry);
        if (reading.outcome == Keychain::Outcome::Done)
            login.password = reading.secret;
    }
    return login;
}

void writeRememberedLogin(const QString &iniPath, bool remember, const QString &company, const QString &user,
                          const QString &plainPassword, Keychain &keychain)
{
    IniFile ini(iniPath);
    const QString before = keychainEntryOf(ini);
    const QString entry = remember && !user.isEmpty() ? rememberedPasswordKey(company, user) : QString();
    const bool inKeychain = !entry.isEmpty() && !plainPassword.isEmpty()
        && keychain.write(entry, plainPassword) == Keychain::Outcome::Done;

    ini.setValue(kSection, kRememberKey, remember ? QStringLiteral("True") : QStringLiteral("False"));
    ini.setValue(kSection, kCompanyKey, remember ? company : QString());
    ini.setValue(kSection, kUserKey, remember ? user : QString());
    ini.setValue(kSection, kPasswordKey, remember && !inKeychain ? encodePassword(plainPassword) : QString());
    try {
        ini.save(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (...) {
        // The file still names the login before: the keychain keeps only what it names.
        if (inKeychain && entry != before)
            keychain.remove(entry);
        throw;
    }
    // Nothing stays in the keychain that the file no longer points to.
    if (!before.isEmpty() && !(inKeychain && before == entry))
        keychain.remove(before);
}
