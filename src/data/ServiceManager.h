#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class QIODevice;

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

    // What a restore may write over. Nothing: a database of that name stays as it is. A
    // claim: the empty database this program has just made to hold the name for the
    // restore (where nothing else holds a name: a server's disk), which is replaced.
    enum class Over { Nothing, Claim };

    // A backup of the database at that path on the server's disk. Throws DbError.
    QByteArray backup(const QString &databasePath);
    // Restores a backup into a new database at that path on the server's disk; never
    // replaces a database that exists there unless `over` says it is a claim. Throws DbError.
    void restore(const QByteArray &backup, const QString &databasePath, Over over = Over::Nothing);
    // The same with the backup read from a device as the service asks for it (a file on
    // this computer: the backup of any size is never held in memory whole). Given this
    // way, a backup that ends early is the service's error: handed a file, the engine
    // would take its end for the end of a volume and ask this process's console for the
    // next one. Throws DbError; a device that cannot be read is told as an error too.
    void restore(QIODevice &backup, const QString &databasePath, Over over = Over::Nothing);

    // The same with the backup in a file on the engine's side (the server's disk, or this
    // computer's for the embedded engine), which is where gbak and every other Firebird
    // tool can read it. backupToFile replaces a file of that name; restoreFromFile replaces
    // no database but a claim. Both return when the service has finished, with the lines of
    // its report (gbak's verbose output). Throw DbError.
    QStringList backupToFile(const QString &databasePath, const QString &backupPath);
    QStringList restoreFromFile(const QString &backupPath, const QString &databasePath, Over over = Over::Nothing);

    // The lines of a service's report that tell of a fault. A restore of a backup cut off
    // short ends without an error status: the engine only says so in its report ("ERROR:
    // Backup incomplete", after asking for the next volume of the backup), and keeps the
    // records it read. So every service above fails with DbError (without codes, the
    // lines as details) when its report holds one of these lines, even where it ended
    // without an error status.
    static QStringList complaints(const QStringList &report);

    // How many records of each table the backup service reports having written.
    static QMap<QString, qint64> recordsWritten(const QStringList &report);

private:
    void start(const QByteArray &spb);
    // One exchange with the running service: sends the items, returns the answer.
    QByteArray query(const QByteArray &send, const QByteArray &receiveItems);
    // Reads what the running service says until it has finished and returns its lines;
    // its failure is thrown, and so is a report that tells of a fault.
    QStringList waitForEnd();
    void waitForThreadEnd() noexcept;

    Firebird::IService *m_service = nullptr;
};
