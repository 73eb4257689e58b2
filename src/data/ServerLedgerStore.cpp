#include "ServerLedgerStore.h"

#include "BackupRegister.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "OpenFailure.h"
#include "ProgramRole.h"
#include "Query.h"
#include "RestoredLedger.h"
#include "ServerAdministrator.h"
#include "ServiceManager.h"
#include "Transaction.h"

#include <QMutex>
#include <QUuid>

namespace {

// With GdsCode::IoError: the engine could not open the file (isc_io_open_err).
constexpr qint64 IoOpenError = 335544734;

// What a claim of a name says of itself (RDB$DATABASE's description), with the run's own
// mark after it.
const QString ClaimPrefix = QStringLiteral("Nurv Harcama: ad ayrıldı ");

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

const ServerLedgerStore &ServerLedgerStore::administrator(const QString &purpose) const
{
    if (!ServerAdministrator::needed(settings()))
        return *this;
    if (!m_administrator)
        m_administrator = std::make_unique<ServerLedgerStore>(ServerAdministrator::settingsFor(settings(), purpose));
    return *m_administrator;
}

void ServerLedgerStore::admitProgramUser(const ServerLedgerStore &administrator, const QString &baseName) const
{
    if (&administrator != this)
        ProgramRole::admit(administrator.settings(), ledgerFile(baseName), settings().user, settings().role);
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

// The server tells a missing file only in its system's words ("No such file or
// directory"), which differ from one server to another: what it says by code is that it
// could not open the file. Such a name may be free, which only the server's making of a
// database there settles (claim). Any other answer (a file that is no database, one shut
// down or held) means a file of that name is there: never free.
bool ServerLedgerStore::nameTaken(const QString &baseName) const
{
    Connection probe(QStringLiteral("VarMi"));
    try {
        connect(probe, ledgerFile(baseName));
    } catch (const DbError &error) {
        if (unreachable(error))
            throw;
        return !(error.hasCode(GdsCode::IoError) && error.hasCode(IoOpenError));
    }
    probe.disconnect();
    return true;
}

bool ServerLedgerStore::exists(const QString &baseName) const
{
    requireFolder();
    return attachable(ledgerFile(baseName));
}

bool ServerLedgerStore::inUse(const QString &baseName) const
{
    // The server shows the program's own user only its own attachments: who else has the
    // ledger open only the administrator sees, once this store has asked for them (the
    // switch after a restore, the deletion after its backup).
    if (m_administrator)
        return m_administrator->inUse(baseName);
    return LedgerStore::inUse(baseName);
}

// The server makes a database only where no file of that name exists, and one at a time:
// the name is this run's once that has worked, whoever else chose it in the same moment.
// The mark tells this run's claim from another's afterwards (dropOwn).
bool ServerLedgerStore::claim(const QString &baseName, const QString &mark) const
{
    Connection connection(QStringLiteral("AdAyirma"));
    connection.useSettings(settings());
    connection.setDatabaseName(ledgerFile(baseName));
    try {
        connection.createDatabase();
    } catch (const DbError &error) {
        if (unreachable(error))
            throw;
        // A name that now reads as taken is another's (or a file's) since it was chosen;
        // a name still free was refused for another reason, which is the error to tell.
        if (nameTaken(baseName))
            return false;
        throw;
    }
    try {
        Transaction transaction(connection, QStringLiteral("AdAyirma"));
        connection.executeImmediate(transaction, QStringLiteral("comment on database is '%1%2'").arg(ClaimPrefix, mark));
        transaction.commit();
        connection.disconnect();
    } catch (const AppError &) {
        try {
            connection.dropDatabase();
        } catch (const AppError &) {
            // Unmarked, it is left: dropOwn would not know it for this run's.
        }
        throw;
    }
    return true;
}

// What a failed restore leaves under a name this run claimed is this run's, unless it is
// another run's claim: the restore failed either before it let go of the claim (which
// still bears this run's mark) or after it made its database there; the service drops
// what it made when it fails, and only in the moment between could another run take the
// name, with a claim bearing its own mark (a database another restore is writing is held
// by its service, and no drop passes that). Never throws: the restore's error is the one
// to tell.
void ServerLedgerStore::dropOwn(const QString &baseName, const QString &mark) const
{
    Connection connection(QStringLiteral("Silme"));
    try {
        connect(connection, ledgerFile(baseName));
    } catch (const AppError &) {
        return;   // nothing is there, or nothing can be done
    }
    try {
        Transaction transaction(connection, QStringLiteral("Silme"));
        Query query(QStringLiteral("Silme"), transaction);
        query.setSql({QStringLiteral("select cast(RDB$DESCRIPTION as varchar(200)) from RDB$DATABASE")});
        query.execQuery();
        const QString description = query.field(0).asString();
        query.close();
        transaction.commit();
        if (description.startsWith(ClaimPrefix) && description != ClaimPrefix + mark) {
            connection.disconnect();
            return;
        }
        connection.dropDatabase();
    } catch (const AppError &) {
        // Left as it is.
    }
}

// The server makes a ledger by restoring a backup (this computer can write nothing there):
// into a name claimed for it, so that a failure drops only what this run made.
QString ServerLedgerStore::restoreUnderNewName(const QDateTime &now,
                                               const std::function<void(const QString &ledgerOnServer)> &restore,
                                               QString &tried) const
{
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = newLedgerName(now);
        tried = ledgerFile(name);
        if (!claim(name, mark))
            continue;
        try {
            restore(serverSidePath(tried));
        } catch (const AppError &) {
            dropOwn(name, mark);
            throw;
        }
        return name;
    }
    throw DataError(QStringLiteral("Sunucuda firma veri tabanı için boş bir ad bulunamadı."));
}

// A new ledger is a backup of the template restored under the new name, all of it the
// administrator's work (making a database, the services); the program's user is given the
// new ledger after.
QString ServerLedgerStore::create(const QDateTime &now) const
{
    requireFolder();
    const ServerLedgerStore &administrator = this->administrator(QStringLiteral("Yeni firmanın veri tabanını oluşturmak"));
    const QString templateFile = DatabaseFiles::templateFile(folder());
    const auto unreadable = [&](const DbError &error) {
        throw DataError(QStringLiteral("Sunucudaki boş veri tabanı şablonu okunamadı: %1").arg(templateFile), error.details());
    };
    administrator.bringTemplateUpToDate(unreadable);
    ServiceManager services = administrator.services();
    QByteArray backup;
    try {
        backup = services.backup(serverSidePath(templateFile));
    } catch (const DbError &error) {
        unreadable(error);
    }
    QString ledger;
    QString name;
    try {
        name = administrator.restoreUnderNewName(
            now,
            [&](const QString &ledgerOnServer) { services.restore(backup, ledgerOnServer, ServiceManager::Over::Claim); },
            ledger);
    } catch (const DbError &error) {
        if (unreachable(error))
            throw;
        throw DataError(QStringLiteral("Sunucuda firma veri tabanı oluşturulamadı: %1").arg(ledger), error.details());
    }
    try {
        admitProgramUser(administrator, name);
    } catch (const AppError &) {
        try {
            administrator.remove(name);
        } catch (const AppError &) {
            // The grant's error is the one to tell.
        }
        throw;
    }
    return name;
}

void ServerLedgerStore::remove(const QString &baseName) const
{
    requireFolder();
    const ServerLedgerStore &administrator = this->administrator(QStringLiteral("Firmanın veri tabanını sunucudan silmek"));
    const QString ledger = ledgerFile(baseName);
    Connection connection(QStringLiteral("Silme"));
    try {
        administrator.connect(connection, ledger);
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
    return administrator(QStringLiteral("Firmanın veri tabanını yedeklemek"))
        .backUpIntoRing(companyCode, ledgerBaseName, now, {});
}

QString ServerLedgerStore::backUpForTheDay(const QString &companyCode, const QString &ledgerBaseName,
                                           const QDateTime &now) const
{
    // The server's services back up only for its administrator, whose password no
    // workstation keeps and whom the day's backup, running unseen at a login, cannot ask:
    // with the program's own user the day's backup is harcama-setup --backup's on the server.
    if (ServerAdministrator::needed(settings()))
        return {};
    return backUpIntoRing(companyCode, ledgerBaseName, now, now.date());
}

// The file is written where it is named, outside the ring and the catalogue's record of
// it: nothing overwrites it.
QString ServerLedgerStore::backUpBeforeDeletion(const QString &companyCode, const QString &ledgerBaseName,
                                                const QDateTime &now) const
{
    requireFolder();
    const ServerLedgerStore &administrator = this->administrator(QStringLiteral("Firmanın veri tabanını yedeklemek"));
    const QMutexLocker locked(&LedgerBackup::oneAtATime());
    const QString ledger = ledgerFile(ledgerBaseName);
    const QString target = DatabaseFiles::join(backupFolder(), LedgerBackup::keptFileName(companyCode, now));
    try {
        ServiceManager services = administrator.services();
        LedgerBackup::backUpWithRecord(services, ledger, serverSidePath(ledger), serverSidePath(target),
                                       administrator.settings(), companyCode, now);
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
    const ServerLedgerStore &administrator = this->administrator(QStringLiteral("Yedeği geri yüklemek"));
    // A backup on the server is named as the server sees it; "host:" in front is allowed.
    const DatabaseFiles::ServerPath backupPath = DatabaseFiles::splitServerPath(backupFile);
    const QString backupOnEngine = backupPath.server.isEmpty() ? backupFile : backupPath.path;
    QString name;
    QString ledger;
    try {
        // Only the server can read its disk. A backup there that ends early is caught by the
        // checks that follow (the engine leaves such a ledger shut down).
        name = administrator.restoreUnderNewName(
            now,
            [&](const QString &ledgerOnServer) {
                administrator.services().restoreFromFile(backupOnEngine, ledgerOnServer, ServiceManager::Over::Claim);
            },
            ledger);
    } catch (const DbError &error) {
        throw RestoredLedger::failure(error, backupFile);
    }
    // The restored ledger is the administrator's until it is checked and adopted: its store
    // is the administrator's, which drops it again if the check refuses it.
    std::unique_ptr<RestoredLedger> restored(
        new RestoredLedger(std::make_unique<ServerLedgerStore>(administrator.settings()), name, now));
    // A backup made before the program had its own user carries no grants for it.
    admitProgramUser(administrator, name);
    restored->check(backupFile);
    return restored;
}
