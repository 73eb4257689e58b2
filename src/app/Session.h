#pragma once

#include <QString>

// What the login settles for the rest of the run.
namespace Session {

// The database folder read from Db_Ayar.ini when the login window was shown.
const QString &databaseFolder();
void setDatabaseFolder(const QString &folder);

} // namespace Session
