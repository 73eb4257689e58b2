#pragma once

#include "DatabaseSettings.h"

#include <QString>

#include <functional>
#include <optional>

// What the program's own server user may not do (make or drop a company's ledger, back up
// and restore through the server's services) is done with the server's administrator,
// whose password is asked at that moment, used for that work and never kept. The data layer
// shows nothing: the program gives it a prompt (a password box through the Dialogs seam),
// harcama-setup one that reads the terminal; without one such work is refused.
namespace ServerAdministrator {

// The administrator every server has.
inline const QString User = QStringLiteral("SYSDBA");

// Asks for the administrator's password, saying what for (a phrase such as "Yeni firmanın
// veri tabanını oluşturmak"); nothing when the user declined.
using Prompt = std::function<std::optional<QString>(const QString &purpose)>;

// Puts the prompt in use for the process (an empty one takes it away).
void setPrompt(Prompt prompt);

// Whether the settings are those of the program's own user (who connects with its role),
// so that the administrator's work needs the administrator's password.
bool needed(const DatabaseSettings &settings);

// The settings to do `purpose` with: the settings themselves where they are already the
// administrator's (a Db_Ayar.ini that names SYSDBA, the embedded engine); otherwise SYSDBA
// with the password asked, checked against the server at once. Throws DataError when
// nobody can be asked, the user declined, or the server refused the password.
DatabaseSettings settingsFor(const DatabaseSettings &settings, const QString &purpose);

} // namespace ServerAdministrator
