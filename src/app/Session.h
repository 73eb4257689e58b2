#pragma once

#include "DatabaseSettings.h"

#include <QString>

// What the login settles for the rest of the run.
namespace Session {

// The database folder read from Db_Ayar.ini when the login window was shown.
const QString &databaseFolder();
void setDatabaseFolder(const QString &folder);

// The whole of Db_Ayar.ini as the login read it (the connection's user and password, how
// many backups to keep).
const DatabaseSettings &databaseSettings();
void setDatabaseSettings(const DatabaseSettings &settings);

// The company logged in to: its catalogue key and code, and the base name of its ledger.
struct Company
{
    int id = 0;
    QString code;
    QString ledgerName;
};
const Company &company();
void setCompany(const Company &company);

} // namespace Session
