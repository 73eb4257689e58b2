#pragma once

#include <QString>

#include <functional>

class Connection;
class Transaction;

// What the ledgers and the catalogue share in keeping their schema's version: the version
// lives in the one row of a table of its own (ID 1, SURUM); a database made before the
// version was kept has neither the table nor the row and is version 1. Opening a database
// of an older version brings it up to date before anything reads it; one newer than the
// program is refused, naming both versions.
namespace SchemaVersion {

inline constexpr int FirstVersion = 1;

struct Schema
{
    QString versionTable;    // "SEMA_SURUMU", "KATALOG_SURUMU"
    int currentVersion = FirstVersion;
    // Brings a database of version `from` to currentVersion and records the new version
    // (recordVersion) in the same transaction as its last step, so that a failure leaves
    // the database at its old version. Throws DbError on failure.
    std::function<void(Connection &connection, int from)> upgrade;
};

// The version of the database the connection is attached to.
int version(Connection &connection, const QString &versionTable);

// Makes the version table, empty, unless the database has it: an empty table changes
// nothing, the database is still version 1 until an upgrade writes its row.
void makeVersionTable(Connection &connection, const QString &versionTable);

// The statement that records the version, for the transaction of the upgrade's last step.
void recordVersion(Connection &connection, Transaction &transaction, const QString &versionTable, int version);

// Throws DataError naming the file (`subject` says which file it is for the user: "Firmanın
// veri tabanı") and both versions when the database is newer than the program, and when
// the upgrade failed (adding, for the program's own user on a server, that harcama-setup
// --server-user upgrades it). A database at the current version is only read. When another
// program upgraded it at the same moment, that is as good. After an upgrade, what it added
// is granted to the program's role where the database has the role (ProgramRole).
void bringUpToDate(Connection &connection, const QString &subject, const Schema &schema);

} // namespace SchemaVersion
