#pragma once

#include <QDateTime>
#include <QStringList>

struct DatabaseSettings;

// What a backup or a restore cut off (the program killed, the computer switched off) leaves
// in a local database folder: a backup being written ("Yedek/DEMO_2026-12-13_091500.fbk.
// yaziliyor", as large as the ledger) and a restored ledger waiting for its company
// ("2026_09_15_00_geri_yukleme.FDB", tens of megabytes). Nothing else ever removes them,
// so each run of the program and of harcama-setup's backup and restore removes them first.
//
// Another program (a second window of the program, harcama-setup, another user's program
// on the same folder) may be writing such a file at that moment, so a file goes only when
// both say its run is over: it was last written before this run began, and a restored
// ledger is held by no program (LocalLedgerStore::removeLeftovers).
namespace LeftoverFiles {

// The moment this process began: when the data library was loaded, before main().
QDateTime runStart();

// Removes from the database folder what backups and restores cut off before `runStart`
// left, and returns the removed files (LedgerStore::removeLeftovers of the folder's store:
// nothing on a server folder, whose files this computer cannot see). Never throws: what
// cannot be removed now is left for the next run.
QStringList remove(const QString &databaseFolder, const DatabaseSettings &settings, const QDateTime &runStart);

} // namespace LeftoverFiles
