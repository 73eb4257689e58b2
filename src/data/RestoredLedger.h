#pragma once

#include "LedgerBackupRecord.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <memory>

class Connection;
class DataError;
class DbError;
class LedgerStore;

// A backup restored into a new ledger by its store (LedgerStore::restore) and checked,
// waiting for the word to put a company on it. It holds the ledger open meanwhile, so that
// a restore cut off (the program killed, the question never answered) is told from one
// under way by another program; where it waits under a name of its own (a local folder),
// it takes a ledger's name only when adopted.
//
// The checks: it is a ledger of this program of a schema version this program reads (an
// older one is brought up to date); it was restored to its end; and it holds the records
// the backup says it holds (a backup made before backups said so is checked by the
// restore service's report alone). A restored ledger that fails them is removed.
class RestoredLedger
{
public:
    // A restored ledger neither adopted nor discarded is removed.
    ~RestoredLedger();
    RestoredLedger(const RestoredLedger &) = delete;
    RestoredLedger &operator=(const RestoredLedger &) = delete;

    // What the backup says it holds; empty for a backup made before backups said so.
    const BackupRecord &record() const { return m_record; }
    // The records of every table that arrived.
    const QMap<QString, qint64> &arrived() const { return m_arrived; }
    // The restored ledger's file as it is named now.
    QString file() const;

    // Lets go of the ledger and gives it a ledger's name; returns the base name to store in
    // the catalogue. Throws DataError when it cannot be renamed (the ledger is then removed
    // with this object).
    QString adopt();
    // Removes the restored ledger. Throws DataError when it cannot be removed.
    void discard();

    // What a store tells when the restore service failed: in Turkish, the engine's words
    // kept as details.
    static DataError failure(const DbError &error, const QString &backupFile);

private:
    friend class LocalLedgerStore;
    friend class ServerLedgerStore;
    // A ledger the store's restore made under that base name, not yet checked.
    RestoredLedger(std::unique_ptr<LedgerStore> store, QString baseName, QDateTime now);
    void check(const QString &backupFile);

    std::unique_ptr<LedgerStore> m_store;
    QDateTime m_now;
    QString m_baseName;   // as it is named now
    bool m_done = false;
    std::unique_ptr<Connection> m_hold;
    BackupRecord m_record;
    QMap<QString, qint64> m_arrived;
};
