#pragma once

#include <QString>

class Connection;

// The version of a ledger's schema, and bringing an older ledger up to date. A ledger
// keeps its version in the one row of SEMA_SURUMU; ledgers made before the version was
// kept have neither the table nor the row and are version 1. Each later version has an
// upgrade script (":/schema/ledger_upgrade_<version>.sql") that turns a ledger of the
// version before it into one of that version, the same as a new ledger made from
// ledger.sql.
namespace LedgerSchema {

// The version ledger.sql makes and this program reads and writes.
inline constexpr int CurrentVersion = 4;
// A ledger without SEMA_SURUMU, or with the table but no row yet.
inline constexpr int FirstVersion = 1;

// The version of the ledger the connection is attached to.
int version(Connection &connection);

// Brings the ledger the connection is attached to up to the current version before
// anything reads it: every upgrade script from the ledger's version on, and the new
// version, in one transaction, so that a failure leaves the ledger as it was, at its old
// version. A ledger at the current version is only read. Throws DataError naming the file
// (`subject` says which file it is for the user: "Firmanın veri tabanı") and both
// versions when the ledger is newer than the program, and when the upgrade failed.
// When another program upgraded the ledger at the same moment, that is as good.
void bringUpToDate(Connection &connection, const QString &subject);

} // namespace LedgerSchema
