#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QMutex;
class ServiceManager;
struct DatabaseSettings;

// Backups of a company's ledger in gbak's format (any Firebird tool restores them), made by
// the engine's backup service into the folder "Yedek" beside the ledgers: on this computer
// for a local database folder, on the server's disk for a folder on a Firebird server. A
// local file is named after the company and the moment ("DEMO_2026-12-13_091500.fbk"), so
// one company's backups are told from another's by name alone and sort by time. On a
// server, where this computer can neither list nor delete files, the backups go round a
// ring of files ("DEMO_yedek_001.fbk" ... as many as are kept), the newest overwriting the
// oldest, and the catalogue keeps when each was made (BackupRegister).
namespace LedgerBackup {

// How many backups of a company are kept when Db_Ayar.ini says nothing.
inline constexpr int DefaultKeep = 14;

struct Backup {
    QString file;  // as the engine names it (on a server with "host:" in front)
    QDateTime at;
};

QString folder(const QString &databaseFolder);
// The company code is kept readable; characters a file name cannot hold (and "%") are
// written as %XX of their UTF-8 bytes, so two codes never share a name.
QString encodedCode(const QString &companyCode);
QString fileName(const QString &companyCode, const QDateTime &at);
// The moment of a backup of the company's series, from its file name; invalid for any
// other file (another company's, a backup kept before a deletion, a backup being written).
QDateTime momentOf(const QString &fileName, const QString &companyCode);
// The name of the backup kept before a company is deleted.
QString keptFileName(const QString &companyCode, const QDateTime &at);
// The name a local backup is written under until it is whole.
QString partFileName(const QString &fileName);

// One backup at a time in this process: each writes the ledger's record of what its
// backup holds, and two at once would write over each other's.
QMutex &oneAtATime();

// Makes the backup with the service, the ledger saying first what the backup holds
// (LedgerBackupRecord): the record is written just before the service starts and checked
// afterwards against the records the service reports having written, so that it never
// claims what the backup does not hold. `ledger` is the ledger as this program attaches to
// it, the two paths as the engine sees them. Throws DbError as the service does.
void backUpWithRecord(ServiceManager &services, const QString &ledger, const QString &ledgerOnEngine,
                      const QString &backupOnEngine, const DatabaseSettings &settings, const QString &companyCode,
                      const QDateTime &at);

// The company's backups in a local database folder, oldest first (by the moment in the
// name). Files of other companies, and files of other names, are never among them.
QStringList backups(const QString &databaseFolder, const QString &companyCode);
// Whether the company has a backup of that day in a local folder. On a server folder the
// answer is always false: backUpForTheDay asks the catalogue there.
bool madeOn(const QString &databaseFolder, const QString &companyCode, const QDate &day);

// Backs the ledger up and returns the backup's file name (on a server folder: its path on
// the server). The engine writes a local backup under a temporary name first and it is
// renamed when whole, so a backup that failed or was cut off is never taken for one. The
// backup says what it holds (LedgerBackupRecord: the company code, `now` and the records
// of each table), for the restore to check; the ledger's own copy of that record is
// emptied again afterwards.
// Throws DataError with a Turkish message naming the cause; a failed backup leaves no file
// (one killed half-way leaves its temporary file: LeftoverFiles).
QString backUp(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode,
               const QString &ledgerBaseName, const QDateTime &now);

// A backup kept apart from the company's series, for a ledger about to be deleted:
// named "<code>.silinmeden-once_<moment>.fbk", it is never pruned, never overwritten by a
// server's ring and never taken for a backup of a later company of the same code. Checked
// and named on failure as backUp.
QString backUpBeforeDeletion(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode,
                             const QString &ledgerBaseName, const QDateTime &now);

// The day's automatic backup: makes one and removes the oldest beyond those kept, unless
// the company has a backup of that day (on a server: made, or under way on another
// workstation). Returns the backup's file, empty when none was due. Throws as backUp.
QString backUpForTheDay(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode,
                        const QString &ledgerBaseName, const QDateTime &now);

// The company's whole backups on a server folder, oldest first, as the catalogue records
// them; empty for a local folder. Throws DataError when the catalogue cannot be read.
QList<Backup> serverBackups(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode);

// Whether a file of the backup folder is a backup being written, of any company (a
// backup cut off leaves it so: LeftoverFiles).
bool isBeingWritten(const QString &fileName);

// How much of the company's backup in progress the engine has written so far (local
// folders), for a progress bar.
qint64 bytesBeingWritten(const QString &databaseFolder, const QString &companyCode);

// Removes the company's oldest backups beyond `keep` in a local folder and returns the
// removed files; nothing is removed on a server folder, where each backup overwrites the
// oldest of the ring instead.
QStringList prune(const QString &databaseFolder, const QString &companyCode, int keep);

} // namespace LedgerBackup
