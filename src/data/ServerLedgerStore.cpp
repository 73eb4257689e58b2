#include "ServerLedgerStore.h"

#include "BackupRegister.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "OpenFailure.h"
#include "RestoredLedger.h"
#include "ServiceManager.h"

#include <QMutex>

namespace {

// "database ... already exists": another restore took the free name in the same moment.
constexpr qint64 GbakDatabaseExists = 336330766;

QString serverSidePath(const QString &name)
{
    return DatabaseFiles::splitServerPath(name).path;
}

bool unreachable(const DbError &error)
{
    return error.hasCode(GdsCode::LoginFailed) || error.hasCode(GdsCode::NetworkError) || error.hasCode(GdsCode::Unavailable);
}

} // namespace

ServerLedgerStore::ServerLedgerStore(DatabaseSettings settings)
    : LedgerStore(std::move(settings))
{
}

ServiceManager ServerLedgerStore::services() const
{
    return ServiceManager(DatabaseFiles::splitServerPath(folder()).server, settings().user, settings().password,
                          settings().hasPassword);
}

DbError ServerLedgerStore::openFailure(const DbError &error, const QString &file, const QString &subject) const
{
    return engineOpenFailure(error, file, subject);
}

// ---- Ledgers

bool ServerLedgerStore::isLedger(const QString &databaseName, const QString &baseName) const
{
    return databaseName == ledgerFile(baseName);
}

// One the server can attach exists; one it cannot open (no such file) does not. A refused
// login, or a server out of reach, is thrown.
bool ServerLedgerStore::attachable(const QString &databaseName) const
{
    Connection probe(QStringLiteral("VarMi"));
    try {
        connect(probe, databaseName);
    } catch (const DbError &error) {
        if (unreachable(error))
            throw;
        return false;
    }
    probe.disconnect();
    return true;
}

bool ServerLedgerStore::nameTaken(const QString &baseName) const
{
    return attachable(ledgerFile(baseName));
}

bool ServerLedgerStore::exists(const QString &baseName) const
{
    requireFolder();
    return attachable(ledgerFile(baseName));
}

// The server makes the ledger from the template: a backup of it restored under the new
// name (this computer can write nothing there).
QString ServerLedgerStore::create(const QDateTime &now) const
{
    requireFolder();
    const QString templateFile = DatabaseFiles::templateFile(folder());
    const auto unreadable = [&](const DbError &error) {
        throw DataError(QStringLiteral("Sunucudaki boş veri tabanı şablonu okunamadı: %1").arg(templateFile), error.details());
    };
    bringTemplateUpToDate(unreadable);
    ServiceManager services = this->services();
    QByteArray backup;
    try {
        backup = services.backup(serverSidePath(templateFile));
    } catch (const DbError &error) {
        unreadable(error);
    }
    const QString name = newLedgerName(now);
    const QString ledger = ledgerFile(name);
    try {
        services.restore(backup, serverSidePath(ledger));
    } catch (const DbError &error) {
        // A restore that failed half-way may have left a database behind.
        try {
            remove(name);
        } catch (const AppError &) {
            // The restore's own error is the one to tell.
        }
        throw DataError(QStringLiteral("Sunucuda firma veri tabanı oluşturulamadı: %1").arg(ledger), error.details());
    }
    return name;
}

void ServerLedgerStore::remove(const QString &baseName) const
{
    requireFolder();
    const QString ledger = ledgerFile(baseName);
    Connection connection(QStringLiteral("Silme"));
    try {
        connect(connection, ledger);
    } catch (const DbError &error) {
        if (error.hasCode(GdsCode::IoError))
            return;   // no such database on the server
        throw DataError(QStringLiteral("Firmanın sunucudaki veri tabanı silinemedi: %1").arg(ledger), error.details());
    }
    try {
        connection.dropDatabase();
    } catch (const DbError &error) {
        throw DataError(QStringLiteral("Firmanın sunucudaki veri tabanı silinemedi: %1").arg(ledger), error.details());
    }
}

// ---- Backups

QString ServerLedgerStore::slotFile(const QString &companyCode, int slot) const
{
    return DatabaseFiles::join(backupFolder(), QStringLiteral("%1_yedek_%2.fbk")
                                                   .arg(LedgerBackup::encodedCode(companyCode))
                                                   .arg(slot, 3, 10, QChar(u'0')));
}

void ServerLedgerStore::connectCatalogue(Connection &catalogue) const
{
    connect(catalogue, DatabaseFiles::catalogueFile(folder()));
    BackupRegister::ensureTable(catalogue);
}

