/*
 * Keeps each user's last export file type in Disa_Aktar.ini in the settings folder. setUser names
 * the user; lastFormat reads the value under that user's percent-encoded key in SON_BICIM;
 * rememberFormat writes it back. Both do nothing while no user is set.
 */
#include "ExportChoice.h"

#include "AppError.h"
#include "DatabaseSettings.h"
#include "IniFile.h"

#include <QUrl>

namespace {

QString g_user;

const QString Section = QStringLiteral("SON_BICIM");

QString choicesPath()
{
    return settingsFolder() + QStringLiteral("/Disa_Aktar.ini");
}

QString keyOf(const QString &user)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(user));
}

} // namespace

void ExportChoice::setUser(const QString &user)
{
    g_user = user;
}

QString ExportChoice::user()
{
    return g_user;
}

QString ExportChoice::lastFormat()
{
    if (g_user.isEmpty())
        return {};
    return IniFile(choicesPath()).value(Section, keyOf(g_user));
}

void ExportChoice::rememberFormat(const QString &extension)
{
    if (g_user.isEmpty())
        return;
    try {
        IniFile ini(choicesPath());
        // An unchanged choice is not written again, so the file is left as it is.
        if (ini.value(Section, keyOf(g_user)) == extension)
            return;
        ini.setValue(Section, keyOf(g_user), extension);
        ini.save();
    } catch (const AppError &) {
        // Not kept: the dialog offers its first type next time.
    }
}
