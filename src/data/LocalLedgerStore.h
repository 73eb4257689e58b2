#pragma once

#include "LedgerStore.h"

// Ledgers as files of a folder on this computer (or a share it mounts), opened by the
// embedded engine. A new ledger is a copy of the template; a ledger is removed as a file;
// the backups are files of "Yedek" named after the company and the moment
// ("DEMO_2026-12-13_091500.fbk"), so one company's are told from another's by name alone
// and sort by time, and the oldest beyond those kept are deleted.
//
// A restored ledger waits for the word to put a company on it under a name of its own
// ("<name>_geri_yukleme.FDB"), never a company's, and is renamed when adopted. What a backup
// or a restore cut off leaves (a backup being written "….fbk.yaziliyor", a restored ledger
// waiting) is removed by the next run (removeLeftovers).
class LocalLedgerStore : public LedgerStore
{
public:
    explicit LocalLedgerStore(DatabaseSettings settings);

    bool isLedger(const QString &databaseName, const QString &baseName) const override;
    QString create(const QDateTime &now) const override;
    bool exists(const QString &baseName) const override;
    bool inUse(const QString &baseName) const override;
    void remove(const QString &baseName) const override;
    qint64 ledgerSize(const QString &baseName) const override;

    bool canBrowseBackups() const override { return true; }
    QString backUp(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const override;
    QString backUpBeforeDeletion(const QString &companyCode, const QString &ledgerBaseName,
                                 const QDateTime &now) const override;
    QString backUpForTheDay(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const override;
    bool knownToHaveBackupOn(const QString &companyCode, const QDate &day) const override;
    QList<LedgerBackup::Backup> backups(const QString &companyCode) const override;
    QStringList prune(const QString &companyCode, int keep) const override;
    qint64 bytesBeingWritten(const QString &companyCode) const override;

    std::unique_ptr<RestoredLedger> restore(const QString &backupFile, const QDateTime &now) const override;
    QStringList removeLeftovers(const QDateTime &runStart) const override;

    QString shown(const QString &file) const override;

    DbError openFailure(const DbError &error, const QString &file, const QString &subject) const override;
    bool canBeMadeHere() const override { return true; }

    // The base name a restored ledger has while it waits, for a ledger base name.
    static QString waitingBaseName(const QString &ledgerBaseName);
    // Whether a file of a local folder is named as a restored ledger waiting.
    static bool isWaitingFile(const QString &fileName);

protected:
    bool nameTaken(const QString &baseName) const override;
    QString keepOldLedger(Connection &catalogue, int companyId, const QString &oldBaseName,
                          const QDateTime &now) const override;
    QString adoptRestored(const QString &baseName, const QDateTime &now) const override;

private:
    // A backup named by nameAt(moment): written under a temporary name and renamed when whole.
    QString backUpAs(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now,
                     const std::function<QString(const QDateTime &)> &nameAt) const;
    // Copies the template to a new ledger file, never replacing one.
    QString copyTemplate(const QDateTime &now) const;
};
