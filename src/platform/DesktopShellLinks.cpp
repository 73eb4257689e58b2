#include "DesktopShellLinks.h"

#include <QDesktopServices>

// A link the desktop cannot open is not worth a message: the address is on the screen.
void DesktopShellLinks::openUrl(const QString &url)
{
    QDesktopServices::openUrl(webLink(url));
}

void DesktopShellLinks::openMail(const QString &address, const QString &subject)
{
    QDesktopServices::openUrl(mailLink(address, subject));
}
