/*
 * Reads a ledger after a kill, through a connection of its own, and compares it with the saves the
 * driver acknowledged. readTable groups the plan records of each table by TAKSIT_ID and collects
 * the remaining non-recurring records one by one, checking each against the size and amount its
 * description carries. checkIndexes compares what each index of the table finds with a plain scan,
 * and auditPostings checks each recurring entry's occurrence rows against their records.
 * auditLedger runs all of these inside one transaction, commits and disconnects, and only then
 * looks up each acknowledged save in the collected maps. Broken findings go to the caller's string
 * lists as readable lines.
 */
#include "LedgerAudit.h"

#include "Connection.h"
#include "Query.h"
#include "RecurringStore.h"
#include "Transaction.h"

#include <QHash>

namespace {

using SaveRecord::Saved;

// The two ledger tables. auditLedger and the orphan check in auditPostings both walk them in this
// order.
const QStringList Tables = {QStringLiteral("TBL_HARCAMA"), QStringLiteral("TBL_TAHSILAT")};

QString amountColumn(const QString &table)
{
    // Any table other than TBL_HARCAMA maps to TAHSILAT, so callers pass only one of the two names
    // in Tables.
    return table == QLatin1String("TBL_HARCAMA") ? QStringLiteral("HARCAMA") : QStringLiteral("TAHSILAT");
}

// Runs a select and hands each row to `row`.
template<typename Row>
void forEachRow(Transaction &transaction, const QString &sql, Row row)
{
    Query query(QStringLiteral("audit"), transaction);
    query.setSql({sql});
    query.execQuery();
    // The do/while relies on execQuery already standing on the first row when there is one. It
    // hands that row over before next() moves on, so an empty result calls `row` zero times.
    if (query.hasCurrentRecord()) {
        do {
            row(query);
        } while (query.next());
    }
    query.close();
}

// For a plan, how many records its group holds and their sum in cents. For a card, always 1 and
// the card's own amount.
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

// Appends one line to `partial` for each plan group or card whose records disagree with their
// description. Broken groups and cards are still stored in the returned maps, so auditLedger can
// also compare them with what was acknowledged.
TableContents readTable(Transaction &transaction, const QString &table, QStringList &partial)
{
    TableContents contents;
    const QString amount = amountColumn(table);
    // The sum is multiplied by 100 and cast to bigint to get whole cents that compare exactly with
    // the description. For example, amounts 10.50 and 4.25 give 1475. min and max of ACIKLAMA and
    // of ID come back together to test the group in one row.
    forEachRow(transaction,
               QStringLiteral("select TAKSIT_ID, count(*), cast(sum(%1) * 100 as bigint), min(ACIKLAMA), "
                              "max(ACIKLAMA), min(ID), max(ID) from %2 where TAKSIT_ID is not null "
                              "group by TAKSIT_ID").arg(amount, table),
               [&](Query &q) {
                   const qint64 group = q.value(0).toLongLong();
                   const Found found{q.value(1).toLongLong(), q.value(2).toLongLong()};
                   contents.plans.insert(group, found);
                   const std::optional<SaveRecord::PlanShape> shape = SaveRecord::parsePlanDescription(q.value(3).toString());
                   // A plan is whole only when all of the following hold. Its description parses.
                   // Its smallest and largest descriptions are equal, so every record carries the
                   // same one. The count and total match the description. Its IDs run without a
                   // gap from the group number. For example, group 40 with count 3 must hold IDs
                   // 40 to 42.
                   const bool whole = shape && q.value(3) == q.value(4) && shape->count == found.count
                                   && shape->totalCents == found.cents && q.value(5).toLongLong() == group
                                   && q.value(6).toLongLong() == group + found.count - 1;
                   if (!whole)
                       partial.append(QStringLiteral("%1 plan %2: %3 records, %4 cents, described as \"%5\"")
                                          .arg(table).arg(group).arg(found.count).arg(found.cents)
                                          .arg(q.value(3).toString()));
               });
    // The records of the recurring entries are judged with their occurrences (auditPostings).
    forEachRow(transaction,
               QStringLiteral("select ID, cast(%1 * 100 as bigint), ACIKLAMA from %2 where TAKSIT_ID is null "
                              "and (ACIKLAMA is null or ACIKLAMA not starting with 'duzenli ')")
                   .arg(amount, table),
               [&](Query &q) {
                   const qint64 id = q.value(0).toLongLong();
                   const qint64 cents = q.value(1).toLongLong();
                   // Each card is keyed by its own ID with a count of 1. A duplicate ID cannot
                   // occur here, since ID identifies the row.
                   contents.cards.insert(id, Found{1, cents});
                   const std::optional<qint64> described = SaveRecord::parseCardDescription(q.value(2).toString());
                   // A null amount marks the card partial, and so does an unparsable description,
                   // because nullopt never equals a number. A described amount that differs from
                   // the stored one does too.
                   if (q.value(1).isNull() || described != cents)
                       partial.append(QStringLiteral("%1 card %2: amount %3, described as \"%4\"")
                                          .arg(table).arg(id).arg(q.value(1).toString(), q.value(2).toString()));
               });
    return contents;
}

// Every entry posted whole or not at all: its occurrence rows each with its record (of the
// entry's kind, dated on its due day, of its amount), all its occurrences up to the posting
// day or none, and no record of an entry without its occurrence row. Returns the
// occurrences posted of each entry.
QHash<qint64, qint64> auditPostings(Transaction &transaction, QStringList &partial)
{
    // Maps each entry ID to the number of occurrence rows found for it. The number is stored even
    // when the entry is broken.
    QHash<qint64, qint64> postedOf;
    for (const RecurringEntry &entry : RecurringStore::entries(transaction)) {
        const bool expense = entry.kind == RecurringEntry::Kind::Expense;
        const QString table = expense ? QStringLiteral("TBL_HARCAMA") : QStringLiteral("TBL_TAHSILAT");
        const QString amount = expense ? QStringLiteral("HARCAMA") : QStringLiteral("TAHSILAT");
        qint64 rows = 0, whole = 0;
        // count(*) counts every occurrence row of the entry. count(r.ID) counts only those whose
        // KAYIT_ID leads to a record in the entry's table dated on the due day VADE, with the
        // entry's amount and description. The left join keeps occurrence rows without a matching
        // record, so the two counts differ.
        forEachRow(transaction,
                   QStringLiteral("select count(*), count(r.ID) from DUZENLI_KAYIT k left join %1 r on r.ID = k.KAYIT_ID "
                                  "and r.TARIH = k.VADE and r.%2 = %3 and r.ACIKLAMA = '%4' where k.DUZENLI_ID = %5")
                       .arg(table, amount, entry.amount.toString().replace(u',', u'.'), entry.description)
                       .arg(entry.id),
                   [&](Query &q) {
                       rows = q.value(0).toLongLong();
                       whole = q.value(1).toLongLong();
                   });
        // How many occurrences the rule yields up to the posting day the driver also posts to.
        const qint64 expected = RecurrenceRule::occurrencesUpTo(entry.rule, SaveRecord::postingDay()).size();
        postedOf.insert(entry.id, rows);
        // Zero rows passes, because the posting transaction never committed. Anything else must
        // have every row matched and exactly the expected count. For example, 3 rows of 5 expected
        // is partial.
        if (whole != rows || (rows != 0 && rows != expected))
            partial.append(QStringLiteral("entry %1: %2 occurrences posted of %3, %4 with their records")
                               .arg(entry.id).arg(rows).arg(expected).arg(whole));
    }
    // The reverse direction: any record described as a recurring posting that no occurrence row of
    // an entry of the same kind points at.
    for (const QString &table : Tables) {
        // KAYIT_TURU holds H for entries of TBL_HARCAMA and T for TBL_TAHSILAT. Matching it keeps
        // a record from being claimed by an entry of the other table.
        const QString kindCode = table == QLatin1String("TBL_HARCAMA") ? QStringLiteral("H") : QStringLiteral("T");
        forEachRow(transaction,
                   QStringLiteral("select r.ID from %1 r where r.ACIKLAMA starting with 'duzenli ' and not exists "
                                  "(select 1 from DUZENLI_KAYIT k join DUZENLI_ISLEM e on e.ID = k.DUZENLI_ID "
                                  "where k.KAYIT_ID = r.ID and e.KAYIT_TURU = '%2')")
                       .arg(table, kindCode),
                   [&](Query &q) {
                       partial.append(QStringLiteral("%1 record %2 of a recurring entry without its occurrence")
                                          .arg(table).arg(q.value(0).toLongLong()));
                   });
    }
    return postedOf;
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
    // Reads the first column of each index on the table from the system tables. trim lets the
    // names be put into the SQL below as they stand.
    forEachRow(transaction,
               QStringLiteral("select trim(i.RDB$INDEX_NAME), trim(s.RDB$FIELD_NAME) from RDB$INDICES i "
                              "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                              "and s.RDB$FIELD_POSITION = 0 where i.RDB$RELATION_NAME = '%1'").arg(table),
               [&](Query &q) { indexes.append({q.value(0).toString(), q.value(1).toString()}); });
    for (const Index &index : std::as_const(indexes)) {
        qint64 scanned = 0;
        QVariant least;
        // The natural plan forces a full scan. count(column) counts rows with a value in the
        // column, and min gives the smallest such value.
        forEachRow(transaction,
                   QStringLiteral("select count(%1), min(%1) from %2 plan (%2 natural)").arg(index.column, table),
                   [&](Query &q) {
                       scanned = q.value(0).toLongLong();
                       least = q.value(1);
                   });
        // A column with no value at all has nothing to compare, and :LEAST would be null, so the
        // index is skipped.
        if (scanned == 0)
            continue;
        Query query(QStringLiteral("audit"), transaction);
        // Because :LEAST is the smallest value, every row with a value qualifies. The forced index
        // plan therefore matches the scan only if the index reaches every row. For example, a scan
        // of 120 against 118 found is a miss.
        query.setSql({QStringLiteral("select count(*) from %1 where %2 >= :LEAST plan (%1 index (%3))")
                          .arg(table, index.column, index.name)});
        query.setParam(QStringLiteral("LEAST"), least);
        query.execQuery();
        // count(*) always yields exactly one row, so the value is read without a hasCurrentRecord
        // check.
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
    QHash<qint64, qint64> postings;
    {
        // All reads share one transaction, which is committed before the connection is dropped.
        // Everything compared below is already held in memory.
        Transaction transaction(connection);
        for (const QString &table : Tables) {
            tables.insert(table, readTable(transaction, table, result.partial));
            checkIndexes(transaction, table, result.indexMisses);
        }
        postings = auditPostings(transaction, result.partial);
        transaction.commit();
    }
    connection.disconnect();

    for (const Saved &saved : acknowledged) {
        if (saved.kind == Saved::Kind::Posting) {
            // An entry missing from the map yields -1, which no acknowledged count matches, so it
            // is lost. An entry acknowledged with 0 posted passes when it has no rows.
            if (postings.value(saved.key, -1) != saved.count)
                result.lost.append(saved);
            continue;
        }
        const TableContents &contents = tables[saved.table];
        const QHash<qint64, Found> &where = saved.kind == Saved::Kind::Plan ? contents.plans : contents.cards;
        const auto it = where.constFind(saved.key);
        // A save is lost when its key is absent or its count or cents differ. For example, a plan
        // acknowledged with 12 records and 500000 cents but holding 11 records in the ledger is
        // lost.
        if (it == where.constEnd() || it->count != saved.count || it->cents != saved.cents)
            result.lost.append(saved);
    }
    return result;
}
