#include "ServerLedgerStore.h"

#include "CompanyLedgers.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "RestoredLedger.h"
#include "ServiceManager.h"

namespace {

// "database ... already exists": another restore took the free name in the same moment.
constexpr qint64 GbakDatabaseExists = 336330766;

} // namespace

ServerLedgerStore::ServerLedgerStore(DatabaseSettings settings)
    : LedgerStore(std::move(settings))
{
}

bool ServerLedgerStore::isLedger(const QString &databaseName, const QString &baseName) const
{
    return CompanyLedgers::sameDatabase(databaseName, ledgerFile(baseName));
}

bool ServerLedgerStore::nameTaken(const QString &baseName) const
{
    return CompanyLedgers::existsOnServer(ledgerFile(baseName), settings());
}

QString ServerLedgerStore::create(const QDateTime &now) const
{
    return CompanyLedgers::create(folder(), settings(), now);
}

bool ServerLedgerStore::exists(const QString &baseName) const
{
    return CompanyLedgers::exists(folder(), settings(), baseName);
}

void ServerLedgerStore::remove(const QString &baseName) const
{
    CompanyLedgers::remove(folder(), settings(), baseName);
}

QString ServerLedgerStore::backUp(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const
{
    return LedgerBackup::backUp(folder(), settings(), companyCode, ledgerBaseName, now);
}

QString ServerLedgerStore::backUpBeforeDeletion(const QString &companyCode, const QString &ledgerBaseName,
                                                const QDateTime &now) const
{
    return LedgerBackup::backUpBeforeDeletion(folder(), settings(), companyCode, ledgerBaseName, now);
}

QString ServerLedgerStore::backUpForTheDay(const QString &companyCode, const QString &ledgerBaseName,
                                           const QDateTime &now) const
{
    return LedgerBackup::backUpForTheDay(folder(), settings(), companyCode, ledgerBaseName, now);
}

QList<LedgerBackup::Backup> ServerLedgerStore::backups(const QString &companyCode) const
{
    return LedgerBackup::serverBackups(folder(), settings(), companyCode);
}

std::unique_ptr<RestoredLedger> ServerLedgerStore::restore(const QString &backupFile, const QDateTime &now) const
{
    requireFolder();
    const QString name = newLedgerName(now);
    const QString ledger = ledgerFile(name);
    const DatabaseFiles::ServerPath ledgerPath = DatabaseFiles::splitServerPath(ledger);
    // A backup on the server is named as the server sees it; "host:" in front is allowed.
    const DatabaseFiles::ServerPath backupPath = DatabaseFiles::splitServerPath(backupFile);
    const QString backupOnEngine = backupPath.server.isEmpty() ? backupFile : backupPath.path;
    try {
        ServiceManager services(ledgerPath.server, settings().user, settings().password, settings().hasPassword);
        // Only the server can read its disk. A backup there that ends early is caught by the
        // checks that follow (the engine leaves such a ledger shut down).
        services.restoreFromFile(backupOnEngine, ledgerPath.path);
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
