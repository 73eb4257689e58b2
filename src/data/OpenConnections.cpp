/*
 * Keeps a process-wide list of attached connections, each paired with the thread that attached it,
 * behind one mutex that add, remove and all lock for each access. rollbackAndCloseAll reads the
 * list under the lock, then detaches the calling thread's connections outside it.
 */
#include "OpenConnections.h"

#include "Connection.h"

#include <QMutex>

#include <thread>

namespace {

struct Open
{
    Connection *connection;
    std::thread::id thread;   // the thread that attached it
};

QMutex g_mutex;
QList<Open> g_open;

} // namespace

void OpenConnections::add(Connection *connection)
{
    QMutexLocker lock(&g_mutex);
    // A connection added twice stays listed once, under the thread of its first add.
    for (const Open &open : g_open)
        if (open.connection == connection)
            return;
    g_open.append({connection, std::this_thread::get_id()});
}

void OpenConnections::remove(Connection *connection)
{
    QMutexLocker lock(&g_mutex);
    g_open.removeIf([connection](const Open &open) { return open.connection == connection; });
}

QList<Connection *> OpenConnections::all()
{
    QMutexLocker lock(&g_mutex);
    QList<Connection *> connections;
    for (const Open &open : g_open)
        connections.append(open.connection);
    return connections;
}

void OpenConnections::rollbackAndCloseAll() noexcept
{
    // Collected under the lock and handled after it is released: each detach removes its
    // connection from the list, which would lock the same non-recursive mutex again.
    QList<Connection *> ours;
    {
        QMutexLocker lock(&g_mutex);
        for (const Open &open : g_open)
            if (open.thread == std::this_thread::get_id())
                ours.append(open.connection);
    }
    // Each connection takes itself off the list as it detaches.
    for (Connection *c : ours)
        c->rollbackAndDisconnect();
}
