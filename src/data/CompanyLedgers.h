#pragma once

#include <QDateTime>
#include <QString>

class Connection;

struct DatabaseSettings;

// A company's ledger database, made when the company is added and removed with it. In a
// local database folder it is a file copied from the empty template; in a folder on a
// Firebird server (which this computer cannot write to) the server makes it from the
// template through its services and drops it through the engine. The user name and
// password are the connection settings'. Ledgers are named by their base name, DATA_YOL
// of the catalogue; a base name that is not a plain file name is refused (DataError) before
// any path is built from it.
namespace CompanyLedgers {

// Makes a new, empty ledger named after the moment (never replacing one) and returns its
// base name; a template of an older schema is brought up to date before it is copied.
// Throws DataError naming the cause; when it fails nothing is left behind.
QString create(const QString &folder, const DatabaseSettings &settings, const QDateTime &now);

// Whether a program (another one, or a user of the server) has the ledger open. A ledger
// that does not exist or is not a database is open nowhere.
bool inUse(const QString &folder, const DatabaseSettings &settings, const QString &baseName);

// Whether the ledger exists: a file in a local folder, a database the server can open in a
// folder on a server.
bool exists(const QString &folder, const DatabaseSettings &settings, const QString &baseName);

// How many records the ledger holds, for a question that must say what would be lost.
struct RecordCounts
{
    qint64 expenses = 0;      // TBL_HARCAMA
    qint64 collections = 0;   // TBL_TAHSILAT
};
// Read through a connection of its own. Throws DataError naming the ledger when it cannot
// be read (another program's engine holds it, it is no ledger of this program).
RecordCounts recordCounts(const QString &folder, const DatabaseSettings &settings, const QString &baseName);

// Removes the ledger; one that does not exist is nothing to remove. Throws DataError when
// it cannot be removed.
void remove(const QString &folder, const DatabaseSettings &settings, const QString &baseName);

// Whether the server has a database of that name: one it can attach exists, one it
// cannot open (no such file) does not. A refused login, or a server out of reach, is
// thrown (DbError).
bool existsOnServer(const QString &databaseName, const DatabaseSettings &settings);

// Points the company (its catalogue row, by ID) at another ledger and keeps the one it
// leaves: in a local folder that file is renamed with the moment as a suffix
// ("<name>_eski_20261213_091500.FDB"), never replaced or deleted; on a server it stays as
// it is. The caller has closed its own connections to the old ledger; while another
// program or user has it open nothing changes (DataError). The catalogue is changed
// first, so an interruption leaves the old file under its old name. Returns the base name
// the old ledger is kept under.
QString switchLedger(Connection &catalogue, int companyId, const QString &folder, const DatabaseSettings &settings,
                     const QString &oldBaseName, const QString &newBaseName, const QDateTime &now);

// Whether two database names reach the same database (a local file may be written in
// more than one way).
bool sameDatabase(const QString &first, const QString &second);

} // namespace CompanyLedgers
