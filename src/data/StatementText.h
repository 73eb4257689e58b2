#pragma once

#include <QString>
#include <QStringList>

class DataSet;

// The write statements of a table dataset, as lines: every column with a parameter of
// its own name, the row found by ":OLD_ID". Both data modules build theirs with these.
namespace StatementText {

QStringList insertInto(const QString &table, const QStringList &columns);
// Sets every column but the first (the key).
QStringList update(const QString &table, const QStringList &columns);
QStringList deleteFrom(const QString &table);

// A dataset over a whole table: the select, its refresh by key, the three write
// statements and, unless empty, the generator that keys new records.
void configureTableDataSet(DataSet &ds, const QString &select, const QString &table, const QStringList &columns,
                           const QString &generator);

} // namespace StatementText
