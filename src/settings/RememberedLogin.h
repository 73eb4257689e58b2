#pragma once

#include <QString>

// Ayarlar/Acilis.ini, section ACILIS: the last login, when the user asked
// for it to be remembered.
//   ANIMSA     "True" or "False"
//   FIRMA      company code as typed
//   KULLANICI  user name as typed
//   SIFRE      password, encoded by encodePassword
struct RememberedLogin
{
    QString remember; // ANIMSA as stored: only exactly "True" means remembered
    QString company;
    QString user;
    QString password; // decoded
};

// Each value empty when missing.
RememberedLogin readRememberedLogin(const QString &iniPath);

// Writes ANIMSA, FIRMA, KULLANICI, SIFRE in that order; when not remembered
// "False" and three empty values. The file is made readable by its owner only,
// as it holds a password. Throws AppError when the file cannot be written.
void writeRememberedLogin(const QString &iniPath, bool remember, const QString &company, const QString &user,
                          const QString &plainPassword);
