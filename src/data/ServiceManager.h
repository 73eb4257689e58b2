#pragma once

#include <QByteArray>
#include <QString>

namespace Firebird {
class IService;
}

// The services of a Firebird server, for the one thing the program cannot do itself on a
// server's disk: make a new database there from another one. The backup travels through
// this program (the server writes it to us and reads it back), so no backup file is ever
// left on the server.
class ServiceManager
{
public:
    // server: "host" or "host/port"; the user and password are the connection settings'.
    ServiceManager(const QString &server, const QString &user, const QString &password, bool hasPassword);
    ~ServiceManager();
    ServiceManager(const ServiceManager &) = delete;
    ServiceManager &operator=(const ServiceManager &) = delete;

    // A backup of the database at that path on the server's disk. Throws DbError.
    QByteArray backup(const QString &databasePath);
    // Restores a backup into a new database at that path on the server's disk; never
    // replaces a database that exists there. Throws DbError.
    void restore(const QByteArray &backup, const QString &databasePath);

private:
    void start(const QByteArray &spb);
    // One exchange with the running service: sends the items, returns the answer.
    QByteArray query(const QByteArray &send, const QByteArray &receiveItems);

    Firebird::IService *m_service = nullptr;
};
