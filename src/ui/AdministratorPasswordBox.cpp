#include "AdministratorPasswordBox.h"

#include "Dialogs.h"
#include "ServerAdministrator.h"

#include <QApplication>

void installAdministratorPasswordBox()
{
    ServerAdministrator::setPrompt([](const QString &purpose) {
        Dialogs::PasswordRequest request;
        request.caption = QStringLiteral("Sunucu Yöneticisi");
        request.label = QStringLiteral("%1 için sunucu yöneticisinin (%2) şifresi gerekiyor.\n"
                                       "Şifre yalnızca bu işlem için kullanılır, hiçbir yere kaydedilmez.\n\n%2 şifresi:")
                            .arg(purpose, ServerAdministrator::User);
        return Dialogs::current().enterPassword(QApplication::activeWindow(), request);
    });
}
