#pragma once

#include "DatabaseSettings.h"
#include "LedgerBackup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Connection;
class DataError;
class DbError;
class RestoredLedger;
class ServiceManager;

// Where a database folder keeps the companies' ledgers and their backups, and everything
// done to them that depends on where that is. A local folder (the embedded engine) holds
// files this computer copies, renames, lists and deletes; a folder on a Firebird server
// holds databases only the server can make, drop, back up and restore, on a disk no
// workstation sees. What differs lives in the two implementations (LocalLedgerStore,
// ServerLedgerStore); forFolder picks one from the folder's text, once, and nothing else
// asks which it is.
//
// Ledgers are named by their base name (DATA_YOL of the catalogue); a base name that is not
// a plain file name is refused (DataError) before any path is built from it. The user and
// password are the settings'. Errors are thrown as DataError with a Turkish message
// naming the cause, the engine's words as details; a refused login or a server out of
// reach as the DbError the engine gave.
class LedgerStore
{
public:
    // The store of settings.folder: a Firebird server's for a folder written with a server
    // prefix ("host:/path", "host/port:C:\path"), this computer's otherwise.
    static std::unique_ptr<LedgerStore> forFolder(const DatabaseSettings &settings);

    virtual ~LedgerStore();
    LedgerStore(const LedgerStore &) = delete;
    LedgerStore &operator=(const LedgerStore &) = delete;

    const QString &folder() const { return m_settings.folder; }
    const DatabaseSettings &settings() const { return m_settings; }

    // ---- Ledgers

    // The database name a connection opens the ledger by.
    QString ledgerFile(const QString &baseName) const;
    // Whether the database a connection has open under that name is the ledger (a local
    // file may be written in more than one way).
    virtual bool isLedger(const QString &databaseName, const QString &baseName) const = 0;

    // Makes a new, empty ledger from the folder's template, named after the moment and never
    // replacing one, and returns its base name; a template of an older schema is brought up
    // to date first. When it fails nothing this call made is left behind, and nothing it
    // did not make is touched.
    virtual QString create(const QDateTime &now) const = 0;

    // Whether the ledger exists: a file in a local folder, a database the server can open on
    // a server.
    virtual bool exists(const QString &baseName) const = 0;

    // Whether a program (another one, or a user of the server) has the ledger open. A ledger
    // that does not exist or is not a database is open nowhere.
    virtual bool inUse(const QString &baseName) const;

    // How many records the ledger holds, for a question that must say what would be lost.
    struct RecordCounts
    {
        qint64 expenses = 0;      // TBL_HARCAMA
        qint64 collections = 0;   // TBL_TAHSILAT
    };
    // Read through a connection of its own; names the ledger when it cannot be read (another
    // program's engine holds it, it is no ledger of this program).
    RecordCounts recordCounts(const QString &baseName) const;

    // Removes the ledger; one that does not exist is nothing to remove.
    virtual void remove(const QString &baseName) const = 0;

    // The ledger's size in bytes where this computer can see it (for a progress bar); 0 where
    // it cannot.
    virtual qint64 ledgerSize(const QString &baseName) const = 0;

    // Points the company (its catalogue row, by ID) at another ledger and keeps the one it
    // leaves: a local file is renamed with the moment as a suffix
    // ("<name>_eski_20261213_091500.FDB"), never replaced or deleted; a server's stays as it
    // is. The caller has closed its own connections to the old ledger; while another program
    // or user has it open nothing changes. The catalogue is changed first, so an
    // interruption leaves the old ledger under its old name. Returns the base name the old
    // ledger is kept under (empty when there was no old file to keep).
    QString switchLedger(Connection &catalogue, int companyId, const QString &oldBaseName, const QString &newBaseName,
                         const QDateTime &now) const;

    // ---- Backups (gbak's format: any Firebird tool restores them)

    // "Yedek" beside the ledgers, on the disk of whoever writes the backups.
    QString backupFolder() const;

    // Whether a backup to restore may be chosen among this computer's files (a file dialog
    // anywhere); otherwise only the backups listed by backups() can be offered.
    virtual bool canBrowseBackups() const = 0;

