/*
 * Builds text snapshots of a database file and of a folder, so that tests can compare a restored
 * backup or a cleaned folder with what was there before. contentsOf opens its own connection and
 * one transaction and asks rowsOf for the user table names. It then reads each table's rows under
 * a "name: N rows" header and ends with every generator's value. everyFile lists every file below
 * a folder, sorted.
 */
#pragma once

#include "Connection.h"
#include "DatabaseSettings.h"
#include "Query.h"
#include "Transaction.h"

#include <QDirIterator>
#include <QStringList>

// Every row of every table of the database (and every generator's value), as text, table
// by table: what "the same records" means for a restored backup.
inline QStringList rowsOf(Transaction &transaction, const QString &sql)
{
    Query query(QStringLiteral("dokum"), transaction);
    query.setSql({sql});
    query.execQuery();
    QStringList rows;
    for (; !query.eof(); query.next()) {
        QStringList cells;
        for (int c = 0; c < query.fieldCount(); ++c) {
            const QVariant v = query.value(c);
            // Null becomes "<null>" so it differs from an empty string; a row (1, null, a) reads
            // "1|<null>|a".
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << cells.join(u'|');
    }
    query.close();
    return rows;
}

inline QStringList contentsOf(const QString &databaseFile, const DatabaseSettings &settings = {})
{
    Connection connection(QStringLiteral("dokum"));
    // Settings are applied only when they name a user; otherwise the connection keeps its
    // defaults.
    if (!settings.user.isEmpty())
        connection.useSettings(settings);
    connection.setDatabaseName(databaseFile);
    connection.connect();
    Transaction transaction(connection);
    QStringList contents;
    // System tables and views are left out.
    const QStringList tables = rowsOf(transaction, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                                                  "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null "
                                                                  "order by 1"));
    for (const QString &table : tables) {
        QStringList rows = rowsOf(transaction, QStringLiteral("select * from %1").arg(table));
        // Sorting makes the snapshot independent of the order the engine returns rows in.
        rows.sort();
        contents << QStringLiteral("%1: %2 rows").arg(table).arg(rows.size()) << rows;
    }
    for (const QString &generator : rowsOf(transaction, QStringLiteral("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
                                                                      "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1")))
        contents << generator + u'=' + rowsOf(transaction, QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).join(QString());
    transaction.commit();
    connection.disconnect();
    return contents;
}

// Everything in the folder and below it, for "nothing was left behind".
inline QStringList everyFile(const QString &folder)
{
    QStringList files;
    // Hidden files and every subfolder count too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}
