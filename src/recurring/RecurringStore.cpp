/*
 * Reads and writes the recurring entries of DUZENLI_ISLEM in the caller's Transaction, and builds
 * a new entry from an expense or collection record. One column list drives the select, the insert
 * and the update, so the column names, the parameter names and what read() takes stay in step.
 * setParams writes an entry into a query, and read turns a row back into an entry. readCardFields
 * is shared by read and entryFromRecord, so entryFromRecord renames the ledger's columns to
 * DUZENLI_ISLEM's names.
 */
#include "RecurringStore.h"

#include "AppError.h"
#include "Query.h"
#include "Transaction.h"

namespace RecurringStore {

namespace {

// The columns besides ID, in one order for the select, the insert's columns and markers and the
// update's set list; each marker is named as its column, so a column added here needs its setParam
// and a line in read.
const QStringList Columns = {
    QStringLiteral("KAYIT_TURU"), QStringLiteral("ACIKLAMA"), QStringLiteral("BIRIM"),     QStringLiteral("TUR"),
    QStringLiteral("ALT_TUR"),    QStringLiteral("ODEME_ARACI"), QStringLiteral("KIMDEN"), QStringLiteral("PARA_BIRIMI"),
    QStringLiteral("TUTAR"),      QStringLiteral("KURAL"),    QStringLiteral("GUN"),       QStringLiteral("ARALIK"),
    QStringLiteral("ILK_TARIH"),  QStringLiteral("SON_TARIH"), QStringLiteral("ADET"),     QStringLiteral("IS_GUNU"),
    QStringLiteral("AKTIF"),
};

// Empty texts are stored as null, not as an empty string.
QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Values that do not belong to the entry's kind or rule are written as null: the subtype only for
// an expense, the sender only for a collection, GUN only for a monthly rule, ARALIK only for an
// every-days rule; the flags go in as 1 or 0.
void setParams(Query &query, const RecurringEntry &e)
{
    const bool expense = e.kind == RecurringEntry::Kind::Expense;
    query.setParam(QStringLiteral("KAYIT_TURU"), e.kindCode());
    query.setParam(QStringLiteral("ACIKLAMA"), nullIfEmpty(e.description));
    query.setParam(QStringLiteral("BIRIM"), e.unit);
    query.setParam(QStringLiteral("TUR"), e.type);
    query.setParam(QStringLiteral("ALT_TUR"), expense ? e.subtype : QVariant());
    query.setParam(QStringLiteral("ODEME_ARACI"), e.instrument);
    query.setParam(QStringLiteral("KIMDEN"), expense ? QVariant() : nullIfEmpty(e.fromWhom));
    query.setParam(QStringLiteral("PARA_BIRIMI"), nullIfEmpty(e.currency));
    query.setParam(QStringLiteral("TUTAR"), QVariant::fromValue(e.amount));
    query.setParam(QStringLiteral("KURAL"), static_cast<int>(e.rule.kind));
    query.setParam(QStringLiteral("GUN"), e.rule.kind == RecurrenceRule::Kind::Monthly ? QVariant(e.rule.day) : QVariant());
    query.setParam(QStringLiteral("ARALIK"),
                   e.rule.kind == RecurrenceRule::Kind::EveryDays ? QVariant(e.rule.interval) : QVariant());
    query.setParam(QStringLiteral("ILK_TARIH"), e.rule.start);
    query.setParam(QStringLiteral("SON_TARIH"), e.rule.end.isValid() ? QVariant(e.rule.end) : QVariant());
    query.setParam(QStringLiteral("ADET"), e.rule.count ? QVariant(*e.rule.count) : QVariant());
    query.setParam(QStringLiteral("IS_GUNU"), e.rule.workdaysOnly ? 1 : 0);
    query.setParam(QStringLiteral("AKTIF"), e.active ? 1 : 0);
}

// Keeps an empty key apart from a key of 0: a null column gives an invalid QVariant, which
// setParams writes back as null.
QVariant keyOrNull(const Field &field)
{
    return field.isNull() ? QVariant() : QVariant(field.asInteger());
}

// The fields a record copies, from a row that names them as DUZENLI_ISLEM does.
void readCardFields(Query &q, RecurringEntry &e)
{
    e.description = q.field(QStringLiteral("ACIKLAMA")).asString();
    e.unit = keyOrNull(q.field(QStringLiteral("BIRIM")));
    e.type = keyOrNull(q.field(QStringLiteral("TUR")));
    e.subtype = keyOrNull(q.field(QStringLiteral("ALT_TUR")));
    e.instrument = keyOrNull(q.field(QStringLiteral("ODEME_ARACI")));
    e.fromWhom = q.field(QStringLiteral("KIMDEN")).asString();
    e.currency = q.field(QStringLiteral("PARA_BIRIMI")).asString();
    e.amount = q.field(QStringLiteral("TUTAR")).asMoney();
}

// KAYIT_TURU "T" reads as a collection and any other code as an expense; ADET sets a count only
// when it is not null, so an entry without one keeps the rule's default.
RecurringEntry read(Query &q)
{
    RecurringEntry e;
    e.id = q.field(QStringLiteral("ID")).asInteger();
    e.kind = q.field(QStringLiteral("KAYIT_TURU")).asString() == QLatin1String("T") ? RecurringEntry::Kind::Collection
                                                                                    : RecurringEntry::Kind::Expense;
    readCardFields(q, e);
    e.rule.kind = static_cast<RecurrenceRule::Kind>(q.field(QStringLiteral("KURAL")).asInteger());
    e.rule.day = static_cast<int>(q.field(QStringLiteral("GUN")).asInteger());
    e.rule.interval = static_cast<int>(q.field(QStringLiteral("ARALIK")).asInteger());
    e.rule.start = q.field(QStringLiteral("ILK_TARIH")).asDate();
    e.rule.end = q.field(QStringLiteral("SON_TARIH")).asDate();
    if (!q.field(QStringLiteral("ADET")).isNull())
        e.rule.count = static_cast<int>(q.field(QStringLiteral("ADET")).asInteger());
    e.rule.workdaysOnly = q.field(QStringLiteral("IS_GUNU")).asInteger() != 0;
    e.active = q.field(QStringLiteral("AKTIF")).asInteger() != 0;
    return e;
}

} // namespace

QString selectColumns()
{
    return QStringLiteral("select ID, ") + Columns.join(QStringLiteral(", ")) + QStringLiteral(" from DUZENLI_ISLEM");
}

// Rows come in ID order, and save draws IDs from a generator that counts up by one, so this is the
// order in which save inserted them.
QList<RecurringEntry> entries(Transaction &transaction, bool activeOnly)
{
    Query q(QStringLiteral("DuzenliIslemler"), transaction);
    q.setSql({selectColumns(), activeOnly ? QStringLiteral(" where AKTIF = 1") : QString(), QStringLiteral(" order by ID")});
    q.execQuery();
    QList<RecurringEntry> list;
    for (; !q.eof(); q.next())
        list << read(q);
    return list;
}

void save(Transaction &transaction, RecurringEntry &entry)
{
    // The rule is checked before any query runs, so a refused entry leaves the transaction and the
    // entry as they were.
    if (const RecurrenceRule::Problem problem = RecurrenceRule::check(entry.rule); problem != RecurrenceRule::Problem::None)
        throw AppError(RecurrenceRule::problemText(problem));
    Query q(QStringLiteral("DuzenliIslemYaz"), transaction);
    if (entry.id == 0) {
        // rdb$database has exactly one row, so this select draws exactly one new key.
        q.setSql({QStringLiteral("select gen_id(GEN_DUZENLI_ISLEM_ID, 1) from rdb$database")});
        q.execQuery();
        const qint64 id = q.field(0).asInteger();
        QStringList markers;
        for (const QString &column : Columns)
            markers << u':' + column;
        // The same query object runs the insert, so the select is closed before its SQL is
        // replaced.
        q.close();
        q.setSql({QStringLiteral("insert into DUZENLI_ISLEM (ID, %1) values (:ID, %2)")
                      .arg(Columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")))});
        setParams(q, entry);
        q.setParam(QStringLiteral("ID"), id);
        q.execQuery();
        // The key is set only after the insert ran, so an insert that throws leaves id 0 and
        // another save draws a fresh key.
        entry.id = id;
        return;
    }
    // An update writes every column; the count of rows it touched is not checked, so an id without
    // a row changes nothing.
    QStringList sets;
    for (const QString &column : Columns)
        sets << QStringLiteral("%1 = :%1").arg(column);
    q.setSql({QStringLiteral("update DUZENLI_ISLEM set %1 where ID = :ID").arg(sets.join(QStringLiteral(", ")))});
    setParams(q, entry);
    q.setParam(QStringLiteral("ID"), entry.id);
    q.execQuery();
}

std::optional<RecurringEntry> entryFromRecord(Transaction &transaction, RecurringEntry::Kind kind, qint64 recordKey)
{
    const bool expense = kind == RecurringEntry::Kind::Expense;
    Query q(QStringLiteral("DuzenliKayittan"), transaction);
    // Each ledger table's columns are renamed to DUZENLI_ISLEM's so that readCardFields reads
    // both; the column a kind lacks is selected as a typed null (KIMDEN for expenses, ALT_TUR for
    // collections).
    q.setSql({expense ? QStringLiteral("select TARIH, ACIKLAMA, HARCAMA_BIRIMI as BIRIM, HARCAMA_TURU as TUR, "
                                       "HARCAMA_ALT_TURU as ALT_TUR, ODEME_ARACI, cast(null as varchar(250)) as KIMDEN, "
                                       "PARA_BIRIMI, HARCAMA as TUTAR from TBL_HARCAMA where ID = :ID")
                      : QStringLiteral("select TARIH, ACIKLAMA, TAHSILAT_BIRIMI as BIRIM, TAHSILAT_TURU as TUR, "
                                       "cast(null as integer) as ALT_TUR, ODEME_ARACI, KIMDEN, PARA_BIRIMI, "
                                       "TAHSILAT as TUTAR from TBL_TAHSILAT where ID = :ID")});
    q.setParam(QStringLiteral("ID"), recordKey);
    q.execQuery();
    if (q.recordCount() == 0)
        return std::nullopt;
    RecurringEntry e;
    e.kind = kind;
    readCardFields(q, e);
    const QDate date = q.field(QStringLiteral("TARIH")).asDate();
    e.rule.kind = RecurrenceRule::Kind::Monthly;
    // A record without a valid date starts the rule today; the day is the start's, so a record
    // dated on the 31st gives a monthly rule on day 31.
    e.rule.start = date.isValid() ? date : QDate::currentDate();
    e.rule.day = e.rule.start.day();
    return e;
}

void remove(Transaction &transaction, qint64 id)
{
    Query q(QStringLiteral("DuzenliIslemSil"), transaction);
    // The entry's occurrence rows are deleted before its own row, both in the caller's
    // transaction, so a rollback keeps the entry together with its posted occurrences.
    for (const QString &table : {QStringLiteral("DUZENLI_KAYIT where DUZENLI_ID"), QStringLiteral("DUZENLI_ISLEM where ID")}) {
        q.close();
        q.setSql({QStringLiteral("delete from %1 = :ID").arg(table)});
        q.setParam(QStringLiteral("ID"), id);
        q.execQuery();
    }
}

} // namespace RecurringStore
