/*
 * Builds the SQL text of a table dataset's write statements as lists of lines, each column bound
 * to a parameter of its own name and the row found by :OLD_ID. configureTableDataSet hands these
 * to a DataSet together with the select and its refresh. The helper listed places the commas for
 * insertInto and update.
 */
#include "StatementText.h"

#include "DataSet.h"

namespace StatementText {
namespace {

QString listed(const QString &item, int i, int count)
{
    // Every item but the last gets a comma: with count 3, indices 0 and 1 end in "," and index 2
    // ends bare, just before the closing ")" or the WHERE.
    return item + (i + 1 < count ? QStringLiteral(",") : QString());
}

} // namespace

QStringList insertInto(const QString &table, const QStringList &columns)
{
    const int n = static_cast<int>(columns.size());
    QStringList lines{QStringLiteral("INSERT INTO %1(").arg(table)};
    for (int i = 0; i < n; ++i)
        lines.append(QStringLiteral("    ") + listed(columns.at(i), i, n));
    lines << QStringLiteral(")") << QStringLiteral("VALUES(");
    for (int i = 0; i < n; ++i)
        lines.append(QStringLiteral("    :") + listed(columns.at(i), i, n));
    lines.append(QStringLiteral(")"));
    return lines;
}

QStringList update(const QString &table, const QStringList &columns)
{
    // The first column is taken as the key and left out of SET: columns ID, A, B give the lines "A
    // = :A," and "B = :B".
    const QStringList set = columns.mid(1);
    const int n = static_cast<int>(set.size());
    QStringList lines{QStringLiteral("UPDATE %1").arg(table), QStringLiteral("SET ")};
    for (int i = 0; i < n; ++i)
        lines.append(QStringLiteral("    %1 = :%2").arg(set.at(i), listed(set.at(i), i, n)));
    lines << QStringLiteral("WHERE") << QStringLiteral("    ID = :OLD_ID");
    return lines;
}

QStringList deleteFrom(const QString &table)
{
    return {QStringLiteral("DELETE FROM"), QStringLiteral("    %1").arg(table), QStringLiteral("WHERE"),
            QStringLiteral("    ID = :OLD_ID")};
}

void configureTableDataSet(DataSet &ds, const QString &select, const QString &table, const QStringList &columns,
                           const QString &generator)
{
    ds.setSelectSql({select});
    ds.setRefreshSql({select, QStringLiteral("WHERE %1.ID = :OLD_ID").arg(table)});
    ds.setInsertSql(insertInto(table, columns));
    ds.setUpdateSql(update(table, columns));
    ds.setDeleteSql(deleteFrom(table));
    if (!generator.isEmpty())
        ds.setGenerator(QStringLiteral("ID"), generator);
}

} // namespace StatementText
