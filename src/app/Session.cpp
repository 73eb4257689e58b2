/*
 * Keeps the login's folder, settings and company in three file-local globals behind getters and
 * setters. Getters return references to the stored values, so a later setter changes what earlier
 * references see.
 */
#include "Session.h"

namespace {
QString g_databaseFolder;
DatabaseSettings g_settings;
Session::Company g_company;
}

const QString &Session::databaseFolder()
{
    return g_databaseFolder;
}

void Session::setDatabaseFolder(const QString &folder)
{
    g_databaseFolder = folder;
}

const DatabaseSettings &Session::databaseSettings()
{
    return g_settings;
}

void Session::setDatabaseSettings(const DatabaseSettings &settings)
{
    g_settings = settings;
}

const Session::Company &Session::company()
{
    return g_company;
}

void Session::setCompany(const Company &company)
{
    g_company = company;
}
