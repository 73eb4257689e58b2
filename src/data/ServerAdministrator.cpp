/*
 * Keeps one process-wide prompt and uses it to turn the program user's settings into the
 * administrator's: settingsFor asks the prompt, then copies the settings with SYSDBA, the password
 * and no role. It connects to the folder's catalogue once to prove the password before returning
 * them.
 */
#include "ServerAdministrator.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"

namespace ServerAdministrator {
namespace {

Prompt &installed()
{
    // Built on first use, so setPrompt may run before or after any other call; an empty function
    // counts as no prompt.
    static Prompt prompt;
    return prompt;
}

} // namespace

void setPrompt(Prompt prompt)
{
    installed() = std::move(prompt);
}

bool needed(const DatabaseSettings &settings)
{
    return !settings.role.isEmpty() && DatabaseFiles::isServerPath(settings.folder);
}

DatabaseSettings settingsFor(const DatabaseSettings &settings, const QString &purpose)
{
    if (!needed(settings))
        return settings;
    const QString refused = QStringLiteral("%1 için sunucu yöneticisinin (%2) şifresi gerekir.").arg(purpose, User);
    if (!installed())
        throw DataError(refused + QStringLiteral(" Bunu sunucuda harcama-setup ile yapın."));
    const std::optional<QString> password = installed()(purpose);
    // A declined prompt and an empty answer are both refused.
    if (!password || password->isEmpty())
        throw DataError(refused + QStringLiteral(" Şifre girilmediği için yapılmadı."));
    DatabaseSettings administrator = settings;
    administrator.user = User;
    administrator.password = *password;
    administrator.hasPassword = true;
    // With the role cleared, needed() reads these settings as the administrator's own.
    administrator.role.clear();
    // A mistyped password is told now, not half-way through the work.
    Connection check(QStringLiteral("SunucuYoneticisi"));
    check.useSettings(administrator);
    check.setDatabaseName(DatabaseFiles::catalogueFile(settings.folder));
    try {
        check.connect();
    } catch (const DbError &error) {
        if (error.hasCode(GdsCode::LoginFailed))
            throw DataError(QStringLiteral("Sunucu yöneticisinin (%1) şifresi kabul edilmedi; işlem yapılmadı.").arg(User),
                            error.details());
        // Errors other than a refused login pass on unchanged.
        throw;
    }
    check.disconnect();
    return administrator;
}

} // namespace ServerAdministrator
