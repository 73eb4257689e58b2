#include "ServerLedgerStore.h"

#include "CompanyLedgers.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "ProgramRole.h"
#include "RestoredLedger.h"
#include "ServerAdministrator.h"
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
    const DatabaseSettings &administrator = this->administrator(QStringLiteral("Yeni firmanın veri tabanını oluşturmak"));
    const QString name = CompanyLedgers::create(folder(), administrator, now);
    try {
        admitProgramUser(administrator, name);
    } catch (const AppError &) {
        try {
            CompanyLedgers::remove(folder(), administrator, name);
        } catch (const AppError &) {
            // The grant's error is the one to tell.
        }
        throw;
    }
    return name;
}

bool ServerLedgerStore::exists(const QString &baseName) const
{
    return CompanyLedgers::exists(folder(), settings(), baseName);
}

bool ServerLedgerStore::inUse(const QString &baseName) const
{
    // The server shows the program's own user only its own attachments: who else has the
    // ledger open only the administrator sees, once this store has asked for them (the
    // switch after a restore, the deletion after its backup).
    if (m_administrator && ServerAdministrator::needed(settings()))
        return ServerLedgerStore(*m_administrator).inUse(baseName);
    return LedgerStore::inUse(baseName);
}

void ServerLedgerStore::remove(const QString &baseName) const
{
    CompanyLedgers::remove(folder(), administrator(QStringLiteral("Firmanın veri tabanını sunucudan silmek")), baseName);
}

QString ServerLedgerStore::backUp(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const
{
    return LedgerBackup::backUp(folder(), administrator(QStringLiteral("Firmanın veri tabanını yedeklemek")), companyCode,
                                ledgerBaseName, now);
}

QString ServerLedgerStore::backUpBeforeDeletion(const QString &companyCode, const QString &ledgerBaseName,
                                                const QDateTime &now) const
{
    return LedgerBackup::backUpBeforeDeletion(folder(), administrator(QStringLiteral("Firmanın veri tabanını yedeklemek")),
                                              companyCode, ledgerBaseName, now);
}

QString ServerLedgerStore::backUpForTheDay(const QString &companyCode, const QString &ledgerBaseName,
                                           const QDateTime &now) const
{
    // The server's services back up only for its administrator, whose password no
    // workstation keeps and whom the day's backup, running unseen at a login, cannot ask:
    // with the program's own user the day's backup is harcama-setup --backup's on the server.
    if (ServerAdministrator::needed(settings()))
        return {};
    return LedgerBackup::backUpForTheDay(folder(), settings(), companyCode, ledgerBaseName, now);
}

QList<LedgerBackup::Backup> ServerLedgerStore::backups(const QString &companyCode) const
{
    return LedgerBackup::serverBackups(folder(), settings(), companyCode);
}

std::unique_ptr<RestoredLedger> ServerLedgerStore::restore(const QString &backupFile, const QDateTime &now) const
{
    requireFolder();
    const DatabaseSettings &administrator = this->administrator(QStringLiteral("Yedeği geri yüklemek"));
    const QString name = newLedgerName(now);
    const QString ledger = ledgerFile(name);
    const DatabaseFiles::ServerPath ledgerPath = DatabaseFiles::splitServerPath(ledger);
    // A backup on the server is named as the server sees it; "host:" in front is allowed.
    const DatabaseFiles::ServerPath backupPath = DatabaseFiles::splitServerPath(backupFile);
    const QString backupOnEngine = backupPath.server.isEmpty() ? backupFile : backupPath.path;
    try {
        ServiceManager services(ledgerPath.server, administrator.user, administrator.password, administrator.hasPassword);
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
    // The restored ledger is the administrator's until it is checked and adopted: its store
    // is the administrator's, which drops it again if the check refuses it.
    std::unique_ptr<RestoredLedger> restored(new RestoredLedger(std::make_unique<ServerLedgerStore>(administrator), name, now));
    // A backup made before the program had its own user carries no grants for it.
    admitProgramUser(administrator, name);
    restored->check(backupFile);
    return restored;
}

const DatabaseSettings &ServerLedgerStore::administrator(const QString &purpose) const
{
    if (!m_administrator)
        m_administrator = ServerAdministrator::settingsFor(settings(), purpose);
    return *m_administrator;
}

void ServerLedgerStore::admitProgramUser(const DatabaseSettings &administrator, const QString &baseName) const
{
    if (ServerAdministrator::needed(settings()))
        ProgramRole::admit(administrator, ledgerFile(baseName), settings().user, settings().role);
}
