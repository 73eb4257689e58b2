#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

class Connection;

// What a backup of a ledger says it holds: the company it was taken of, the moment, and
// the number of records of every table. A gbak file names none of this, so the program
// writes it into the ledger's table YEDEK_BILGISI just before the backup reads the
// ledger, and the backup carries it; a restore compares it with the records that arrived.
struct BackupRecord
{
    QString companyCode;
    QDateTime at;
    QMap<QString, qint64> records;   // table name → number of records

    // A backup made before backups said what they hold (or of a ledger without the table).
    bool isEmpty() const { return records.isEmpty(); }
};

namespace LedgerBackupRecord {

inline const QString Table = QStringLiteral("YEDEK_BILGISI");

// The number of records of every table of the ledger the connection is attached to, the
// record's own table left out.
QMap<QString, qint64> countRecords(Connection &ledger);

// Counts the records and writes them, with the company and the moment, as the ledger's
// record (replacing the one it had), committed. A ledger of a schema without the table
// gets none: the returned record is empty then.
BackupRecord write(Connection &ledger, const QString &companyCode, const QDateTime &at);
// The record the ledger holds; empty when it holds none.
BackupRecord read(Connection &ledger);
// Empties the record, committed: between backups a ledger says nothing of itself, so a
// copy of it made by any other tool carries no numbers of an earlier moment.
void clear(Connection &ledger);

// Whether the backup service wrote the records the record says (with `written` as
// ServiceManager::recordsWritten reads it from the service's report), the record's own
// rows included: a record written while another program saved a record in between would
// claim what the backup does not hold.
bool matchesWritten(const BackupRecord &record, const QMap<QString, qint64> &written);

// The tables whose records in the restored ledger (`arrived`) differ from what the record
// says, as lines for the user: "TBL_HARCAMA: yedekte 20.400 kayıt, gelen 2.824". Empty
// when everything the record names arrived and nothing it does not name.
QStringList differences(const BackupRecord &record, const QMap<QString, qint64> &arrived);

// Lines telling the user what a backup holds beside the ledger it would replace: the
// backup's company and moment (or that the backup does not say), and the records of
// expenses, collections and lookup lists in the backup and in the current ledger. An
// empty `current` leaves the current column out.
QStringList describe(const BackupRecord &record, const QMap<QString, qint64> &arrived, const QMap<QString, qint64> &current);

} // namespace LedgerBackupRecord
