#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Connection;

// The record of a company's backups on a Firebird server's disk, kept in the catalogue.
// The program cannot list or delete files on the server, so the catalogue remembers when
// each backup was made (the first login of a day on any workstation sees whether the day's
// backup exists) and the backups go round a fixed ring of files, one slot per backup kept:
// a new backup overwrites the oldest, which is how the server's folder keeps only the
// newest. Local folders need none of this: their files say it all.
namespace BackupRegister {

struct Entry {
    int slot = 0;
    QDateTime at;       // when the backup was started (the workstation's local time)
    bool whole = false; // false while it is being written, or when it never ended
};

// Makes the table in a catalogue that has none (catalogues older than the register), in a
// transaction of its own; another program making it at the same moment is as good.
void ensureTable(Connection &catalogue);

// The company's entries, oldest first.
QList<Entry> entries(Connection &catalogue, const QString &companyCode);

// Takes the slot the next backup goes into, marked as being written at `now`: a slot of
// 1..keep that holds nothing (or a backup cut off: unfinished an hour after it started),
// else the one with the oldest whole backup. Committed before it returns, so that every
// other workstation sees it. When another workstation is claiming at the same moment, or
// every slot is being written, throws DataError saying a backup is under way there.
// With `onlyIfNoneOn` valid, returns 0 instead of throwing, and also when a backup of that
// day exists or is being written.
int claim(Connection &catalogue, const QString &companyCode, int keep, const QDateTime &now,
          const QDate &onlyIfNoneOn = {});
// The backup in the slot is whole.
void complete(Connection &catalogue, const QString &companyCode, int slot);
// The backup in the slot failed: the slot is free again and the day has no backup.
void release(Connection &catalogue, const QString &companyCode, int slot);

} // namespace BackupRegister
