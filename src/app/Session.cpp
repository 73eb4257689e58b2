#include "Session.h"

namespace {
QString g_databaseFolder;
}

const QString &Session::databaseFolder()
{
    return g_databaseFolder;
}

void Session::setDatabaseFolder(const QString &folder)
{
    g_databaseFolder = folder;
}
