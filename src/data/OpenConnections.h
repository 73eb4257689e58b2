#pragma once

#include <QList>

class Connection;

// The connections attached at this moment, so that a stop that does not come from the
// windows (the system asking the process to end) can end every one of them the same way.
namespace OpenConnections {

// Kept up to date by Connection as it attaches and detaches.
void add(Connection *connection);
void remove(Connection *connection);
QList<Connection *> all();

// Rolls back whatever each connection of the calling thread has not committed and detaches
// them. Unlike the windows' disconnect, which commits, nothing pending is kept: the stop was
// not the user's choice and may fall in the middle of an edit. Connections of other threads
// (a backup in the background) are left to them: detaching one under a statement it is
// running crashes the client library, and they end with the process. Never throws.
void rollbackAndCloseAll() noexcept;

} // namespace OpenConnections
