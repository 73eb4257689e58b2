#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class QMutex;
class ServiceManager;
struct DatabaseSettings;

// What every backup of a company's ledger shares, wherever it is written (LedgerStore: on
// this computer for a local database folder, on the server's disk for a folder on a
// Firebird server): gbak's format, made by the engine's backup service into the folder
// "Yedek" beside the ledgers, saying what it holds; and the names of the files. A backup
// of the company's series is named after the company and the moment
// ("DEMO_2026-12-13_091500.fbk"), so one company's are told from another's by name alone and
// sort by time.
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
// The name of the backup kept before a company is deleted, apart from the series.
QString keptFileName(const QString &companyCode, const QDateTime &at);
// The name a local backup is written under until it is whole.
QString partFileName(const QString &fileName);
// Whether a file of the backup folder is a backup being written, of any company (a
// backup cut off leaves it so: LedgerStore::removeLeftovers).
bool isBeingWritten(const QString &fileName);

// One backup at a time in this process: each writes the ledger's record of what its
// backup holds, and two at once would write over each other's.
QMutex &oneAtATime();

// Makes the backup with the service, the ledger saying first what the backup holds
// (LedgerBackupRecord: the company code, `at` and the records of each table), for the
// restore to check: the record is written just before the service starts and checked
// afterwards against the records the service reports having written, so that it never
// claims what the backup does not hold; the ledger's own copy of the record is emptied
// again afterwards. `ledger` is the ledger as this program attaches to it, the two paths as
// the engine sees them. Throws DbError as the service does.
void backUpWithRecord(ServiceManager &services, const QString &ledger, const QString &ledgerOnEngine,
                      const QString &backupOnEngine, const DatabaseSettings &settings, const QString &companyCode,
                      const QDateTime &at);

} // namespace LedgerBackup
