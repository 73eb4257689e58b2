#pragma once

#include "LedgerStore.h"

#include <memory>

// Ledgers as databases of a Firebird server, in a folder on the server's disk that no
// workstation can see or write. Only the server makes and drops them: a new ledger is the
// template backed up and restored under the new name through the server's services (into
// an empty database made first to hold the name, as nothing else holds one there), a
// ledger is removed by dropping it through the engine, and the backups are written by the
// server into "Yedek" there. As no workstation can list or delete files there, the backups
// go round a ring of files ("DEMO_yedek_001.fbk" ... as many as are kept), the newest
// overwriting the oldest, and the catalogue keeps when each was made (BackupRegister). A
// restored ledger has its ledger name from the start: nothing there can be renamed from
// here, and nothing is left for a later run to clean up.
class ServerLedgerStore : public LedgerStore
{
public:
    explicit ServerLedgerStore(DatabaseSettings settings);

    bool isLedger(const QString &databaseName, const QString &baseName) const override;
    QString create(const QDateTime &now) const override;
    bool exists(const QString &baseName) const override;
    bool inUse(const QString &baseName) const override;
    void remove(const QString &baseName) const override;
    qint64 ledgerSize(const QString &) const override { return 0; }

    bool canBrowseBackups() const override { return false; }
    QString backUp(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const override;
    QString backUpBeforeDeletion(const QString &companyCode, const QString &ledgerBaseName,
                                 const QDateTime &now) const override;
    QString backUpForTheDay(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const override;
    bool knownToHaveBackupOn(const QString &, const QDate &) const override { return false; }
    QList<LedgerBackup::Backup> backups(const QString &companyCode) const override;
    QStringList prune(const QString &, int) const override { return {}; }
    qint64 bytesBeingWritten(const QString &) const override { return 0; }

    std::unique_ptr<RestoredLedger> restore(const QString &backupFile, const QDateTime &now) const override;
    QStringList removeLeftovers(const QDateTime &) const override { return {}; }

    QString shown(const QString &file) const override { return file; }

    DbError openFailure(const DbError &error, const QString &file, const QString &subject) const override;
    bool canBeMadeHere() const override { return false; }

protected:
    bool nameTaken(const QString &baseName) const override;
    QString keepOldLedger(Connection &, int, const QString &oldBaseName, const QDateTime &) const override
    {
        return oldBaseName;
    }
    QString adoptRestored(const QString &baseName, const QDateTime &) const override { return baseName; }

private:
    // The store of the server's administrator for work the program's own user may not do
    // (see ServerAdministrator), asked for once for this store and kept while it lives;
    // this store itself where its settings are the administrator's already.
    const ServerLedgerStore &administrator(const QString &purpose) const;
    // A ledger the administrator just made or restored, given the program's role and user.
    void admitProgramUser(const ServerLedgerStore &administrator, const QString &baseName) const;
    // The services of the folder's server.
    ServiceManager services() const;
    // Whether the server can attach a database of that name.
    bool attachable(const QString &databaseName) const;
    // Makes an empty database under the name, marked as this run's, where no file of that
    // name exists; false where one does (another took the name since it was chosen).
    bool claim(const QString &baseName, const QString &mark) const;
    // Drops what a failed restore left under a name claimed with that mark, unless it is
    // another run's.
    void dropOwn(const QString &baseName, const QString &mark) const;
    // A new ledger, restored by `restore` (given the path on the server) into a name claimed
    // for it, and its base name; `tried` is the ledger last tried, for the error.
    QString restoreUnderNewName(const QDateTime &now, const std::function<void(const QString &ledgerOnServer)> &restore,
                                QString &tried) const;
    // The file of the ring's slot (1, 2, ...) for the company.
    QString slotFile(const QString &companyCode, int slot) const;
    void connectCatalogue(Connection &catalogue) const;
    DataError backupFailure(const QString &ledger, const DbError &error) const;
    // A backup into the ring's next slot; with `onlyIfNoneOn` valid, none when the day has
    // one already (or one is under way).
    QString backUpIntoRing(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now,
                           const QDate &onlyIfNoneOn) const;

    mutable std::unique_ptr<ServerLedgerStore> m_administrator;
};
