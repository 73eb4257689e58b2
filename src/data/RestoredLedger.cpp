#include "RestoredLedger.h"

#include "Connection.h"
#include "DataError.h"
#include "LedgerSchema.h"
#include "LedgerStore.h"
#include "Query.h"
#include "Transaction.h"

#include <QDir>

namespace {

// What gbak says of a file that is no backup at all ("expected backup description
// record"), and of a backup that ends before its end ("Unexpected I/O error while reading
// from backup file").
constexpr qint64 GbakNotABackup = 336330797;
constexpr qint64 GbakBackupEndedEarly = 336330972;

QString failed(const QString &backupFile)
{
    return QStringLiteral("Yedek geri yüklenemedi: %1").arg(QDir::toNativeSeparators(backupFile));
}

DataError incomplete(const QString &backupFile, const QString &details)
{
    return DataError(failed(backupFile)
                         + QStringLiteral("\nYedek dosyası eksik ya da bozuk (yedek alınırken ya da kopyalanırken yarıda "
                                          "kesilmiş olabilir); geri yüklenen kayıtlar kullanılmadı."),
                     details);
}

} // namespace

DataError RestoredLedger::failure(const DbError &error, const QString &backupFile)
{
    const QString details = error.details().isEmpty() ? error.message() : error.details();
    // Without codes: the service ended without an error status, but its report told of a fault.
    if (error.codes().isEmpty() || error.hasCode(GbakBackupEndedEarly))
        return incomplete(backupFile, details);
    if (error.hasCode(GbakNotABackup))
        return DataError(failed(backupFile) + QStringLiteral("\nSeçilen dosya geçerli bir Firebird yedeği değil."), details);
    return DataError(failed(backupFile), details);
}

RestoredLedger::RestoredLedger(std::unique_ptr<LedgerStore> store, QString baseName, QDateTime now)
    : m_store(std::move(store)), m_now(std::move(now)), m_baseName(std::move(baseName))
{
}

RestoredLedger::~RestoredLedger()
{
    if (m_done)
        return;
    try {
        discard();
    } catch (const AppError &) {
        // Left for the next start's clean-up (LedgerStore::removeLeftovers).
    }
}

QString RestoredLedger::file() const
{
    return m_store->ledgerFile(m_baseName);
}

// A restored ledger must be one of this program's (a gbak file of any other database
// restores just as well), of a schema version it reads (an older one is brought up to
// date here, before a company is pointed at it), and hold what its backup says it holds.
// The connection stays open: it is what tells another program that this ledger waits.
void RestoredLedger::check(const QString &backupFile)
{
    m_hold = std::make_unique<Connection>(QStringLiteral("GeriYukleme"));
    m_hold->useSettings(m_store->settings());
    m_hold->setDatabaseName(file());
    try {
        m_hold->connect();
    } catch (const DbError &error) {
        if (error.hasCode(GdsCode::ShutdownOrInUse))
            throw incomplete(backupFile, error.details());
        throw DataError(QStringLiteral("Geri yüklenen veri tabanı açılamadı: %1").arg(file()), error.details());
    }
    {
        // The engine makes the database shut down and brings it online as the restore's
        // last step: one still shut down is what a restore cut short leaves, whatever its
        // report said (a server's engine, handed a backup that ends early, reports it on
        // its own console, not to us).
        Transaction transaction(*m_hold, QStringLiteral("GeriYuklemeSonu"));
        Query query(QStringLiteral("GeriYuklemeSonu"), transaction);
        query.setSql({QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")});
        query.execQuery();
        const qint64 shutdownMode = query.field(0).asInteger();
        query.close();
        transaction.commit();
        if (shutdownMode != 0)
            throw incomplete(backupFile, QStringLiteral("Geri yüklenen veri tabanı kapalı kaldı (MON$SHUTDOWN_MODE = %1): "
                                                        "geri yükleme son adımına varmadı.")
                                             .arg(shutdownMode));
    }
    {
        Transaction transaction(*m_hold, QStringLiteral("GeriYuklemeDenetimi"));
        Query query(QStringLiteral("GeriYuklemeDenetimi"), transaction);
        query.setSql({QStringLiteral("select count(*) from RDB$RELATIONS"),
                      QStringLiteral("where RDB$RELATION_NAME in ('TBL_HARCAMA', 'TBL_TAHSILAT', 'TANIMLAR')"),
                      QStringLiteral("and coalesce(RDB$SYSTEM_FLAG, 0) = 0")});
        query.execQuery();
        const bool ledgerTables = query.field(0).asInteger() == 3;
        query.close();
        transaction.commit();
        if (!ledgerTables)
            throw DataError(QStringLiteral("Seçilen yedek bu programın bir firma veri tabanı değil."));
    }
    // Read before the ledger is brought up to date: an upgrade adds tables the backup did
    // not hold.
    m_record = LedgerBackupRecord::read(*m_hold);
    m_arrived = LedgerBackupRecord::countRecords(*m_hold);
    if (!m_record.isEmpty()) {
        const QStringList differences = LedgerBackupRecord::differences(m_record, m_arrived);
        if (!differences.isEmpty())
            throw DataError(failed(backupFile) + QStringLiteral("\nYedek eksik: yedeğin kendi yazdığı kayıt sayıları ile geri "
                                                                "yüklenen kayıtlar tutmuyor."),
                            differences.join(u'\n'));
    }
    LedgerSchema::bringUpToDate(*m_hold, QStringLiteral("Geri yüklenen yedek"));
    // The ledger says nothing of itself until its own next backup.
    LedgerBackupRecord::clear(*m_hold);
}

QString RestoredLedger::adopt()
{
    if (m_hold)
        m_hold->disconnect();
    m_hold.reset();
    m_baseName = m_store->adoptRestored(m_baseName, m_now);
    m_done = true;
    return m_baseName;
}

void RestoredLedger::discard()
{
    if (m_hold)
        m_hold->rollbackAndDisconnect();
    m_hold.reset();
    m_done = true;
    m_store->remove(m_baseName);
}
