#pragma once

#include "Keychain.h"

#include <QString>

// Db_Ayar.ini in the settings folder (see settingsFolder below):
//
//   [DB_YOL]
//   Veri Tabani Yol=<database folder>   where FIRMA.FDB and the ledgers lie: a
//                                       local folder for the embedded engine, or
//                                       host:/folder (host/port:/folder) for a server
//   [BAGLANTI]
//   Kullanici=<Firebird user>           SYSDBA when missing or empty
//   Rol=<Firebird role>                 the program's own role on a server (harcama-setup
//                                       --server-user); none when missing
//   Sifre=<its password, plain text>    when missing or empty no password is sent:
//                                       the client library then uses ISC_PASSWORD
//                                       from the environment, and the embedded
//                                       engine checks none. Kept for files that name
//                                       SYSDBA, as they always did
//   Sifre Kodlu=<encoded password>      the program's server user's password, encoded
//                                       as the remembered login's (encodePassword)
//                                       where the system's keychain cannot keep it;
//                                       empty while the keychain keeps it
//   [YEDEK]
//   Adet=<number>                       how many backups of each company are kept;
//                                       14 when missing or not a positive number
struct DatabaseSettings
{
    QString folder;
    QString user;
    QString password;
    bool hasPassword = false;
    int backupsKept = 14;
    // The role the connections ask for: the program's own user on a server gets its rights
    // through it. Empty for SYSDBA and the embedded engine.
    QString role{};
};

// The program's server user's password is read from `Sifre Kodlu`, or, when that is empty,
// from the system's keychain (serverPasswordKey).
DatabaseSettings readDatabaseSettings(const QString &iniPath);

// The same reading for a window that cannot go on without a database folder (the login):
// a file that is missing or cannot be read, or that names no folder, is an AppError whose
// Turkish message names the file and what is wrong with it.
DatabaseSettings readRequiredDatabaseSettings(const QString &iniPath);

// The keychain entry of the program's server user's password: the folder and the user, so
// that two installations (or two servers) on one computer keep theirs apart.
QString serverPasswordKey(const QString &folder, const QString &user);

// Names the program's server user in the file: Kullanici and Rol, the password in
// `Sifre Kodlu` (encoded; the file is copied to the workstations, whose keychains the tool
// cannot reach), and empties Sifre, which may have held SYSDBA's password. The file is made
// readable by its owner only. Throws AppError when the file cannot be written.
void writeServerUser(const QString &iniPath, const QString &user, const QString &role, const QString &password);

// Moves the encoded password of the program's server user from the file into the system's
// keychain where there is one, and empties `Sifre Kodlu`; where the keychain cannot take
// it, or the file cannot be written, everything stays as it was. Never throws.
void moveServerPasswordToKeychain(const QString &iniPath, Keychain &keychain = Keychain::current());

// Writes only the database folder, creating the folder of the file if needed.
// Throws AppError when the file cannot be written.
void writeDatabaseFolder(const QString &iniPath, const QString &folder);

// The folder of the two settings files: "Ayarlar" beside the executable where that
// folder exists (the build folder makes it), otherwise the user's configuration folder,
// ~/.config/NurvHarcama/Ayarlar (an installed program). They need a QCoreApplication.
QString settingsFolder();
// The same choice for a program in programFolder.
QString settingsFolderFor(const QString &programFolder);
// Puts the settings elsewhere (tests give each window its own folder); empty restores
// the folder beside the executable.
void setSettingsFolder(const QString &folder);
QString databaseSettingsPath();
QString rememberedLoginPath();
