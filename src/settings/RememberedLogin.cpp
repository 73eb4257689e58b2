#include "RememberedLogin.h"

#include "IniFile.h"
#include "PasswordCodec.h"

namespace {

const QString kSection = QStringLiteral("ACILIS");
const QString kRememberKey = QStringLiteral("ANIMSA");
const QString kCompanyKey = QStringLiteral("FIRMA");
const QString kUserKey = QStringLiteral("KULLANICI");
const QString kPasswordKey = QStringLiteral("SIFRE");

} // namespace

RememberedLogin readRememberedLogin(const QString &iniPath)
{
    const IniFile ini(iniPath);
    return {
        ini.value(kSection, kRememberKey),
        ini.value(kSection, kCompanyKey),
        ini.value(kSection, kUserKey),
        decodePassword(ini.value(kSection, kPasswordKey)),
    };
}

void writeRememberedLogin(const QString &iniPath, bool remember, const QString &company, const QString &user,
                          const QString &plainPassword)
{
    IniFile ini(iniPath);
    ini.setValue(kSection, kRememberKey, remember ? QStringLiteral("True") : QStringLiteral("False"));
    ini.setValue(kSection, kCompanyKey, remember ? company : QString());
    ini.setValue(kSection, kUserKey, remember ? user : QString());
    ini.setValue(kSection, kPasswordKey, remember ? encodePassword(plainPassword) : QString());
    ini.save(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
