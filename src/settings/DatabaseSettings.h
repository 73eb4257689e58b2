#pragma once

#include <QString>

// Db_Ayar.ini in the settings folder (see settingsFolder below):
//
//   [DB_YOL]
//   Veri Tabani Yol=<database folder>   where FIRMA.FDB and the ledgers lie: a
//                                       local folder for the embedded engine, or
//                                       host:/folder (host/port:/folder) for a server
//   [BAGLANTI]
//   Kullanici=<Firebird user>           SYSDBA when missing or empty
//   Sifre=<its password, plain text>    when missing or empty no password is sent:
//                                       the client library then uses ISC_PASSWORD
//                                       from the environment, and the embedded
//                                       engine checks none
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
};

DatabaseSettings readDatabaseSettings(const QString &iniPath);

// The same reading for a window that cannot go on without a database folder (the login):
// a file that is missing or cannot be read, or that names no folder, is an AppError whose
// Turkish message names the file and what is wrong with it.
DatabaseSettings readRequiredDatabaseSettings(const QString &iniPath);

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
