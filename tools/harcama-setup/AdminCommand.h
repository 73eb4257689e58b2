#pragma once

#include "DatabaseSettings.h"

#include <QString>

// "harcama-setup --admin NAME": what the user accounts window offers the first user who
// opens it in a catalogue without an administrator, from the command line. Whoever runs it
// holds the database folder (or the server's connection) and so the whole catalogue
// already; no user's password is asked. Throws AppError with a Turkish message.
namespace AdminCommand {

// Brings the folder's catalogue up to date and makes the user of that name (compared as
// the login compares it) its administrator, when the catalogue has none. A catalogue that
// has one is left alone, unless the user is one already. Returns what to tell.
QString appoint(const DatabaseSettings &settings, const QString &userName);

} // namespace AdminCommand
