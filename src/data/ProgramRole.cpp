/*
 * Gives a Firebird database the program's role and grants, and makes or removes the program's
 * server user, all as statements built from text. Names pass through quoted() and the password
 * through literal() before they enter a statement. run() executes a list in one transaction and
 * rolls it back on a DbError. grantAll is the main path: hasRole, then CREATE ROLE where missing,
 * then grantStatements plus the user's grant in one run; admit makes its own administrator
 * connection for it.
 */
#include "ProgramRole.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseSettings.h"
#include "Query.h"
#include "TableOnce.h"
#include "Transaction.h"

namespace ProgramRole {
namespace {

// Doubles any double quote inside, so ab"c becomes "ab""c"; a quoted name keeps its case, so names
// must be passed as the database stores them.
QString quoted(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

// Doubles any single quote inside, so O'Neil becomes 'O''Neil'.
QString literal(const QString &text)
{
    QString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

// The names a query of one column gives, trimmed (system tables pad names with blanks).
QStringList names(Transaction &transaction, const QString &sql)
{
    // execQuery has already fetched the first row, so the loop reads it before its first next().
    Query query(QStringLiteral("Yetkiler"), transaction);
    query.setSql({sql});
    query.execQuery();
    QStringList found;
    while (!query.eof()) {
        found << query.field(0).asString().trimmed();
        query.next();
    }
    query.close();
    return found;
}

void run(Connection &connection, const QStringList &statements)
{
    // Every statement of the list shares this one transaction and is committed together.
    Transaction transaction(connection, QStringLiteral("Yetkiler"));
    try {
        for (const QString &statement : statements)
            connection.executeImmediate(transaction, statement);
        transaction.commit();
    } catch (const DbError &) {
        rollbackQuietly(transaction);
        // The same DbError goes on to the caller once the transaction is rolled back.
        throw;
    }
}

} // namespace

QStringList readOnlyTables()
{
    return {QStringLiteral("SEMA_SURUMU"), QStringLiteral("KATALOG_SURUMU"), QStringLiteral("YEDEK_KAYDI"),
            QStringLiteral("YEDEK_BILGISI")};
}

QStringList grantStatements(Connection &connection, const QString &role)
{
    // The names are read in a transaction of their own, committed before any grant runs; the
    // statements are only returned here.
    Transaction transaction(connection, QStringLiteral("Yetkiler"));
    // Only objects of the database's own (RDB$SYSTEM_FLAG 0); packaged routines and the
    // old external functions are not used by this program.
    const QStringList tables =
        names(transaction, QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS "
                                          "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    const QStringList procedures =
        names(transaction, QStringLiteral("select RDB$PROCEDURE_NAME from RDB$PROCEDURES "
                                          "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null order by 1"));
    const QStringList functions =
        names(transaction, QStringLiteral("select RDB$FUNCTION_NAME from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                          "and RDB$PACKAGE_NAME is null and coalesce(RDB$LEGACY_FLAG, 0) = 0 order by 1"));
    const QStringList generators =
        names(transaction, QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS "
                                          "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    const QStringList exceptions =
        names(transaction, QStringLiteral("select RDB$EXCEPTION_NAME from RDB$EXCEPTIONS "
                                          "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    transaction.commit();

    // Every statement ends with the same TO ROLE clause.
    const QString to = QStringLiteral(" TO ROLE ") + quoted(role);
    const QStringList readOnly = readOnlyTables();
    QStringList statements;
    // The match is exact: SEMA_SURUMU gets SELECT only, while any table not in readOnlyTables()
    // gets all four rights.
    for (const QString &table : tables)
        statements << (readOnly.contains(table) ? QStringLiteral("GRANT SELECT ON TABLE ")
                                                : QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE "))
                          + quoted(table) + to;
    for (const QString &procedure : procedures)
        statements << QStringLiteral("GRANT EXECUTE ON PROCEDURE ") + quoted(procedure) + to;
    for (const QString &function : functions)
        statements << QStringLiteral("GRANT EXECUTE ON FUNCTION ") + quoted(function) + to;
    for (const QString &generator : generators)
        statements << QStringLiteral("GRANT USAGE ON SEQUENCE ") + quoted(generator) + to;
    for (const QString &exception : exceptions)
        statements << QStringLiteral("GRANT USAGE ON EXCEPTION ") + quoted(exception) + to;
    return statements;
}

bool hasRole(Connection &connection, const QString &role)
{
    Transaction transaction(connection, QStringLiteral("Yetkiler"));
    Query query(QStringLiteral("Yetkiler"), transaction);
    query.setSql({QStringLiteral("select count(*) from RDB$ROLES where RDB$ROLE_NAME = :AD")});
    query.setParam(QStringLiteral("AD"), role);
    query.execQuery();
    // count(*) gives one row even when nothing matches, so the first row is always there to read.
    const bool found = query.field(0).asInteger() > 0;
    query.close();
    transaction.commit();
    return found;
}

void grantAll(Connection &administrator, const QString &user, const QString &role)
{
    // run commits the new role before the grants are read and made, so the grants find it.
    if (!hasRole(administrator, role))
        run(administrator, {QStringLiteral("CREATE ROLE ") + quoted(role)});
    // A grant the role has already is granted again without complaint.
    QStringList statements = grantStatements(administrator, role);
    // With no user named, only the role's grants run.
    if (!user.isEmpty())
        statements << QStringLiteral("GRANT ") + quoted(role) + QStringLiteral(" TO USER ") + quoted(user);
    run(administrator, statements);
}

void grantIfPresent(Connection &connection)
{
    // Works only on the default role name.
    if (hasRole(connection))
        run(connection, grantStatements(connection));
}

void createOrRenewUser(Connection &administrator, const QString &user, const QString &password)
{
    // The same statement makes a missing user and gives an existing one the new password.
    run(administrator, {QStringLiteral("CREATE OR ALTER USER ") + quoted(user) + QStringLiteral(" SET PASSWORD ")
                        + literal(password)});
}

void dropUser(Connection &administrator, const QString &user)
{
    run(administrator, {QStringLiteral("DROP USER ") + quoted(user)});
}

void admit(const DatabaseSettings &administrator, const QString &databaseName, const QString &user, const QString &role)
{
    // The connection lives only for this call and is dropped after the grants.
    Connection connection(QStringLiteral("Yetkiler"));
    connection.useSettings(administrator);
    connection.setDatabaseName(databaseName);
    connection.connect();
    grantAll(connection, user, role);
    connection.disconnect();
}

} // namespace ProgramRole
