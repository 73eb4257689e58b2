/*
 * Posts, in one transaction, the recurring entries' occurrences that fall due up to a day as
 * expense and collection records. post reads the entries, lists each one's occurrences up to that
 * day, and locks the entries' rows: all at once, or one by one when another program holds one. It
 * then reads the occurrences already recorded in DUZENLI_KAYIT and queues the rest by kind.
 * writeRecords inserts each record with a generator key and its DUZENLI_KAYIT row, collecting
 * Posted items that summary totals per kind and currency. Any failure rolls the whole posting back
 * and rethrows.
 */
#include "RecurringPosting.h"

#include "Connection.h"
#include "DataError.h"
#include "Formats.h"
#include "Query.h"
#include "RecurringStore.h"
#include "Statement.h"
#include "TableOnce.h"
#include "Transaction.h"

#include <QSet>

#include <map>

namespace RecurringPosting {

namespace {

using Kind = RecurringEntry::Kind;

// Where a kind's records go, and the lists its keys point into.
struct Target
{
    // The record table, and the generator its ID keys are drawn from.
    QString table;
    QString generator;
    QString unitColumn, typeColumn, subtypeColumn, amountColumn;
    // The list tables the keys point into; an empty name (a collection's subtype) makes
    // forgetDeleted skip that key.
    QString unitList, typeList, subtypeList;
};

// Both targets are built at the first call; any kind other than Expense gets the collection one.
const Target &target(Kind kind)
{
    static const Target expense{QStringLiteral("TBL_HARCAMA"),        QStringLiteral("GEN_TBL_HARCAMA_ID"),
                                QStringLiteral("HARCAMA_BIRIMI"),     QStringLiteral("HARCAMA_TURU"),
                                QStringLiteral("HARCAMA_ALT_TURU"),   QStringLiteral("HARCAMA"),
                                QStringLiteral("TBL_HARCAMA_BIRIMI"), QStringLiteral("TBL_HARCAMA_TURU"),
                                QStringLiteral("TBL_HARCAMA_ALT_TURU")};
    static const Target collection{QStringLiteral("TBL_TAHSILAT"),        QStringLiteral("GEN_TBL_TAHSILAT_ID"),
                                   QStringLiteral("TAHSILAT_BIRIMI"),     QStringLiteral("TAHSILAT_TURU"),
                                   QString(),                             QStringLiteral("TAHSILAT"),
                                   QStringLiteral("TBL_TAHSILAT_BIRIMI"), QStringLiteral("TBL_TAHSILAT_TURU"),
                                   QString()};
    return kind == Kind::Expense ? expense : collection;
}

const QString InstrumentList = QStringLiteral("TBL_ODEME_ARACI");

// Every ID of the list table, read inside the posting's transaction.
QSet<qint64> keysOf(Transaction &transaction, const QString &table)
{
    QSet<qint64> keys;
    Query q(QStringLiteral("DuzenliListe"), transaction);
    q.setSql({QStringLiteral("select ID from %1").arg(table)});
    q.execQuery();
    for (; !q.eof(); q.next())
        keys.insert(q.field(0).asInteger());
    return keys;
}

// The lists an entry's keys point into, read once per posting.
class Lists
{
public:
    explicit Lists(Transaction &transaction) : m_transaction(transaction) {}

