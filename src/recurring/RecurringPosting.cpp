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
    QString table;
    QString generator;
    QString unitColumn, typeColumn, subtypeColumn, amountColumn;
    QString unitList, typeList, subtypeList;
};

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

    bool has(const QString &table, const QVariant &key)
    {
        auto found = m_keys.find(table);
        if (found == m_keys.end())
            found = m_keys.emplace(table, keysOf(m_transaction, table)).first;
        return found->second.contains(key.toLongLong());
    }

private:
    Transaction &m_transaction;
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
    const Key keys[] = {
        {&entry.unit, t.unitList, QStringLiteral("BIRIM"), "birimi"},
        {&entry.type, t.typeList, QStringLiteral("TUR"), "türü"},
        {&entry.subtype, t.subtypeList, QStringLiteral("ALT_TUR"), "alt türü"},
        {&entry.instrument, InstrumentList, QStringLiteral("ODEME_ARACI"), "ödeme aracı"},
    };
    for (const Key &key : keys) {
        if (key.value->isNull() || key.list.isEmpty() || lists.has(key.list, *key.value))
            continue;
        *key.value = QVariant();
        Query forget(QStringLiteral("DuzenliUnut"), transaction);
        forget.setSql({QStringLiteral("update DUZENLI_ISLEM set %1 = null where ID = :ID").arg(key.column)});
        forget.setParam(QStringLiteral("ID"), entry.id);
        forget.execQuery();
        notices << QStringLiteral("\"%1\" düzenli işleminin %2 silinmiş; kayıtları %2 olmadan yazıldı.")
                       .arg(entry.description, QString::fromUtf8(key.what));
    }
}

enum class Lock { Taken, HeldByAnother, Gone };

// Takes the entry's row for this transaction.
Lock lock(Query &q, qint64 id)
{
    q.close();
    q.setSql({QStringLiteral("select ID from DUZENLI_ISLEM where ID = :ID and AKTIF = 1 with lock")});
    q.setParam(QStringLiteral("ID"), id);
    try {
        q.execQuery();
    } catch (const DbError &error) {
        if (error.isLockConflict())
            return Lock::HeldByAnother;
        throw;
    }
    // Paused or deleted by another user since it was read: nothing to post.
    return q.recordCount() > 0 ? Lock::Taken : Lock::Gone;
}

QSet<QDate> postedDays(Query &q, qint64 id)
{
    q.close();
    q.setSql({QStringLiteral("select VADE from DUZENLI_KAYIT where DUZENLI_ID = :ID")});
    q.setParam(QStringLiteral("ID"), id);
    q.execQuery();
    QSet<QDate> days;
    for (; !q.eof(); q.next())
        days.insert(q.field(0).asDate());
    return days;
}

struct Pending
{
    const RecurringEntry *entry;
    RecurrenceRule::Occurrence occurrence;
};

// Keys for `count` records of the table, drawn at once: the generator is not rolled back,
// so keys of a posting that then fails are simply never used.
qint64 firstKey(Transaction &transaction, const QString &generator, qint64 count)
{
    Query q(QStringLiteral("DuzenliAnahtar"), transaction);
    q.setSql({QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(generator).arg(count)});
    q.execQuery();
    return q.field(0).asInteger() - count + 1;
}

// Binds the values by the names of the statement's markers.
void bindAll(Statement &statement, Transaction &transaction, const QMap<QString, QVariant> &values)
{
    const QStringList &names = statement.markerNames();
    for (int i = 0; i < names.size(); ++i)
        statement.bindMarker(transaction, i, values.value(names.at(i).toUpper()));
}

