#include "BackupRegister.h"

#include "Connection.h"
#include "DataError.h"
#include "Query.h"
#include "TableOnce.h"
#include "Transaction.h"

#include <QVariantMap>

#include <algorithm>

namespace BackupRegister {
namespace {

// Slot 0 is no backup: it is the company's claim row. Every claim writes it first, so two
// workstations claiming at once are put one after the other (the second is refused the
// row while the first holds it, and reads the first one's claim once it is committed).
constexpr int ClaimRow = 0;
// A backup still unfinished an hour after it started was cut off (its workstation stopped
// or lost the server on the way): it is no backup of its day, and its slot is free again.
constexpr qint64 AbandonedAfterSeconds = 3600;

bool abandoned(const Entry &entry, const QDateTime &now)
{
    return !entry.whole && entry.at.secsTo(now) >= AbandonedAfterSeconds;
}

DataError busy(const QString &details = {})
{
    return DataError(QStringLiteral("Bu firmanın yedeği şu anda başka bir bilgisayarda alınıyor. Biraz sonra tekrar deneyin."),
                     details);
}

QList<Entry> read(Transaction &transaction, const QString &companyCode)
{
    Query query(QStringLiteral("YedekKaydi"), transaction);
    query.setSql({QStringLiteral("select SIRA, TARIH, TAMAM from YEDEK_KAYDI where FIRMA_KODU = :KOD and SIRA > 0 "
                                 "order by TARIH, SIRA")});
    query.setParam(QStringLiteral("KOD"), companyCode);
    QList<Entry> found;
    for (query.execQuery(); !query.eof(); query.next()) {
        // The workstations' wall-clock time, as written.
        const QDateTime at = query.field(1).asDateTime();
        found.append({static_cast<int>(query.field(0).asInteger()), QDateTime(at.date(), at.time()), query.field(2).asInteger() == 1});
    }
    query.close();
    return found;
}

void run(Transaction &transaction, const QString &sql, const QVariantMap &params)
{
    Query query(QStringLiteral("YedekKaydiYaz"), transaction);
    query.setSql({sql});
    for (auto it = params.begin(); it != params.end(); ++it)
        query.setParam(it.key(), it.value());
    query.execQuery();
}

} // namespace

void ensureTable(Connection &catalogue)
{
    createTableOnce(catalogue, QStringLiteral("YEDEK_KAYDI"),
                    QStringLiteral("CREATE TABLE YEDEK_KAYDI ("
                                   " FIRMA_KODU VARCHAR(30) NOT NULL,"
                                   " SIRA INTEGER NOT NULL,"
                                   " TARIH TIMESTAMP NOT NULL,"
                                   " TAMAM SMALLINT DEFAULT 0 NOT NULL,"
                                   " CONSTRAINT PK_YEDEK_KAYDI PRIMARY KEY (FIRMA_KODU, SIRA))"));
}

QList<Entry> entries(Connection &catalogue, const QString &companyCode)
{
    Transaction transaction(catalogue, QStringLiteral("YedekKaydi"));
    const QList<Entry> found = read(transaction, companyCode);
    transaction.commit();
    return found;
}

int claim(Connection &catalogue, const QString &companyCode, int keep, const QDateTime &now, const QDate &onlyIfNoneOn)
{
    keep = std::max(keep, 1);
    Transaction transaction(catalogue, QStringLiteral("YedekSirasi"));
    try {
        run(transaction,
            QStringLiteral("update or insert into YEDEK_KAYDI (FIRMA_KODU, SIRA, TARIH, TAMAM) values (:KOD, %1, :AN, 1) "
                           "matching (FIRMA_KODU, SIRA)")
                .arg(ClaimRow),
            {{QStringLiteral("KOD"), companyCode}, {QStringLiteral("AN"), now}});
        // Read only now: a claim committed before ours held the row is seen here.
        QList<Entry> found = read(transaction, companyCode);
        found.removeIf([&](const Entry &entry) { return abandoned(entry, now); });
        if (onlyIfNoneOn.isValid()
            && std::any_of(found.begin(), found.end(), [&](const Entry &entry) { return entry.at.date() == onlyIfNoneOn; })) {
            rollbackQuietly(transaction);
            return 0;
        }
        // A free slot first; else the oldest whole backup of the slots kept (read oldest
        // first). A slot being written is never taken: two writers would spoil the file.
        int slot = 0;
        for (int candidate = 1; candidate <= keep && slot == 0; ++candidate)
            if (std::none_of(found.begin(), found.end(), [&](const Entry &entry) { return entry.slot == candidate; }))
                slot = candidate;
        for (const Entry &entry : std::as_const(found))
            if (slot == 0 && entry.slot <= keep && entry.whole)
                slot = entry.slot;
        if (slot == 0) {
            rollbackQuietly(transaction);
            if (onlyIfNoneOn.isValid())
                return 0;
            throw busy();
        }
        run(transaction,
            QStringLiteral("update or insert into YEDEK_KAYDI (FIRMA_KODU, SIRA, TARIH, TAMAM) values (:KOD, :SIRA, :AN, 0) "
                           "matching (FIRMA_KODU, SIRA)"),
            {{QStringLiteral("KOD"), companyCode}, {QStringLiteral("SIRA"), slot}, {QStringLiteral("AN"), now}});
        transaction.commit();
        return slot;
    } catch (const DbError &error) {
        rollbackQuietly(transaction);
        if (!error.isLockConflict() && !error.isUniqueViolation())
            throw;
        if (onlyIfNoneOn.isValid())
            return 0;
        throw busy(error.details());
    }
}

void complete(Connection &catalogue, const QString &companyCode, int slot)
{
    Transaction transaction(catalogue, QStringLiteral("YedekTamam"));
    run(transaction, QStringLiteral("update YEDEK_KAYDI set TAMAM = 1 where FIRMA_KODU = :KOD and SIRA = :SIRA"),
        {{QStringLiteral("KOD"), companyCode}, {QStringLiteral("SIRA"), slot}});
    transaction.commit();
}

void release(Connection &catalogue, const QString &companyCode, int slot)
{
    Transaction transaction(catalogue, QStringLiteral("YedekBirak"));
    run(transaction, QStringLiteral("delete from YEDEK_KAYDI where FIRMA_KODU = :KOD and SIRA = :SIRA"),
        {{QStringLiteral("KOD"), companyCode}, {QStringLiteral("SIRA"), slot}});
    transaction.commit();
}

} // namespace BackupRegister
