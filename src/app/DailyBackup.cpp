#include "DailyBackup.h"

#include "BackgroundWork.h"
#include "Dialogs.h"
#include "LedgerStore.h"

#include <QWidget>

namespace DailyBackup {

BackgroundWork *startIfDue(QWidget *window, const QString &databaseFolder, const DatabaseSettings &settings,
                           const Session::Company &company, const QDateTime &now)
{
    // A local folder tells at once whether the day has its backup; a server's catalogue is
    // asked in the background, so a slow network never holds the main window back.
    DatabaseSettings inFolder = settings;
    inFolder.folder = databaseFolder;
    std::shared_ptr<const LedgerStore> store = LedgerStore::forFolder(inFolder);
    if (company.ledgerName.isEmpty() || store->knownToHaveBackupOn(company.code, now.date()))
        return nullptr;
    auto *work = new BackgroundWork([=] { store->backUpForTheDay(company.code, company.ledgerName, now); }, window);
    QObject::connect(work, &BackgroundWork::finished, window, [window, work] {
        if (!work->error())
            return;
        Dialogs::Message message;
        message.text = QStringLiteral("Firmanın bugünkü otomatik yedeği alınamadı. Çalışmanıza devam edebilirsiniz; "
                                      "yedeği \"Ayarlar\" menüsündeki \"Yedekle\" ile yeniden deneyin.\n\n%1")
                           .arg(work->error()->message());
        message.caption = QStringLiteral("Uyarı");
        message.icon = Dialogs::Icon::Warning;
        message.details = work->error()->details();
        Dialogs::current().message(window, message);
    });
    return work;
}

} // namespace DailyBackup
