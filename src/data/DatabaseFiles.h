#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The file names inside the database folder. The folder is a local path (embedded engine)
// or a Firebird server prefix ("host:path", "host/port:path"); names are joined with the
// platform's separator locally and with the separator the folder text uses on a server.
namespace DatabaseFiles {

bool isServerPath(const QString &folder);
QString join(const QString &folder, const QString &fileName);

// A server path cut into the server ("host" or "host/port") and the path on the server's
// own disk, which is what the server's services are given. Both empty for a local path.
struct ServerPath
{
    QString server;
    QString path;
};
ServerPath splitServerPath(const QString &databaseName);

QString catalogueFile(const QString &folder);   // FIRMA.FDB
QString templateFile(const QString &folder);    // Bos_Data/DATA.FDB

// A company's ledger file from its stored base name. Ledgers have been made as ".FDB" and
// opened as ".Fdb"; on a case-sensitive file system only one of them exists, so a local
// folder is searched for the name in any letter case. Throws DataError for a name that is
// not a plain file name (a path, "..", a drive): the catalogue must not lead the program
// to files outside the database folder.
QString ledgerFile(const QString &folder, const QString &baseName);

// The base name for a new company's ledger: the year and the time of day
// ("2023_09_05_07"). Two companies made in the same second of the day in one year would
// share it, so a name that `taken` says is taken (the ledger store tells) gets "_2", "_3",
// ... instead.
QString newLedgerName(const QDateTime &now, const std::function<bool(const QString &baseName)> &taken);

// Whether a local file of that name exists in any letter case.
bool localFileExists(const QString &folder, const QString &fileName);

} // namespace DatabaseFiles
