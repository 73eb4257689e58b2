#pragma once

#include "DataError.h"

#include <QString>

// Why a database file did not open, in words a bookkeeper can act on. The engine says
// "I/O error" alike for a missing folder, a missing file and a file without permission, so
// once it has refused a local file, the folder and the file are looked at: the message
// then names the cause (folder missing or no folder, no permission, file missing, not a
// Firebird database) and the path. A file on a server is left to the engine's own
// message, with the path added. The engine's words and codes stay in the error.
//
// 'subject' names the file for the user: "Firma kataloğu (FIRMA.FDB)".
DbError explainOpenFailure(const DbError &error, const QString &file, const QString &subject);
