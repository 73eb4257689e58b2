#pragma once

#include <QString>
#include <QStringList>

// "harcama-setup --server-user": gives a database folder on a Firebird server the program's
// own server user (ProgramRole), so that the workstations connect with it instead of the
// server's administrator. With the administrator's settings it brings every database of the
// folder up to date (the catalogue's template and ledgers; only the administrator may change
// them), makes the user (or gives an existing one a new password), grants the role in the
// catalogue, the template and every company's ledger, and writes the user into Db_Ayar.ini
// in place of SYSDBA and its password. Throws AppError with a Turkish message.
namespace ServerUserCommand {

struct Options
{
    QString folder;                // "host:/path" as the workstations reach it
    QString administratorPassword; // SYSDBA's, asked; used and never written
    QString iniPath;               // the Db_Ayar.ini to write (the workstations get a copy)
    QString user;                  // empty: ProgramRole::DefaultUser
};

struct Result
{
    QString user;
    QStringList databases;         // every database the role was granted in
    QStringList missingLedgers;    // companies whose ledger the server could not open
};

// Refuses a folder that is not on a server (before anything is asked).
void checkFolder(const QString &folder);

Result run(const Options &options);

// A long random password for the program's user (letters and digits: nothing a settings
// file or a statement would have to escape).
QString generatePassword();

} // namespace ServerUserCommand
