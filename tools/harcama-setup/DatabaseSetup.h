#pragma once

#include <QDateTime>
#include <QString>

// Makes a ready database folder: the catalogue FIRMA.FDB, the empty ledger template
// Bos_Data/DATA.FDB, one company with its ledger file and one user with every right.
struct SetupOptions
{
    QString folder;
    QString user;
    QString password;              // empty: a strong one is generated
    QString company = QStringLiteral("DEMO");
    int demoRows = 0;              // expenses to generate (and a quarter as many collections)
    QString iniPath;               // where to write Db_Ayar.ini naming the folder; empty: none
    QDateTime now = QDateTime::currentDateTime();
};

struct SetupResult
{
    QString ledgerName;            // DATA_YOL of the company
    QString ledgerFile;
    QString password;              // the user's password, as given or generated
    bool passwordGenerated = false;
};

// Throws AppError (DataError, DbError) with a Turkish message on any failure; refuses a
// folder that already holds a catalogue.
SetupResult setUpDatabaseFolder(const SetupOptions &options);

// The two empty databases on their own, for tests that need a particular shape.
void createCatalogue(const QString &file);
void createLedger(const QString &file);

// A password of 16 letters and digits from the system's random source.
QString generatePassword();
