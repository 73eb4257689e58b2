#include "RestoredLedger.h"

#include "CompanyLedgers.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "LedgerSchema.h"
#include "Query.h"
#include "ServiceManager.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString WaitingSuffix = QStringLiteral("_geri_yukleme");

// What gbak says of a file that is no backup at all ("expected backup description
// record"), and of a backup that ends before its end ("Unexpected I/O error while reading
// from backup file").
constexpr qint64 GbakNotABackup = 336330797;
constexpr qint64 GbakBackupEndedEarly = 336330972;
// "database ... already exists": another restore took the free name in the same moment.
constexpr qint64 GbakDatabaseExists = 336330766;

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

// The service's failure told in Turkish, the engine's words kept as details.
DataError restoreFailure(const DbError &error, const QString &backupFile)
{
    const QString details = error.details().isEmpty() ? error.message() : error.details();
    // Without codes: the service ended without an error status, but its report told of a fault.
    if (error.codes().isEmpty() || error.hasCode(GbakBackupEndedEarly))
        return incomplete(backupFile, details);
    if (error.hasCode(GbakNotABackup))
        return DataError(failed(backupFile) + QStringLiteral("\nSeçilen dosya geçerli bir Firebird yedeği değil."), details);
    return DataError(failed(backupFile), details);
}

} // namespace

RestoredLedger::RestoredLedger(QString folder, DatabaseSettings settings, QDateTime now)
    : m_folder(std::move(folder)), m_settings(std::move(settings)), m_now(std::move(now))
{
}

RestoredLedger::~RestoredLedger()
{
    if (m_done)
        return;
    try {
        discard();
    } catch (const AppError &) {
        // Left for the next start's clean-up (LeftoverFiles).
    }
}

QString RestoredLedger::waitingBaseName(const QString &ledgerBaseName)
{
    return ledgerBaseName + WaitingSuffix;
}

bool RestoredLedger::isWaitingFile(const QString &fileName)
{
    // A ledger's base name as DatabaseFiles::newLedgerName makes it, then the suffix.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}_\\d{2}_\\d{2}_\\d{2}(_\\d+)?%1\\.fdb$").arg(WaitingSuffix),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

QString RestoredLedger::file() const
{
    return DatabaseFiles::ledgerFile(m_folder, m_baseName);
}

std::unique_ptr<RestoredLedger> RestoredLedger::restore(const QString &folder, const DatabaseSettings &settings,
                                                        const QString &backupFile, const QDateTime &now)
{
    if (folder.trimmed().isEmpty())
        throw DataError(QStringLiteral("Veri tabanı klasörü ayarlarda (Db_Ayar.ini) bulunamadı."));
    const bool onServer = DatabaseFiles::isServerPath(folder);
    if (!onServer && !QFileInfo(backupFile).isFile())
        throw DataError(QStringLiteral("Yedek dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(backupFile)));

    std::unique_ptr<RestoredLedger> restored(new RestoredLedger(folder, settings, now));
    if (onServer) {
        restored->m_baseName = DatabaseFiles::newLedgerName(now, [&](const QString &candidate) {
            return CompanyLedgers::existsOnServer(DatabaseFiles::ledgerFile(folder, candidate), settings);
        });
    } else {
        const QString name = DatabaseFiles::newLedgerName(now, [&](const QString &candidate) {
            return DatabaseFiles::localFileExists(folder, candidate + QStringLiteral(".FDB"))
                || DatabaseFiles::localFileExists(folder, waitingBaseName(candidate) + QStringLiteral(".FDB"));
        });
        restored->m_baseName = waitingBaseName(name);
    }
    const QString ledger = restored->file();
    const DatabaseFiles::ServerPath ledgerPath = DatabaseFiles::splitServerPath(ledger);
    // A backup on the server is named as the server sees it; "host:" in front is allowed.
    const DatabaseFiles::ServerPath backupPath = DatabaseFiles::splitServerPath(backupFile);
    const QString backupOnEngine = backupPath.server.isEmpty() ? backupFile : backupPath.path;
    try {
        ServiceManager services(ledgerPath.server, settings.user, settings.password, settings.hasPassword);
        if (onServer) {
            // Only the server can read its disk. A backup there that ends early is caught
            // by the checks that follow (the engine leaves such a ledger shut down).
            services.restoreFromFile(backupOnEngine, ledgerPath.path);
        } else {
            // Handed to the service as it reads, so that a backup ending early is the
            // service's error, never a question on this program's console.
            QFile source(backupFile);
            if (!source.open(QIODevice::ReadOnly))
                throw DataError(QStringLiteral("Yedek dosyası okunamadı: %1").arg(QDir::toNativeSeparators(backupFile)),
                                source.errorString());
            services.restore(source, ledger);
        }
    } catch (const DbError &error) {
        // The database of that name is the other restore's, not ours to remove.
        if (error.hasCode(GbakDatabaseExists))
            restored->m_done = true;
        throw restoreFailure(error, backupFile);
    }
    restored->check(ledger, backupFile);
    if (!onServer)
        QFile::setPermissions(ledger, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return restored;
}

// A restored ledger must be one of this program's (a gbak file of any other database
// restores just as well), of a schema version it reads (an older one is brought up to
// date here, before a company is pointed at it), and hold what its backup says it holds.
// The connection stays open: it is what tells another program that this ledger waits.
void RestoredLedger::check(const QString &ledger, const QString &backupFile)
{
    m_hold = std::make_unique<Connection>(QStringLiteral("GeriYukleme"));
    m_hold->useSettings(m_settings);
    m_hold->setDatabaseName(ledger);
    try {
        m_hold->connect();
    } catch (const DbError &error) {
        if (error.hasCode(GdsCode::ShutdownOrInUse))
            throw incomplete(backupFile, error.details());
        throw DataError(QStringLiteral("Geri yüklenen veri tabanı açılamadı: %1").arg(ledger), error.details());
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
    if (DatabaseFiles::isServerPath(m_folder)) {
        m_done = true;
        return m_baseName;
    }
    const QString waiting = file();
    const QString base = m_baseName.chopped(WaitingSuffix.size());
    // The name was free when the restore began; a company made since may have taken it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = attempt == 0 ? base : DatabaseFiles::newLedgerName(m_folder, m_now);
        const QString target = DatabaseFiles::join(m_folder, name + QStringLiteral(".FDB"));
        if (DatabaseFiles::localFileExists(m_folder, name + QStringLiteral(".FDB")))
            continue;
        // QFile::rename never replaces an existing file.
        if (QFile::rename(waiting, target)) {
            m_baseName = name;
            m_done = true;
            return name;
        }
        if (!QFileInfo::exists(target))
            throw DataError(QStringLiteral("Geri yüklenen veri tabanı dosyası yeniden adlandırılamadı: %1")
                                .arg(QDir::toNativeSeparators(waiting)));
    }
    throw DataError(QStringLiteral("Geri yüklenen veri tabanı dosyası için boş bir ad bulunamadı."));
}

void RestoredLedger::discard()
{
    if (m_hold)
        m_hold->rollbackAndDisconnect();
    m_hold.reset();
    m_done = true;
    CompanyLedgers::remove(m_folder, m_settings, m_baseName);
}
