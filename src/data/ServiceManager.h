#pragma once

#include <QByteArray>
#include <QString>

namespace Firebird {
class IService;
}

// The services of a Firebird engine: backups in gbak's format and restores, on the disk of
// the machine the engine runs on. For a Firebird server that is the only way to make a
// database there or back one up; for the embedded engine they run inside this process.
class ServiceManager
{
public:
    // server: "host" or "host/port"; empty for the embedded engine of this process. The
    // user and password are the connection settings'.
    ServiceManager(const QString &server, const QString &user, const QString &password, bool hasPassword);
    ~ServiceManager();
    ServiceManager(const ServiceManager &) = delete;
    ServiceManager &operator=(const ServiceManager &) = delete;

    // A backup of the database at that path on the server's disk. Throws DbError.
    QByteArray backup(const QString &databasePath);
    // Restores a backup into a new database at that path on the server's disk; never
    // replaces a database that exists there. Throws DbError.
    void restore(const QByteArray &backup, const QString &databasePath);

    // The same with the backup in a file on the engine's side (the server's disk, or this
    // computer's for the embedded engine), which is where gbak and every other Firebird
    // tool can read it. backupToFile replaces a file of that name; restoreFromFile never
    // replaces a database. Both return when the service has finished. Throw DbError.
    void backupToFile(const QString &databasePath, const QString &backupPath);
    void restoreFromFile(const QString &backupPath, const QString &databasePath);

private:
    void start(const QByteArray &spb);
    // One exchange with the running service: sends the items, returns the answer.
    QByteArray query(const QByteArray &send, const QByteArray &receiveItems);
    // Reads what the running service says until it has finished; its failure is thrown.
    void waitForEnd();
    void waitForThreadEnd() noexcept;

    Firebird::IService *m_service = nullptr;
};
