#pragma once

class QWidget;

// "Ayarlar" → "Yedekle" and "Yedekten Geri Yükle…" of the main window, for the company
// logged in to (Session). Errors are thrown for the window's error guard to show.
namespace BackupActions {

// Backs the ledger up now, under a progress window, and tells where the backup went.
void backUpNow(QWidget *window);

// Picks a backup, restores it into a new ledger and checks it; only when the user then
// confirms is the company switched to it: the running ledger is closed, the catalogue
// pointed at the new file, the old file kept under a name with the moment as a suffix,
// and the new ledger opened. When the user declines, the restored copy is removed and
// everything stays as it was. Once the catalogue has an administrator, only an
// administrator restores ("Yetkiniz Yok !" for anyone else).
void restoreFromBackup(QWidget *window);

} // namespace BackupActions
