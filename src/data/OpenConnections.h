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

// Rolls back whatever each attached connection has not committed and detaches them all.
// Unlike the windows' disconnect, which commits, nothing pending is kept: the stop was
// not the user's choice and may fall in the middle of an edit. Never throws. Called from
// the thread that uses the connections.
void rollbackAndCloseAll() noexcept;

} // namespace OpenConnections
