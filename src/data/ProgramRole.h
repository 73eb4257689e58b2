#pragma once

#include <QString>
#include <QStringList>

class Connection;
struct DatabaseSettings;

// The program's own user on a Firebird server and the role that carries its rights, so that
// no workstation needs the server's administrator (SYSDBA) for its daily work. The role has
// what the program's statements need and nothing more: select, insert, update and delete on
// the tables of the catalogue and the ledgers (select only on those that only the
// administrator's work writes: schema versions and the backups' records), execute on the
// procedures, usage on the generators and exceptions. It owns nothing, so it can neither
// change nor drop a table or trigger, nor drop a database. Roles live in each database:
// every database of a folder carries the role and its grants, the template too, so that a
// ledger made from it has them from the start.
//
// The grants are made from the database's own list of its objects, not from a list kept
// here, so that whatever a schema upgrade adds is granted by running them again: the
// upgrades run them after they change a database that has the role.
namespace ProgramRole {

// The role's name in every database.
inline const QString Role = QStringLiteral("NURV_HARCAMA_ROL");
// The program's user, unless harcama-setup is told another.
inline const QString DefaultUser = QStringLiteral("NURV_HARCAMA");

// Tables the program reads but only the administrator's work (upgrades, backups) writes.
QStringList readOnlyTables();

// The statements that give the role its rights on every object the database holds now,
// in the order they run.
QStringList grantStatements(Connection &connection, const QString &role = Role);

// Makes the role where the database has none and grants it everything above, and the role
// to the user when one is named; committed. The connection must be the administrator's
// (or the database owner's).
void grantAll(Connection &administrator, const QString &user = {}, const QString &role = Role);

// Whether the database has the role.
bool hasRole(Connection &connection, const QString &role = Role);

// After a change of the schema: the grants made again where the database has the role
// (a database the program's user never reached has nothing to grant).
void grantIfPresent(Connection &connection);

// Makes the user on the server, or gives an existing one the new password; committed.
void createOrRenewUser(Connection &administrator, const QString &user, const QString &password);

// Removes the user from the server (tests, and a setup that failed after making it).
void dropUser(Connection &administrator, const QString &user);

// The same grants for one database, through a connection of its own with the
// administrator's settings (a ledger just made or restored on a server).
void admit(const DatabaseSettings &administrator, const QString &databaseName, const QString &user,
           const QString &role = Role);

} // namespace ProgramRole
