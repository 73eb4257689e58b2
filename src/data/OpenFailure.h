#pragma once

#include "DataError.h"

#include <QString>

// Why a database file did not open, in words a bookkeeper can act on. Which of the two
// applies is the folder's store's to say (LedgerStore::openFailure).
//
// 'subject' names the file for the user: "Firma kataloğu (FIRMA.FDB)". The engine's words
// and codes stay in the error.

// A file on this computer. The engine says "I/O error" alike for a missing folder, a
// missing file and a file without permission, so once it has refused the file, the folder
// and the file are looked at: the message then names the cause (folder missing or no
// folder, no permission, file missing, not a Firebird database) and the path. Where the disk
// shows no cause (or another program's engine holds the file), as engineOpenFailure.
DbError explainOpenFailure(const DbError &error, const QString &file, const QString &subject);

// A file this computer cannot look at (on a server's disk): the engine's own message, with
// the path added.
DbError engineOpenFailure(const DbError &error, const QString &file, const QString &subject);
