#pragma once

#include "LedgerStore.h"

#include <optional>

// Ledgers as databases of a Firebird server, in a folder on the server's disk that no
// workstation can see or write. Only the server makes and drops them: a new ledger is the
// template backed up and restored under the new name through the server's services, a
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

protected:
    bool nameTaken(const QString &baseName) const override;
    QString keepOldLedger(Connection &, int, const QString &oldBaseName, const QDateTime &) const override
    {
        return oldBaseName;
    }
    QString adoptRestored(const QString &baseName, const QDateTime &) const override { return baseName; }

private:
    // The settings of the server's administrator for work the program's own user may not
    // do (see ServerAdministrator), asked once for this store and kept while it lives; the
    // settings themselves where they are the administrator's already.
    const DatabaseSettings &administrator(const QString &purpose) const;
    // A ledger this store just made or restored, given the program's role and user.
    void admitProgramUser(const DatabaseSettings &administrator, const QString &baseName) const;

    mutable std::optional<DatabaseSettings> m_administrator;
};
