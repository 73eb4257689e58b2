#include "RememberedLogin.h"

#include "IniFile.h"
#include "PasswordCodec.h"

namespace {

const QString kSection = QStringLiteral("ACILIS");
const QString kRememberKey = QStringLiteral("ANIMSA");
const QString kCompanyKey = QStringLiteral("FIRMA");
const QString kUserKey = QStringLiteral("KULLANICI");
const QString kPasswordKey = QStringLiteral("SIFRE");

// The keychain's entry of the login the file names, or empty when it names no user.
QString entryNamedBy(const IniFile &ini, const QString &catalogue)
{
    const QString user = ini.value(kSection, kUserKey);
    if (user.isEmpty())
        return {};
    return rememberedPasswordKey(catalogue, ini.value(kSection, kCompanyKey), user);
}

QString escaped(QString part)
{
    return part.replace(u'\\', QStringLiteral("\\\\")).replace(u'/', QStringLiteral("\\/"));
}

// The password kept under the login's entry. One kept under the older entry (by a program
// before entries named the catalogue) is moved to the login's own entry, so that another
// installation's login of the same names no longer reads or replaces it.
Keychain::Reading readKeychainEntry(Keychain &keychain, const QString &catalogue, const QString &company,
                                    const QString &user)
{
    const QString entry = rememberedPasswordKey(catalogue, company, user);
    const Keychain::Reading reading = keychain.read(entry);
    if (reading.outcome != Keychain::Outcome::NotFound)
        return reading;
    const QString older = olderRememberedPasswordKey(company, user);
    const Keychain::Reading olderReading = keychain.read(older);
    if (olderReading.outcome == Keychain::Outcome::Done && keychain.write(entry, olderReading.secret) == Keychain::Outcome::Done)
        keychain.remove(older);
    return olderReading;
}

} // namespace

QString rememberedPasswordKey(const QString &catalogue, const QString &company, const QString &user)
{
    return escaped(catalogue) + u'/' + escaped(company) + u'/' + user;
}

QString olderRememberedPasswordKey(const QString &company, const QString &user)
{
    return escaped(company) + u'/' + user;
}

RememberedLogin readRememberedLogin(const QString &iniPath, const QString &catalogue, Keychain &keychain)
{
    const IniFile ini(iniPath);
    RememberedLogin login{
        ini.value(kSection, kRememberKey),
        ini.value(kSection, kCompanyKey),
        ini.value(kSection, kUserKey),
        decodePassword(ini.value(kSection, kPasswordKey)),
    };
    // An empty SIFRE beside a user: the password is in the keychain.
    if (!login.user.isEmpty() && ini.value(kSection, kPasswordKey).isEmpty()) {
        const Keychain::Reading reading = readKeychainEntry(keychain, catalogue, login.company, login.user);
        if (reading.outcome == Keychain::Outcome::Done)
            login.password = reading.secret;
    }
    return login;
}

void writeRememberedLogin(const QString &iniPath, const QString &catalogue, bool remember, const QString &company,
                          const QString &user, const QString &plainPassword, Keychain &keychain)
{
    IniFile ini(iniPath);
    const QString before = entryNamedBy(ini, catalogue);
    const QString entry = remember && !user.isEmpty() ? rememberedPasswordKey(catalogue, company, user) : QString();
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