DataError ServerLedgerStore::backupFailure(const QString &ledger, const DbError &error) const
{
    return DataError(QStringLiteral("Firmanın veri tabanı sunucuda yedeklenemedi: %1\n"
                                    "Yedekler sunucudaki \"%2\" klasörüne yazılır; klasör sunucuda bulunmalı ve "
                                    "Firebird sunucusu oraya yazabilmelidir.")
                         .arg(ledger, serverSidePath(backupFolder())),
                     error.details());
}

// The server writes the backup straight into its slot (it can rename nothing); the
// catalogue says the slot is being written until the backup is whole, so a backup cut off
// is never offered for a restore.
QString ServerLedgerStore::backUpIntoRing(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now,
                                          const QDate &onlyIfNoneOn) const
{
    requireFolder();
    const QMutexLocker locked(&LedgerBackup::oneAtATime());
    Connection catalogue(QStringLiteral("YedekKaydi"));
    connectCatalogue(catalogue);
    const int slot = BackupRegister::claim(catalogue, companyCode, settings().backupsKept, now, onlyIfNoneOn);
    if (slot == 0)
        return {};
    const QString ledger = ledgerFile(ledgerBaseName);
    const QString target = slotFile(companyCode, slot);
    try {
        ServiceManager services = this->services();
        LedgerBackup::backUpWithRecord(services, ledger, serverSidePath(ledger), serverSidePath(target), settings(),
                                       companyCode, now);
    } catch (const DbError &error) {
        try {
            BackupRegister::release(catalogue, companyCode, slot);
        } catch (const AppError &) {
            // The slot stays marked as unfinished, which no restore offers.
        }
        throw backupFailure(ledger, error);
    }
    BackupRegister::complete(catalogue, companyCode, slot);
    catalogue.disconnect();
    return target;
}

QString ServerLedgerStore::backUp(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const
{
    return backUpIntoRing(companyCode, ledgerBaseName, now, {});
}

QString ServerLedgerStore::backUpForTheDay(const QString &companyCode, const QString &ledgerBaseName,
                                           const QDateTime &now) const
{
    return backUpIntoRing(companyCode, ledgerBaseName, now, now.date());
}

// The file is written where it is named, outside the ring and the catalogue's record of
// it: nothing overwrites it.
QString ServerLedgerStore::backUpBeforeDeletion(const QString &companyCode, const QString &ledgerBaseName,
                                                const QDateTime &now) const
{
    requireFolder();
    const QMutexLocker locked(&LedgerBackup::oneAtATime());
    const QString ledger = ledgerFile(ledgerBaseName);
    const QString target = DatabaseFiles::join(backupFolder(), LedgerBackup::keptFileName(companyCode, now));
    try {
        ServiceManager services = this->services();
        LedgerBackup::backUpWithRecord(services, ledger, serverSidePath(ledger), serverSidePath(target), settings(),
                                       companyCode, now);
    } catch (const DbError &error) {
        throw backupFailure(ledger, error);
    }
    return target;
}

QList<LedgerBackup::Backup> ServerLedgerStore::backups(const QString &companyCode) const
{
    Connection catalogue(QStringLiteral("YedekKaydi"));
    connectCatalogue(catalogue);
    QList<LedgerBackup::Backup> found;
    for (const BackupRegister::Entry &entry : BackupRegister::entries(catalogue, companyCode))
        if (entry.whole)
            found.append({slotFile(companyCode, entry.slot), entry.at});
    catalogue.disconnect();
    return found;
}

// ---- Restores

std::unique_ptr<RestoredLedger> ServerLedgerStore::restore(const QString &backupFile, const QDateTime &now) const
{
    requireFolder();
    const QString name = newLedgerName(now);
    const QString ledger = ledgerFile(name);
    // A backup on the server is named as the server sees it; "host:" in front is allowed.
    const DatabaseFiles::ServerPath backupPath = DatabaseFiles::splitServerPath(backupFile);
    const QString backupOnEngine = backupPath.server.isEmpty() ? backupFile : backupPath.path;
    try {
        // Only the server can read its disk. A backup there that ends early is caught by the
        // checks that follow (the engine leaves such a ledger shut down).
        services().restoreFromFile(backupOnEngine, serverSidePath(ledger));
    } catch (const DbError &error) {
        // The database of that name is the other restore's, not ours to remove.
        if (!error.hasCode(GbakDatabaseExists)) {
            try {
                remove(name);
            } catch (const AppError &) {
                // The restore's own error is the one to tell.
            }
        }
        throw RestoredLedger::failure(error, backupFile);
    }
    std::unique_ptr<RestoredLedger> restored(new RestoredLedger(std::make_unique<ServerLedgerStore>(settings()), name, now));
    restored->check(backupFile);
    return restored;
}
