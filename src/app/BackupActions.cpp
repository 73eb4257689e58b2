/*
 * Backs up the logged-in company's ledger and restores it from a backup. Both actions first
 * require a company, wait for any backup still running under the window, and open the LedgerStore
 * of the folder the login read. A backup runs under a progress window, prunes the company's old
 * backups and names the new file. A restore lets the user pick a backup, restores it into a new
 * ledger file, shows what it holds and asks before adopting it. Only then is the running ledger
 * closed and switched, and the session moved to the new file.
 */
#include "BackupActions.h"

#include "BackgroundWork.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "Dialogs.h"
#include "LedgerBackupRecord.h"
#include "LedgerStore.h"
#include "RestoredLedger.h"
#include "RightsCheck.h"
#include "Session.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"

#include <QDateTime>
#include <QWidget>

#include <algorithm>

namespace BackupActions {
namespace {

void requireCompany()
{
    // An empty ledger name means no company is logged in; the DataError stops the action before
    // anything is opened.
    if (Session::company().ledgerName.isEmpty())
        throw DataError(QStringLiteral("Yedekleme için önce bir firmaya giriş yapılmalı."));
}

// The store of the folder the login read: Db_Ayar.ini's settings for it.
DatabaseSettings storeSettings()
{
    DatabaseSettings settings = Session::databaseSettings();
    // The folder comes from the session, not from the settings read from the file.
    settings.folder = Session::databaseFolder();
    return settings;
}

// The day's automatic backup may still be running; what follows must not overlap it.
void waitForBackgroundBackups(QWidget *window)
{
    // findChildren searches the window's whole tree, and each `wait()` blocks with no time limit.
    for (BackgroundWork *work : window->findChildren<BackgroundWork *>())
        work->wait();
}

// Where the store's files cannot be browsed from here (a server's), its backups are offered
// as it lists them, newest first. Empty when the user chose none.
QString chooseListedBackup(QWidget *window, const LedgerStore &store, const QString &companyCode)
{
    QList<LedgerBackup::Backup> backups = store.backups(companyCode);
    if (backups.isEmpty()) {
        Dialogs::inform(window,
                        QStringLiteral("Bu firmanın sunucuda alınmış bir yedeği yok. Yedek almak için \"Ayarlar\" menüsündeki "
                                       "\"Yedekle\"yi kullanın."),
                        QStringLiteral("Bilgi"), Dialogs::Icon::Information);
        return {};
    }
    // Reversed so that the newest backup comes first, as the label promises.
    std::reverse(backups.begin(), backups.end());
    Dialogs::ChoiceRequest request;
    request.caption = QStringLiteral("Geri Yüklenecek Yedeği Seçin");
    request.label = QStringLiteral("Sunucudaki yedekler (en yenisi başta):");
    for (const LedgerBackup::Backup &backup : std::as_const(backups))
        request.items << QStringLiteral("%1    %2").arg(backup.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                                       DatabaseFiles::splitServerPath(backup.file).path);
    const int chosen = Dialogs::current().chooseItem(window, request);
    // The chosen index points into the reversed list, the same one the items were built from; a
    // negative index means the user chose none.
    return chosen < 0 ? QString() : backups.at(chosen).file;
}

} // namespace

void backUpNow(QWidget *window)
{
    requireCompany();
    waitForBackgroundBackups(window);
    const std::unique_ptr<LedgerStore> store = LedgerStore::forFolder(storeSettings());
    const Session::Company company = Session::company();
    const QDateTime now = QDateTime::currentDateTime();
    // Measured once before the work starts; when it is 0 or less, no measure is given and the bar
    // only pulses.
    const qint64 ledgerSize = store->ledgerSize(company.ledgerName);
    QString file;
    runWithProgress(
        window, QStringLiteral("Firmanın veri tabanı yedekleniyor..."),
        [&] {
            file = store->backUp(company.code, company.ledgerName, now);
            // Pruning follows the new backup, so it counts toward the `backupsKept` that remain.
            store->prune(company.code, store->settings().backupsKept);
        },
        ledgerSize > 0 ? std::function([&] {
            // A backup is smaller than its database: the bar stops short of the end
            // until the work has ended.
            return std::pair<qint64, qint64>(std::min(store->bytesBeingWritten(company.code), ledgerSize * 9 / 10),
                                             ledgerSize);
        })
                       : std::function<std::pair<qint64, qint64>()>());
    Dialogs::inform(window, QStringLiteral("Firmanın veri tabanı yedeklendi:\n%1").arg(store->shown(file)), QStringLiteral("Bilgi"),
                    Dialogs::Icon::Information);
}

void restoreFromBackup(QWidget *window)
{
    // Without administrator rights the restore does nothing further here.
    if (!RightsCheck::administers(window))
        return;
    requireCompany();
    waitForBackgroundBackups(window);
    const std::unique_ptr<LedgerStore> store = LedgerStore::forFolder(storeSettings());
    const Session::Company company = Session::company();

    QString backup;
    if (store->canBrowseBackups()) {
        Dialogs::OpenRequest request;
        request.caption = QStringLiteral("Geri Yüklenecek Yedeği Seçin");
        request.folder = store->backupFolder();
        request.filter = QStringLiteral("Firebird Yedeği (*.fbk);;Tüm Dosyalar (*)");
        backup = Dialogs::current().openFileName(window, request);
    } else {
        backup = chooseListedBackup(window, *store, company.code);
    }
    // Empty when the dialog was cancelled or no listed backup was chosen.
    if (backup.isEmpty())
        return;

    std::unique_ptr<RestoredLedger> restored;
    runWithProgress(window, QStringLiteral("Yedek geri yükleniyor..."), [&] {
        // If the restore throws, runWithProgress rethrows it here, so `restored` is not reached
        // while it is still null.
        restored = store->restore(backup, QDateTime::currentDateTime());
    });
    // What the backup holds beside what the company has now, and a warning in front when
    // the backup says it is another company's.
    const BackupRecord &record = restored->record();
    // A backup with no record gives no warning, because there is no company to compare with.
    const bool otherCompany = !record.isEmpty() && record.companyCode != company.code;
    QString question;
    if (otherCompany)
        question = QStringLiteral("DİKKAT: Bu yedek %1 firmasının değil, %2 firmasının yedeği! Geçilirse %1 firmasının "
                                  "kayıtlarının yerini %2 firmasının kayıtları alır.\n\n")
                       .arg(company.code, record.companyCode);
    question += QStringLiteral("Yedek yeni bir veri tabanı dosyasına geri yüklendi ve denetlendi.\n\n%1\n\n"
                               "%2 firması bu veri tabanına geçirilsin mi? Şimdiki veri tabanı dosyası silinmez; "
                               "adının sonuna tarih eklenerek saklanır.")
                    .arg(LedgerBackupRecord::describe(record, restored->arrived(),
                                                      LedgerBackupRecord::countRecords(Frm_DataModule->Database))
                             .join(u'\n'),
                         company.code);
    if (Dialogs::ask(window, question, otherCompany ? QStringLiteral("Dikkat") : QStringLiteral("Onay"),
                     otherCompany ? Dialogs::Icon::Warning : Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes) {
        // On any answer but Yes, the restored file is discarded and the current ledger stays as it
        // is.
        restored->discard();
        return;
    }
    // The name the restored ledger will go under; the current ledger is still in use until the
    // switch.
    const QString restoredName = restored->adopt();

    // The running ledger is closed before its file is renamed, and the company's ledger is
    // open again afterwards whichever way the switch goes.
    Frm_DataModule->Database.disconnect();
    QString kept;
    try {
        kept = store->switchLedger(Frm_DataModule_Firma->IBDatabase, company.id, company.ledgerName, restoredName,
                                   QDateTime::currentDateTime());
    } catch (const AppError &) {
        // On failure the old ledger is opened again under its own name and the restored file is
        // removed. A failure while removing is swallowed, so the error that is rethrown is the
        // switch's.
        Frm_DataModule->connectLedger(store->folder(), company.ledgerName);
        try {
            store->remove(restoredName);
        } catch (const AppError &) {
            // The switch's own error is the one to tell.
        }
        throw;
    }
    // The session is moved to the restored ledger before connecting to it, so the new name is the
    // one later work sees.
    Session::Company switched = company;
    switched.ledgerName = restoredName;
    Session::setCompany(switched);
    Frm_DataModule->connectLedger(store->folder(), restoredName);
    // An empty `kept` makes the message show the old ledger's file under the company's former
    // ledger name.
    Dialogs::inform(window,
                    QStringLiteral("%1 firması yedekten geri yüklenen veri tabanına geçirildi:\n%2\n"
                                   "Eski veri tabanı dosyası saklandı: %3")
                        .arg(company.code, store->shown(store->ledgerFile(restoredName)),
                             store->shown(store->ledgerFile(kept.isEmpty() ? company.ledgerName : kept))),
                    QStringLiteral("Bilgi"), Dialogs::Icon::Information);
}

} // namespace BackupActions