void writeRecords(Transaction &transaction, Kind kind, const QList<Pending> &pending, Result &result)
{
    if (pending.isEmpty())
        return;
    const Target &t = target(kind);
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

    qint64 key = firstKey(transaction, t.generator, pending.size());
    for (const Pending &p : pending) {
        const RecurringEntry &e = *p.entry;
        QMap<QString, QVariant> values{
            {QStringLiteral("ID"), key},
            {QStringLiteral("TARIH"), p.occurrence.date},
            {QStringLiteral("ACIKLAMA"), e.description.isEmpty() ? QVariant() : QVariant(e.description)},
            {t.unitColumn, e.unit},
            {t.typeColumn, e.type},
            {QStringLiteral("ODEME_ARACI"), e.instrument},
            {QStringLiteral("PARA_BIRIMI"), e.currency.isEmpty() ? QVariant() : QVariant(e.currency)},
            {t.amountColumn, QVariant::fromValue(e.amount)},
            // Due on its day: the records the posting makes are what falls due next.
            {QStringLiteral("ODEME_TARIHI"), p.occurrence.date},
        };
        if (kind == Kind::Expense)
            values.insert(t.subtypeColumn, e.subtype);
        else
            values.insert(QStringLiteral("KIMDEN"), e.fromWhom.isEmpty() ? QVariant() : QVariant(e.fromWhom));
        bindAll(record, transaction, values);
        record.execute(transaction);
        bindAll(occurrence, transaction,
                {{QStringLiteral("DUZENLI_ID"), e.id}, {QStringLiteral("VADE"), p.occurrence.due}, {QStringLiteral("KAYIT_ID"), key}});
        occurrence.execute(transaction);
        result.posted << Posted{kind, e.id, p.occurrence.due, key, p.occurrence.date, e.description, e.amount, e.currency};
        ++key;
    }
}

} // namespace

Result post(Connection &connection, const QDate &today)
{
    Result result;
    Transaction transaction(connection, QStringLiteral("DuzenliIslemler"));
    try {
        QList<RecurringEntry> entries = RecurringStore::entries(transaction, true);
        Lists lists(transaction);
        Query q(QStringLiteral("DuzenliKilit"), transaction);
        QList<Pending> pending[2];
        for (RecurringEntry &entry : entries) {
            const QList<RecurrenceRule::Occurrence> due = RecurrenceRule::occurrencesUpTo(entry.rule, today);
            if (due.isEmpty())
                continue;
            const Lock taken = lock(q, entry.id);
            if (taken == Lock::Gone)
                continue;
            if (taken == Lock::HeldByAnother) {
                result.notices << QStringLiteral("\"%1\" düzenli işlemi şu anda başka bir kullanıcıda; bir sonraki "
                                                 "girişte kaydedilecek.")
                                      .arg(entry.description);
                continue;
            }
            // Read under the lock: what another workstation posted and committed is here.
            const QSet<QDate> posted = postedDays(q, entry.id);
            bool first = true;
            for (const RecurrenceRule::Occurrence &occurrence : due) {
                if (posted.contains(occurrence.due))
                    continue;
                if (first)
                    forgetDeleted(transaction, lists, entry, result.notices);
                first = false;
                pending[entry.kind == Kind::Expense ? 0 : 1] << Pending{&entry, occurrence};
            }
        }
        q.close();
        writeRecords(transaction, Kind::Expense, pending[0], result);
        writeRecords(transaction, Kind::Collection, pending[1], result);
        transaction.commit();
    } catch (...) {
        rollbackQuietly(transaction);
        throw;
    }
    return result;
}

QString summary(const Result &result)
{
    if (result.posted.isEmpty())
        return {};
    struct Sums
    {
        int count = 0;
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
        for (const auto &[currency, amount] : sums[k].byCurrency)
            amounts << (Formats::formatNumber(QStringLiteral(",0.00"), amount) + (currency.isEmpty() ? QString() : u' ' + currency));
        parts << QStringLiteral("%1 %2 (%3)").arg(sums[k].count).arg(QString::fromUtf8(names[k]), amounts.join(QStringLiteral(", ")));
    }
    return QStringLiteral("%1 düzenli işlem kaydedildi: %2").arg(result.posted.size()).arg(parts.join(QStringLiteral(", ")));
}

} // namespace RecurringPosting
