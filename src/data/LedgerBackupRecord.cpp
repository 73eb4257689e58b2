/*
 * Counts the records of every user table of a ledger and keeps those counts, with a company code
 * and a moment, as one row per table in YEDEK_BILGISI. It then reads them back and compares them
 * with what a backup service wrote and what a restore brought. write, read and clear each open and
 * commit their own transaction on the given connection; write and clear roll back on DbError
 * before rethrowing. tablesOf and countIn are shared by countRecords and write, so both leave the
 * record's own table out. differences and describe only turn maps into lines for the user, with
 * numbers grouped the Turkish way.
 */
#include "LedgerBackupRecord.h"

#include "Connection.h"
#include "DataError.h"
#include "Query.h"
#include "TableOnce.h"
#include "Transaction.h"

#include <QLocale>

namespace LedgerBackupRecord {
namespace {

// The ledger's tables that hold records (no views, no temporary tables), by name.
QStringList tablesOf(Transaction &transaction)
{
    // Only persistent user tables qualify: system relations, views, tables of a nonzero relation
    // type and the record's own table are left out. The names are trimmed because the catalogue
    // pads them, and order by 1 fixes the column order countIn relies on.
    Query query(QStringLiteral("Tablolar"), transaction);
    query.setSql({QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS"),
                  QStringLiteral("where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null"),
                  QStringLiteral("and coalesce(RDB$RELATION_TYPE, 0) = 0 and RDB$RELATION_NAME <> :KAYIT"),
                  QStringLiteral("order by 1")});
    query.setParam(QStringLiteral("KAYIT"), Table);
    QStringList tables;
    for (query.execQuery(); query.hasCurrentRecord() && !query.eof(); query.next())
        tables << query.field(0).asString();
    query.close();
    return tables;
}

QString quoted(const QString &name)
{
    // Every double quote inside the name is doubled and the whole is wrapped in double quotes, so
    // my"t becomes "my""t" and case and spaces survive in the statement.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Every table counted by one statement, so that the numbers are read together.
QMap<QString, qint64> countIn(Transaction &transaction)
{
    const QStringList tables = tablesOf(transaction);
    QMap<QString, qint64> counts;
    // With no table the column list would be empty and "select  from" no statement, so nothing is
    // queried.
    if (tables.isEmpty())
        return counts;
    QStringList columns;
    for (const QString &table : tables)
        columns << QStringLiteral("(select count(*) from %1)").arg(quoted(table));
    Query query(QStringLiteral("KayitSayilari"), transaction);
    query.setSql({QStringLiteral("select ") + columns.join(QStringLiteral(", ")), QStringLiteral("from RDB$DATABASE")});
    query.execQuery();
    for (int i = 0; i < tables.size(); ++i)
        counts.insert(tables.at(i), query.field(i).asInteger());
    query.close();
    return counts;
}

QString number(qint64 value)
{
    // Groups thousands the Turkish way: 20400 becomes "20.400".
    return QLocale(QLocale::Turkish).toString(value);
}

qint64 sumOf(const QMap<QString, qint64> &counts, const QStringList &tables)
{
    qint64 sum = 0;
    for (const QString &table : tables)
        sum += counts.value(table);
    return sum;
}

} // namespace

QMap<QString, qint64> countRecords(Connection &ledger)
{
    // Its own transaction, committed even though it only reads.
    Transaction transaction(ledger, QStringLiteral("KayitSayilari"));
    const QMap<QString, qint64> counts = countIn(transaction);
    transaction.commit();
    return counts;
}

BackupRecord write(Connection &ledger, const QString &companyCode, const QDateTime &at)
{
    Transaction transaction(ledger, QStringLiteral("YedekBilgisi"));
    try {
        // A ledger of a schema without the table is left untouched and the empty record is
        // returned; the transaction is still committed.
        if (!hasTable(transaction, Table)) {
            transaction.commit();
            return {};
        }
        // The moment keeps its date and whole seconds only, so 09:15:00.734 becomes 09:15:00. The
        // counts are taken in the same transaction as the rows written next, before the old rows
        // go; tablesOf leaves YEDEK_BILGISI out, so its own rows never enter them.
        BackupRecord record{companyCode, QDateTime(at.date(), QTime(at.time().hour(), at.time().minute(), at.time().second())),
                            countIn(transaction)};
        Query remove(QStringLiteral("YedekBilgisiSil"), transaction);
        // Every earlier row is deleted, so the table holds only the rows of the latest write.
        remove.setSql({QStringLiteral("delete from YEDEK_BILGISI")});
        remove.execQuery();
        Query insert(QStringLiteral("YedekBilgisiYaz"), transaction);
        insert.setSql({QStringLiteral("insert into YEDEK_BILGISI (TABLO_ADI, KAYIT_SAYISI, FIRMA_KODU, YEDEK_ZAMANI)"),
                       QStringLiteral("values (:TABLO_ADI, :KAYIT_SAYISI, :FIRMA_KODU, :YEDEK_ZAMANI)")});
        // One row per counted table, each repeating the company code and the moment, which is why
        // read may take those from any row.
        for (auto it = record.records.cbegin(); it != record.records.cend(); ++it) {
            insert.setParam(QStringLiteral("TABLO_ADI"), it.key());
            insert.setParam(QStringLiteral("KAYIT_SAYISI"), it.value());
            insert.setParam(QStringLiteral("FIRMA_KODU"), companyCode);
            insert.setParam(QStringLiteral("YEDEK_ZAMANI"), record.at);
            insert.execQuery();
        }
        transaction.commit();
        return record;
    } catch (const DbError &) {
        // Nothing of a failed write stays: the delete and any inserts are rolled back before the
        // same error goes up.
        rollbackQuietly(transaction);
        throw;
    }
}

BackupRecord read(Connection &ledger)
{
    Transaction transaction(ledger, QStringLiteral("YedekBilgisiOku"));
    BackupRecord record;
    if (hasTable(transaction, Table)) {
        Query query(QStringLiteral("YedekBilgisiOku"), transaction);
        query.setSql({QStringLiteral("select TABLO_ADI, KAYIT_SAYISI, FIRMA_KODU, YEDEK_ZAMANI from YEDEK_BILGISI order by TABLO_ADI")});
        // Every row carries the same company and moment, so each row overwrites them and the last
        // one read stands; a ledger without the table gives the empty record.
        for (query.execQuery(); query.hasCurrentRecord() && !query.eof(); query.next()) {
            record.records.insert(query.field(0).asString(), query.field(1).asInteger());
            record.companyCode = query.field(2).asString();
            const QDateTime at = query.field(3).asDateTime();
            // A null or invalid moment stays a null QDateTime; a valid one is rebuilt from its
            // date and time.
            record.at = at.isValid() ? QDateTime(at.date(), at.time()) : QDateTime();
        }
        query.close();
    }
    transaction.commit();
    return record;
}

void clear(Connection &ledger)
{
    Transaction transaction(ledger, QStringLiteral("YedekBilgisiBosalt"));
    try {
        // A ledger without the table has nothing to empty; the transaction is committed either
        // way.
        if (hasTable(transaction, Table)) {
            Query remove(QStringLiteral("YedekBilgisiBosalt"), transaction);
            remove.setSql({QStringLiteral("delete from YEDEK_BILGISI")});
            remove.execQuery();
        }
        transaction.commit();
    } catch (const DbError &) {
        rollbackQuietly(transaction);
        throw;
    }
}

bool matchesWritten(const BackupRecord &record, const QMap<QString, qint64> &written)
{
    // The service's count for YEDEK_BILGISI must equal the number of tables in the record, one row
    // each: a record of 12 tables needs 12 such rows written. A table absent from `written` reads
    // as -1, which no count equals, so an empty record never matches.
    if (written.value(Table, -1) != record.records.size())
        return false;
    for (auto it = record.records.cbegin(); it != record.records.cend(); ++it)
        if (written.value(it.key(), -1) != it.value())
            return false;
    return true;
}

QStringList differences(const BackupRecord &record, const QMap<QString, qint64> &arrived)
{
    QStringList lines;
    // First the tables the record names that did not arrive or came with another count, then the
    // tables that arrived but the record never named; an empty record therefore lists every
    // arrived table.
    for (auto it = record.records.cbegin(); it != record.records.cend(); ++it) {
        if (!arrived.contains(it.key()))
            lines << QStringLiteral("%1: yedekte %2 kayıt, tablo gelmedi").arg(it.key(), number(it.value()));
        else if (arrived.value(it.key()) != it.value())
            lines << QStringLiteral("%1: yedekte %2 kayıt, gelen %3").arg(it.key(), number(it.value()), number(arrived.value(it.key())));
    }
    for (auto it = arrived.cbegin(); it != arrived.cend(); ++it)
        if (!record.records.contains(it.key()))
            lines << QStringLiteral("%1: yedekte yazılı değil, gelen %2 kayıt").arg(it.key(), number(it.value()));
    return lines;
}

QStringList describe(const BackupRecord &record, const QMap<QString, qint64> &arrived, const QMap<QString, qint64> &current)
{
    QStringList lines;
    if (record.isEmpty())
        lines << QStringLiteral("Yedek hangi firmanın olduğunu ve ne zaman alındığını yazmıyor "
                                "(programın bu sürümünden önce alınmış bir yedek).");
    else
        lines << QStringLiteral("Yedeğin firması: %1, alındığı an: %2")
                     .arg(record.companyCode.isEmpty() ? QStringLiteral("(yazılı değil)") : record.companyCode,
                          record.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    struct Line {
        QString caption;
        QStringList tables;
    };
    const Line shown[] = {
        {QStringLiteral("Harcama kayıtları"), {QStringLiteral("TBL_HARCAMA")}},
        {QStringLiteral("Tahsilat kayıtları"), {QStringLiteral("TBL_TAHSILAT")}},
        {QStringLiteral("Tanım listelerindeki kayıtlar"),
         {QStringLiteral("TBL_HARCAMA_BIRIMI"), QStringLiteral("TBL_HARCAMA_TURU"), QStringLiteral("TBL_HARCAMA_ALT_TURU"),
          QStringLiteral("TBL_ODEME_ARACI"), QStringLiteral("TBL_TAHSILAT_BIRIMI"), QStringLiteral("TBL_TAHSILAT_TURU")}},
    };
    for (const Line &line : shown) {
        // The backup column sums `arrived`, the counts read from the restored ledger, not the
        // record's numbers; each caption sums its tables, so the lookup-list line adds six tables'
        // counts.
        QString text = QStringLiteral("%1: yedekte %2").arg(line.caption, number(sumOf(arrived, line.tables)));
        if (!current.isEmpty())
            text += QStringLiteral(", şimdiki veri tabanında %1").arg(number(sumOf(current, line.tables)));
        lines << text;
    }
    return lines;
}

} // namespace LedgerBackupRecord
