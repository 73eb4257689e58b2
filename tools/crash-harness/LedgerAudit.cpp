#include "LedgerAudit.h"

#include "Connection.h"
#include "Query.h"
#include "Transaction.h"

#include <QHash>

namespace {

using SaveRecord::Saved;

const QStringList Tables = {QStringLiteral("TBL_HARCAMA"), QStringLiteral("TBL_TAHSILAT")};

QString amountColumn(const QString &table)
{
    return table == QLatin1String("TBL_HARCAMA") ? QStringLiteral("HARCAMA") : QStringLiteral("TAHSILAT");
}

// Runs a select and hands each row to `row`.
template<typename Row>
void forEachRow(Transaction &transaction, const QString &sql, Row row)
{
    Query query(QStringLiteral("audit"), transaction);
    query.setSql({sql});
    query.execQuery();
    if (query.hasCurrentRecord()) {
        do {
            row(query);
        } while (query.next());
    }
    query.close();
}

struct Found
{
    qint64 count = 0;
    qint64 cents = 0;
};

// What the table holds, by plan group and by card key, with the broken ones named.
struct TableContents
{
    QHash<qint64, Found> plans;
    QHash<qint64, Found> cards;
};

TableContents readTable(Transaction &transaction, const QString &table, QStringList &partial)
{
    TableContents contents;
    const QString amount = amountColumn(table);
    forEachRow(transaction,
               QStringLiteral("select TAKSIT_ID, count(*), cast(sum(%1) * 100 as bigint), min(ACIKLAMA), "
                              "max(ACIKLAMA), min(ID), max(ID) from %2 where TAKSIT_ID is not null "
                              "group by TAKSIT_ID").arg(amount, table),
               [&](Query &q) {
                   const qint64 group = q.value(0).toLongLong();
                   const Found found{q.value(1).toLongLong(), q.value(2).toLongLong()};
                   contents.plans.insert(group, found);
                   const std::optional<SaveRecord::PlanShape> shape = SaveRecord::parsePlanDescription(q.value(3).toString());
                   const bool whole = shape && q.value(3) == q.value(4) && shape->count == found.count
                                   && shape->totalCents == found.cents && q.value(5).toLongLong() == group
                                   && q.value(6).toLongLong() == group + found.count - 1;
                   if (!whole)
                       partial.append(QStringLiteral("%1 plan %2: %3 records, %4 cents, described as \"%5\"")
                                          .arg(table).arg(group).arg(found.count).arg(found.cents)
                                          .arg(q.value(3).toString()));
               });
    forEachRow(transaction,
               QStringLiteral("select ID, cast(%1 * 100 as bigint), ACIKLAMA from %2 where TAKSIT_ID is null")
                   .arg(amount, table),
               [&](Query &q) {
                   const qint64 id = q.value(0).toLongLong();
                   const qint64 cents = q.value(1).toLongLong();
                   contents.cards.insert(id, Found{1, cents});
                   const std::optional<qint64> described = SaveRecord::parseCardDescription(q.value(2).toString());
                   if (q.value(1).isNull() || described != cents)
                       partial.append(QStringLiteral("%1 card %2: amount %3, described as \"%4\"")
                                          .arg(table).arg(id).arg(q.value(1).toString(), q.value(2).toString()));
               });
    return contents;
}

// Counts, for each index of the table, the rows it finds from the least value of its first
// column up, against the rows a plain scan finds with a value there.
void checkIndexes(Transaction &transaction, const QString &table, QStringList &misses)
{
    struct Index
    {
        QString name;
        QString column;
    };
    QList<Index> indexes;
    forEachRow(transaction,
               QStringLiteral("select trim(i.RDB$INDEX_NAME), trim(s.RDB$FIELD_NAME) from RDB$INDICES i "
                              "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                              "and s.RDB$FIELD_POSITION = 0 where i.RDB$RELATION_NAME = '%1'").arg(table),
               [&](Query &q) { indexes.append({q.value(0).toString(), q.value(1).toString()}); });
    for (const Index &index : std::as_const(indexes)) {
        qint64 scanned = 0;
        QVariant least;
        forEachRow(transaction,
                   QStringLiteral("select count(%1), min(%1) from %2 plan (%2 natural)").arg(index.column, table),
                   [&](Query &q) {
                       scanned = q.value(0).toLongLong();
                       least = q.value(1);
                   });
        if (scanned == 0)
            continue;
        Query query(QStringLiteral("audit"), transaction);
        query.setSql({QStringLiteral("select count(*) from %1 where %2 >= :LEAST plan (%1 index (%3))")
                          .arg(table, index.column, index.name)});
        query.setParam(QStringLiteral("LEAST"), least);
        query.execQuery();
        const qint64 found = query.value(0).toLongLong();
        query.close();
        if (found != scanned)
            misses.append(QStringLiteral("%1 index %2 finds %3 of the %4 rows with %5")
                              .arg(table, index.name).arg(found).arg(scanned).arg(index.column));
    }
}

} // namespace

AuditResult auditLedger(const QString &ledgerFile, const QList<Saved> &acknowledged)
{
    AuditResult result;
    Connection connection(QStringLiteral("audit"));
    connection.setDatabaseName(ledgerFile);
    connection.connect();
    QHash<QString, TableContents> tables;
    {
        Transaction transaction(connection);
        for (const QString &table : Tables) {
            tables.insert(table, readTable(transaction, table, result.partial));
            checkIndexes(transaction, table, result.indexMisses);
        }
        transaction.commit();
    }
    connection.disconnect();

    for (const Saved &saved : acknowledged) {
        const TableContents &contents = tables[saved.table];
        const QHash<qint64, Found> &where = saved.kind == Saved::Kind::Plan ? contents.plans : contents.cards;
        const auto it = where.constFind(saved.key);
        if (it == where.constEnd() || it->count != saved.count || it->cents != saved.cents)
            result.lost.append(saved);
    }
    return result;
}