    // A table's keys are read only the first time it is asked about and answered from the cache
    // after that; QVariant::toLongLong turns a key that is not a number into 0.
    bool has(const QString &table, const QVariant &key)
    {
        auto found = m_keys.find(table);
        if (found == m_keys.end())
            found = m_keys.emplace(table, keysOf(m_transaction, table)).first;
        return found->second.contains(key.toLongLong());
    }

private:
    Transaction &m_transaction;
    // Lives as long as one posting, so a list row deleted after its first read is not seen.
    std::map<QString, QSet<qint64>> m_keys;
};

// An entry's key into a list that no longer has it: the entry forgets it (so the user is
// told once), and its records are written without it.
void forgetDeleted(Transaction &transaction, Lists &lists, RecurringEntry &entry, QStringList &notices)
{
    const Target &t = target(entry.kind);
    struct Key
    {
        QVariant *value;
        QString list;
        QString column;
        const char *what;
    };
    // Pointers into the entry: clearing a value changes the entry that writeRecords later copies,
    // so its records are written without that key.
    const Key keys[] = {
        {&entry.unit, t.unitList, QStringLiteral("BIRIM"), "birimi"},
        {&entry.type, t.typeList, QStringLiteral("TUR"), "türü"},
        {&entry.subtype, t.subtypeList, QStringLiteral("ALT_TUR"), "alt türü"},
        {&entry.instrument, InstrumentList, QStringLiteral("ODEME_ARACI"), "ödeme aracı"},
    };
    for (const Key &key : keys) {
        // Skipped: keys not chosen, lists the kind does not have, and keys the list still holds.
        if (key.value->isNull() || key.list.isEmpty() || lists.has(key.list, *key.value))
            continue;
        *key.value = QVariant();
        Query forget(QStringLiteral("DuzenliUnut"), transaction);
        // The column comes from the fixed table above; the update is part of the posting's
        // transaction and is undone with it.
        forget.setSql({QStringLiteral("update DUZENLI_ISLEM set %1 = null where ID = :ID").arg(key.column)});
        forget.setParam(QStringLiteral("ID"), entry.id);
        forget.execQuery();
        notices << QStringLiteral("\"%1\" düzenli işleminin %2 silinmiş; kayıtları %2 olmadan yazıldı.")
                       .arg(entry.description, QString::fromUtf8(key.what));
    }
}

// The outcome of locking one entry's row.
enum class Lock { Taken, HeldByAnother, Gone };

// Takes the entry's row for this transaction.
Lock lock(Query &q, qint64 id)
{
    // q is reused by post, so its previous statement is closed first.
    q.close();
    // AKTIF = 1 makes a paused entry return no row, the same as a deleted one.
    q.setSql({QStringLiteral("select ID from DUZENLI_ISLEM where ID = :ID and AKTIF = 1 with lock")});
    q.setParam(QStringLiteral("ID"), id);
    try {
        q.execQuery();
    } catch (const DbError &error) {
        // Only a lock conflict is an answer here; any other error reaches post, which rolls back.
        if (error.isLockConflict())
            return Lock::HeldByAnother;
        throw;
    }
    // Paused or deleted by another user since it was read: nothing to post.
    return q.recordCount() > 0 ? Lock::Taken : Lock::Gone;
}

// entry points into post's entries list, which is not changed once occurrences are queued, so the
// pointer stays valid through writeRecords.
struct Pending
{
    const RecurringEntry *entry;
    RecurrenceRule::Occurrence occurrence;
};

// Keys for `count` records of the table, drawn at once: the generator is not rolled back,
// so keys of a posting that then fails are simply never used.
qint64 firstKey(Transaction &transaction, const QString &generator, qint64 count)
{
    // gen_id adds count and returns the new value. With the generator at 100 and count 3, it
    // returns 103 and the first key is 101, so the keys are 101 to 103.
    Query q(QStringLiteral("DuzenliAnahtar"), transaction);
    q.setSql({QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(generator).arg(count)});
    q.execQuery();
    return q.field(0).asInteger() - count + 1;
}

void writeRecords(Transaction &transaction, Kind kind, const QList<Pending> &pending, Result &result)
{
    // Nothing to write: no keys are drawn either.
    if (pending.isEmpty())
        return;
    const Target &t = target(kind);
    // The last column depends on the kind: the subtype for expenses, KIMDEN for collections.
    QStringList columns{QStringLiteral("ID"),           QStringLiteral("TARIH"),        QStringLiteral("ACIKLAMA"),
                        t.unitColumn,                   t.typeColumn,                   QStringLiteral("ODEME_ARACI"),
                        QStringLiteral("PARA_BIRIMI"),  t.amountColumn,                 QStringLiteral("ODEME_TARIHI")};
    if (kind == Kind::Expense)
        columns << t.subtypeColumn;
    else
        columns << QStringLiteral("KIMDEN");
    QStringList markers;
    for (const QString &column : columns)
        markers << u':' + column;
    Statement record;
    record.prepare(transaction.connection(), transaction,
                   QStringLiteral("insert into %1 (%2) values (%3)").arg(t.table, columns.join(u','), markers.join(u',')));
    Statement occurrence;
    occurrence.prepare(transaction.connection(), transaction,
                       QStringLiteral("insert into DUZENLI_KAYIT (DUZENLI_ID, VADE, KAYIT_ID) values (:DUZENLI_ID, :VADE, :KAYIT_ID)"));

    // Each marker's column, once; per record only what differs from the record before is
    // bound again (an entry's records share all but their keys and dates).
    const QStringList &recordMarkers = record.markerNames();
    // For each marker, in the order the prepared statement reports them, the index of its column;
    // names are compared upper-cased, as the columns are written.
    std::vector<int> columnOf;
    for (const QString &name : recordMarkers)
        columnOf.push_back(static_cast<int>(columns.indexOf(name.toUpper())));
    // Both TARIH and ODEME_TARIHI take the occurrence's record date.
    const int dateColumns[] = {static_cast<int>(columns.indexOf(QStringLiteral("TARIH"))),
                               static_cast<int>(columns.indexOf(QStringLiteral("ODEME_TARIHI")))};
    const int keyColumn = static_cast<int>(columns.indexOf(QStringLiteral("ID")));
    std::vector<int> occurrenceColumn;
    for (const QString &name : occurrence.markerNames())
        occurrenceColumn.push_back(name.toUpper() == QLatin1String("DUZENLI_ID") ? 0 : name.toUpper() == QLatin1String("VADE") ? 1 : 2);

    // One key per pending record, drawn at once.
    qint64 key = firstKey(transaction, t.generator, pending.size());
    const RecurringEntry *previous = nullptr;
    for (const Pending &p : pending) {
        const RecurringEntry &e = *p.entry;
        const QVariant date = p.occurrence.date;
        for (size_t m = 0; m < columnOf.size(); ++m) {
            const int column = columnOf[m];
            // Skipping shared fields works because post queues all of an entry's occurrences one
            // after another, so an entry's records are consecutive.
            const bool perRecord = column == keyColumn || column == dateColumns[0] || column == dateColumns[1];
            if (!perRecord && previous == &e)
                continue;
            QVariant value;
            const QString &name = columns.at(column);
            // A collection has an empty subtypeColumn and an expense has no KIMDEN column, so
            // those branches never match the other kind.
            if (column == keyColumn)
                value = key;
            else if (perRecord)
                value = date;
            else if (name == QLatin1String("ACIKLAMA"))
                value = e.description.isEmpty() ? QVariant() : QVariant(e.description);
            else if (name == t.unitColumn)
                value = e.unit;
            else if (name == t.typeColumn)
                value = e.type;
            else if (name == t.subtypeColumn)
                value = e.subtype;
            else if (name == QLatin1String("ODEME_ARACI"))
                value = e.instrument;
            else if (name == QLatin1String("PARA_BIRIMI"))
                value = e.currency.isEmpty() ? QVariant() : QVariant(e.currency);
            else if (name == t.amountColumn)
                value = QVariant::fromValue(e.amount);
            else if (name == QLatin1String("KIMDEN"))
                value = e.fromWhom.isEmpty() ? QVariant() : QVariant(e.fromWhom);
            record.bindMarker(transaction, static_cast<int>(m), value);
        }
        record.execute(transaction);
        // The occurrence row pairs the entry and its due day (not the moved date) with the record;
        // post reads these rows to skip what is already posted.
        const QVariant occurrenceValues[] = {e.id, p.occurrence.due, key};
        for (size_t m = 0; m < occurrenceColumn.size(); ++m)
            occurrence.bindMarker(transaction, static_cast<int>(m), occurrenceValues[occurrenceColumn[m]]);
        occurrence.execute(transaction);
        result.posted << Posted{kind, e.id, p.occurrence.due, key, p.occurrence.date, e.description, e.amount, e.currency};
        previous = &e;
        // Keys are consecutive in pending order, matching the range firstKey drew.
        ++key;
    }
}

} // namespace

// today bounds the records' dates; occurrences dated later wait for a later posting.
Result post(Connection &connection, const QDate &today)
{
    Result result;
    Transaction transaction(connection, QStringLiteral("DuzenliIslemler"));
    try {
        QList<RecurringEntry> entries = RecurringStore::entries(transaction, true);
        // Holds the occurrence lists by the index of their entry in entries.
        QList<QList<RecurrenceRule::Occurrence>> due;
        // The smallest due day of any entry's first occurrence; occurrences come in order, so it
        // bounds which DUZENLI_KAYIT rows need reading.
        QDate earliest;
        for (const RecurringEntry &entry : std::as_const(entries)) {
            due << RecurrenceRule::occurrencesUpTo(entry.rule, today);
            if (!due.last().isEmpty() && (!earliest.isValid() || due.last().first().due < earliest))
                earliest = due.last().first().due;
        }
        // Nothing due: the transaction is committed and the result is empty.
        if (!earliest.isValid()) {
            transaction.commit();
            return result;
        }
        Query q(QStringLiteral("DuzenliKilit"), transaction);
        // Every entry with something due is taken at once; when another program holds one of
        // them, each is taken on its own and the ones held are left to that program.
        QSet<qint64> taken;
        bool allTaken = true;
        // One statement locks every active row with ILK_TARIH up to today; a conflict on any one
        // row fails all of them.
        q.setSql({QStringLiteral("select ID from DUZENLI_ISLEM where AKTIF = 1 and ILK_TARIH <= :BUGUN with lock")});
        q.setParam(QStringLiteral("BUGUN"), today);
        try {
            for (q.execQuery(); !q.eof(); q.next())
                taken.insert(q.field(0).asInteger());
        } catch (const DbError &error) {
            if (!error.isLockConflict())
                throw;
            allTaken = false;
        }
        if (!allTaken) {
            // Any rows the failed statement had already listed are dropped, and each entry with
            // something due is locked on its own.
            taken.clear();
            for (int i = 0; i < entries.size(); ++i) {
                if (due.at(i).isEmpty())
                    continue;
                const Lock lockState = lock(q, entries.at(i).id);
                // A Gone entry is skipped without a notice.
                if (lockState == Lock::Taken)
                    taken.insert(entries.at(i).id);
                else if (lockState == Lock::HeldByAnother)
                    result.notices << QStringLiteral("\"%1\" düzenli işlemi şu anda başka bir kullanıcıda; bir sonraki "
                                                     "girişte kaydedilecek.")
                                          .arg(entries.at(i).description);
            }
        }
        // Read under the locks: what another workstation posted and committed is here.
        QHash<qint64, QSet<QDate>> posted;
        q.close();
        q.setSql({QStringLiteral("select DUZENLI_ID, VADE from DUZENLI_KAYIT where VADE >= :ILK")});
        // Occurrences due before earliest are not among the candidates, so older rows are not
        // read.
        q.setParam(QStringLiteral("ILK"), earliest);
        for (q.execQuery(); !q.eof(); q.next())
            posted[q.field(0).asInteger()].insert(q.field(1).asDate());
        q.close();

        Lists lists(transaction);
        // Index 0 holds expenses, index 1 collections.
        QList<Pending> pending[2];
        for (int i = 0; i < entries.size(); ++i) {
            RecurringEntry &entry = entries[i];
            // Entries without a lock are skipped: held by another program, gone, or not returned
            // by the single lock query.
            if (!taken.contains(entry.id))
                continue;
            const QSet<QDate> &done = posted[entry.id];
            bool first = true;
            for (const RecurrenceRule::Occurrence &occurrence : due.at(i)) {
                if (done.contains(occurrence.due))
                    continue;
                // Runs once per entry and only when it has something to post, before its first
                // Pending copies the entry's address.
                if (first)
                    forgetDeleted(transaction, lists, entry, result.notices);
                first = false;
                pending[entry.kind == Kind::Expense ? 0 : 1] << Pending{&entry, occurrence};
            }
        }
        // Expenses are written before collections; each kind draws keys from its own generator.
        writeRecords(transaction, Kind::Expense, pending[0], result);
        writeRecords(transaction, Kind::Collection, pending[1], result);
        transaction.commit();
    } catch (...) {
        // Undoes the records, key removals and occurrence rows together before rethrowing.
        rollbackQuietly(transaction);
        throw;
    }
    return result;
}

// Empty when nothing was posted.
QString summary(const Result &result)
{
    if (result.posted.isEmpty())
        return {};
    struct Sums
    {
        int count = 0;
        // A std::map keeps currencies in sorted order; records without a currency are summed under
        // the empty name.
        std::map<QString, Money> byCurrency;
    };
    Sums sums[2];
    for (const Posted &p : result.posted) {
        Sums &s = sums[p.kind == Kind::Expense ? 0 : 1];
        ++s.count;
        s.byCurrency[p.currency] += p.amount;
    }
    QStringList parts;
    const char *names[2] = {"harcama", "tahsilat"};
    for (int k = 0; k < 2; ++k) {
        if (sums[k].count == 0)
            continue;
        QStringList amounts;
        // Each currency's total is formatted with ",0.00", followed by the currency name when
        // there is one. For example, expenses of 100 and 50 in TRY and one collection in USD make
        // "3 düzenli işlem kaydedildi: 2 harcama (…TRY), 1 tahsilat (…USD)".
        for (const auto &[currency, amount] : sums[k].byCurrency)
            amounts << (Formats::formatNumber(QStringLiteral(",0.00"), amount) + (currency.isEmpty() ? QString() : u' ' + currency));
        parts << QStringLiteral("%1 %2 (%3)").arg(sums[k].count).arg(QString::fromUtf8(names[k]), amounts.join(QStringLiteral(", ")));
    }
    return QStringLiteral("%1 düzenli işlem kaydedildi: %2").arg(result.posted.size()).arg(parts.join(QStringLiteral(", ")));
}

} // namespace RecurringPosting
