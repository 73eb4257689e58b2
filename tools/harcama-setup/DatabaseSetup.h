#pragma once

#include "DemoLedger.h"

#include <QDateTime>
#include <QString>

#include <functional>

// Makes a ready database folder: the catalogue FIRMA.FDB, the empty ledger template
// Bos_Data/DATA.FDB, the backup folder Yedek, one company with its ledger file and one
// user with every right.
struct SetupOptions
{
    QString folder;
    QString user;
    QString password;              // empty: a strong one is generated
    QString company = QStringLiteral("DEMO");
    qint64 demoRows = 0;           // expenses to generate (and a quarter as many collections)
    QString iniPath;               // where to write Db_Ayar.ini naming the folder; empty: none
    QDateTime now = QDateTime::currentDateTime();
    DemoProgress demoProgress;     // told how far the demo ledger has come
    // Asked between the steps and while the demo ledger is written: true stops the setup,
    // which then removes what it made (the tool answers true after Ctrl+C).
    std::function<bool()> stopRequested;
};

struct SetupResult
{
    QString folder;                // the database folder as an absolute path
    QString ledgerName;            // DATA_YOL of the company
    QString ledgerFile;
    QString password;              // the user's password, as given or generated
    bool passwordGenerated = false;
};

// What the catalogue's columns and the tool allow.
namespace SetupLimits {
constexpr int CompanyCodeLength = 30;   // FIRMA_TANIM.FIRMA_KODU
constexpr int UserNameLength = 50;      // KULLANICI.KULLANICI_ADI
constexpr int DemoRows = 10'000'000;
} // namespace SetupLimits

// Checks the options without touching anything; throws AppError with a Turkish message
// naming the option and what is wrong with it. setUpDatabaseFolder runs it first.
void checkSetupOptions(const SetupOptions &options);

// Throws AppError (DataError, DbError) with a Turkish message on any failure. Refuses a
// folder that already holds a catalogue or a template, and never replaces or removes a
// file it did not make: when a step fails (or the setup is stopped), what this run made
// is removed and the folder is left as it was.
SetupResult setUpDatabaseFolder(const SetupOptions &options);

// The two empty databases on their own, for tests that need a particular shape.
void createCatalogue(const QString &file);
void createLedger(const QString &file);

// A password of 16 letters and digits from the system's random source.
QString generatePassword();
