#pragma once

#include "DatabaseSettings.h"
#include "LedgerBackupRecord.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <memory>

class Connection;

// A backup restored into a new ledger and checked, waiting for the word to put a company
// on it. In a local folder it waits under a name of its own ("<name>_geri_yukleme.FDB"),
// never a company's, and holds the file open meanwhile, so that a restore cut off (the
// program killed, the question never answered) is told from one under way by another
// program (LeftoverFiles); it takes a ledger's name only when adopted. On a server it has
// its ledger name from the start (the server's files cannot be renamed from here).
class RestoredLedger
{
public:
    // Restores the backup (a file on the engine's side: this computer, or the server's disk
    // for a server folder, "host:" in front allowed) into a new ledger, never over an
    // existing one, and checks it: the restore service reported neither an error nor a
    // warning; it is a ledger of this program of a schema version this program reads (an
    // older one is brought up to date); and it holds the records the backup says it
    // holds (a backup made before backups said so is checked by the service's report
    // alone). Throws DataError naming the cause; when it fails nothing is left behind.
    static std::unique_ptr<RestoredLedger> restore(const QString &folder, const DatabaseSettings &settings,
                                                   const QString &backupFile, const QDateTime &now);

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

    // Lets go of the ledger and gives it a ledger's name in the folder; returns the base
    // name to store in the catalogue. Throws DataError when the file cannot be renamed
    // (the ledger is then removed with this object).
    QString adopt();
    // Removes the restored ledger. Throws DataError when it cannot be removed.
    void discard();

    // The local file name a restored ledger has while it waits, for a ledger base name.
    static QString waitingBaseName(const QString &ledgerBaseName);
    // Whether a file in a local database folder is named as a restored ledger waiting.
    static bool isWaitingFile(const QString &fileName);

private:
    RestoredLedger(QString folder, DatabaseSettings settings, QDateTime now);
    void check(const QString &ledger, const QString &backupFile);

    QString m_folder;
    DatabaseSettings m_settings;
    QDateTime m_now;
    QString m_baseName;   // as it is named now
    bool m_done = false;
    std::unique_ptr<Connection> m_hold;
    BackupRecord m_record;
    QMap<QString, qint64> m_arrived;
};
