#pragma once

#include "Keychain.h"

#include <QString>

// Ayarlar/Acilis.ini, section ACILIS: the last login, when the user asked
// for it to be remembered.
//   ANIMSA     "True" or "False"
//   FIRMA      company code as typed
//   KULLANICI  user name as typed
//   SIFRE      empty while the password is kept in the system's keychain, under the
//              catalogue, company and user name; where there is no keychain, the
//              password encoded by encodePassword
struct RememberedLogin
{
    QString remember; // ANIMSA as stored: only exactly "True" means remembered
    QString company;
    QString user;
    QString password; // decoded, or read from the keychain
};

// The keychain entry of a remembered login: "<catalogue>/<company>/<user>", a "/" or "\"
// in the catalogue's path and in the company code escaped with "\", so that no two logins
// share an entry: neither two accounts nor two installations (two catalogues) that have
// a company and a user of the same names.
QString rememberedPasswordKey(const QString &catalogue, const QString &company, const QString &user);
// The entry as it was named before entries named the catalogue: "<company>/<user>".
// Still read when the login's own entry is missing, and then moved to it.
QString olderRememberedPasswordKey(const QString &company, const QString &user);

// Each value empty when missing. An empty SIFRE beside a user name sends for the password
// in the keychain, under the catalogue the login is for; when the keychain has none or
// gives no answer, the password is empty and the user types it.
RememberedLogin readRememberedLogin(const QString &iniPath, const QString &catalogue,
                                    Keychain &keychain = Keychain::current());

// Writes ANIMSA, FIRMA, KULLANICI, SIFRE in that order; when not remembered
// "False" and three empty values. A remembered password goes into the keychain and SIFRE
// stays empty; only where the keychain cannot take it is it written to SIFRE, encoded.
// The entry of the login the file named before is removed when it is no longer the one
// the keychain keeps, even when the file kept that password itself: a keychain write
// that timed out may still have landed. The file is made readable by its owner only.
// Throws AppError when the file cannot be written; the keychain is then left as it was.
void writeRememberedLogin(const QString &iniPath, const QString &catalogue, bool remember, const QString &company,
                          const QString &user, const QString &plainPassword, Keychain &keychain = Keychain::current());
