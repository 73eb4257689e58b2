#include "OpenConnections.h"

#include "Connection.h"

#include <QMutex>

namespace {

QMutex g_mutex;
QList<Connection *> g_connections;

} // namespace

void OpenConnections::add(Connection *connection)
{
    QMutexLocker lock(&g_mutex);
    if (!g_connections.contains(connection))
        g_connections.append(connection);
}

void OpenConnections::remove(Connection *connection)
{
    QMutexLocker lock(&g_mutex);
    g_connections.removeAll(connection);
}

QList<Connection *> OpenConnections::all()
{
    QMutexLocker lock(&g_mutex);
    return g_connections;
}

void OpenConnections::rollbackAndCloseAll() noexcept
{
    // Each connection takes itself off the list as it detaches.
    for (Connection *c : all())
        c->rollbackAndDisconnect();
}