    // Backs the ledger up and returns the backup's file (as shown(): on a server its path
    // there, "host:" in front). The backup says what it holds (LedgerBackupRecord: the
    // company, `now` and the records of each table) for the restore to check. A backup that
    // failed or was cut off is never taken for one.
    virtual QString backUp(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const = 0;

    // A backup kept apart from the company's series, for a ledger about to be deleted: named
    // "<code>.silinmeden-once_<moment>.fbk", never pruned, never overwritten and never taken
    // for a backup of a later company of the same code.
    virtual QString backUpBeforeDeletion(const QString &companyCode, const QString &ledgerBaseName,
                                         const QDateTime &now) const = 0;

    // The day's automatic backup: makes one and lets go of the oldest beyond those kept,
    // unless the company has a backup of that day (or one is under way on another
    // workstation). Returns the backup's file, empty when none was due.
    virtual QString backUpForTheDay(const QString &companyCode, const QString &ledgerBaseName,
                                    const QDateTime &now) const = 0;

    // Whether it is known at once, without asking over the network, that the company has a
    // backup of that day: a local folder's files tell; on a server the answer is false and
    // backUpForTheDay finds out from the catalogue.
    virtual bool knownToHaveBackupOn(const QString &companyCode, const QDate &day) const = 0;

    // The company's whole backups, oldest first: in a local folder the files of its series
    // in "Yedek" (no other company's, no file of another name), on a server those the
    // catalogue records.
    virtual QList<LedgerBackup::Backup> backups(const QString &companyCode) const = 0;

    // Removes the company's oldest backups beyond `keep` and returns the removed files. A
    // server's backups go round a ring instead, each overwriting the oldest: nothing there.
    virtual QStringList prune(const QString &companyCode, int keep) const = 0;

    // How much of the company's backup in progress has been written so far (for a progress
    // bar); 0 where this computer cannot see it.
    virtual qint64 bytesBeingWritten(const QString &companyCode) const = 0;

    // ---- Restores

    // Restores a backup (a file on the engine's side: this computer, or the server's disk,
    // "host:" in front allowed) into a new ledger and checks it (RestoredLedger). Never over
    // an existing ledger; when it fails nothing this call made is left behind, and nothing
    // it did not make is touched.
    virtual std::unique_ptr<RestoredLedger> restore(const QString &backupFile, const QDateTime &now) const = 0;

    // Removes what backups and restores cut off before `runStart` left, and returns the
    // removed files. Never throws: what cannot be removed now is left for the next run.
    virtual QStringList removeLeftovers(const QDateTime &runStart) const = 0;

    // A file of the store (a ledger, a backup) as the user reads it.
    virtual QString shown(const QString &file) const = 0;

    // ---- The folder

    // Why a database of the folder (the catalogue, the template, a ledger) did not open, in
    // words a bookkeeper can act on (`subject` names it: "Firma kataloğu (FIRMA.FDB)"): a
    // local folder's disk is looked at for the cause; a server's cannot be seen from here,
    // so the engine's words stay, with the path. The engine's codes are kept.
    virtual DbError openFailure(const DbError &error, const QString &file, const QString &subject) const = 0;

    // Whether this computer can make the folder's catalogue and template itself, as
    // harcama-setup does with the embedded engine: a server's disk is the server's to write.
    virtual bool canBeMadeHere() const = 0;

protected:
    explicit LedgerStore(DatabaseSettings settings);

    // Throws the folder's absence as a DataError (an empty folder would put ledgers at the
    // root of the disk).
    void requireFolder() const;
    // A connection of its own to a database of the store, connected.
    void connect(Connection &connection, const QString &databaseName) const;

    // Whether a ledger of that base name exists, or may: only a name known to be free is
    // taken for a new ledger.
    virtual bool nameTaken(const QString &baseName) const = 0;
    // A base name for a new ledger at that moment that no ledger has ("2023_09_05_07", then
    // "_2", "_3", ...: names go by the year and the time of day).
    virtual QString newLedgerName(const QDateTime &now) const;

    // The old ledger of a switch, once the catalogue names the new one: kept under the base
    // name returned.
    virtual QString keepOldLedger(Connection &catalogue, int companyId, const QString &oldBaseName,
                                  const QDateTime &now) const = 0;

    // A restored ledger the user wants (RestoredLedger::adopt): given a ledger's name, which
    // is returned.
    virtual QString adoptRestored(const QString &baseName, const QDateTime &now) const = 0;
    friend class RestoredLedger;

    // Brings the template up to date (a folder made by an older harcama-setup holds one of an
    // older schema) before a ledger is made from it. `unreadable` throws what to tell when
    // the engine could not open it; a refused login or a server out of reach is thrown as is.
    void bringTemplateUpToDate(const std::function<void(const DbError &)> &unreadable) const;

    // The catalogue row of the company names the ledger, committed.
    static void setCompanyLedger(Connection &catalogue, int companyId, const QString &baseName);

private:
    DatabaseSettings m_settings;
};
