/*
 * Checks for a table in Firebird's system catalogue and creates it when absent, each step in a
 * short transaction of its own. createTableOnce asks hasTable both before and after a failed
 * create, so losing a race to another creator ends without error. rollbackQuietly keeps a lost
 * connection from throwing.
 */
#include "TableOnce.h"

#include "Connection.h"
#include "DataError.h"
#include "ProgramRole.h"
#include "Query.h"
#include "Transaction.h"

bool hasTable(Transaction &transaction, const QString &tableName)
{
    Query query(QStringLiteral("TabloVarMi"), transaction);
    query.setSql({QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :AD")});
    query.setParam(QStringLiteral("AD"), tableName);
    query.execQuery();
    // count(*) yields exactly one row, so field 0 is always present. Any value above zero means
    // the name is listed.
    const bool found = query.field(0).asInteger() > 0;
    query.close();
    return found;
}

void createTableOnce(Connection &connection, const QString &tableName, const QString &createStatement)
{
    Transaction transaction(connection, QStringLiteral("TabloOlustur"));
    if (hasTable(transaction, tableName)) {
        transaction.commit();
        return;
    }
    try {
        connection.executeImmediate(transaction, createStatement);
        transaction.commit();
        // A new table is for the program's role too, where the database has it.
        ProgramRole::grantIfPresent(connection);
    } catch (const DbError &) {
        rollbackQuietly(transaction);
        // A new transaction sees the other creator's commit. If the table is there, the error is
        // dropped; if not, the original DbError is rethrown.
        Transaction again(connection, QStringLiteral("TabloOlustur"));
        const bool made = hasTable(again, tableName);
        again.commit();
        if (!made)
            throw;
    }
}

void rollbackQuietly(Transaction &transaction)
{
    try {
        transaction.rollback();
    } catch (const DbError &) {
        transaction.forget();
    }
}
