#include "AdministratorPasswordBox.h"

#include "Dialogs.h"
#include "ServerAdministrator.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

void installAdministratorPasswordBox()
{
    ServerAdministrator::setPrompt([](const QString &purpose) {
        Dialogs::PasswordRequest request;
        request.caption = QStringLiteral("Sunucu Yöneticisi");
        request.label = QStringLiteral("%1 için sunucu yöneticisinin (%2) şifresi gerekiyor.\n"
                                       "Şifre yalnızca bu işlem için kullanılır, hiçbir yere kaydedilmez.\n\n%2 şifresi:")
                            .arg(purpose, ServerAdministrator::User);
        std::optional<QString> answer;
        const auto ask = [&] { answer = Dialogs::current().enterPassword(QApplication::activeWindow(), request); };
        // "Yedekle" and "Yedekten Geri Yükle…" work in a thread of their own while the
        // progress window keeps the window's thread answering: the box is shown there, and
        // the work waits for its answer.
        if (QThread::currentThread() == qApp->thread())
            ask();
        else
            QMetaObject::invokeMethod(qApp, ask, Qt::BlockingQueuedConnection);
        return answer;
    });
}
