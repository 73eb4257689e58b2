#pragma once

#include <QList>
#include <QString>

namespace Firebird {
class IAttachment;
}
class Transaction;
struct DatabaseSettings;

// Something that holds statements or cursors of a connection (datasets, queries): it is
// told to let go of them before the connection detaches or a transaction ends for good.
class ConnectionClient
{
public:
    virtual ~ConnectionClient() = default;
    // The connection is about to detach: release every handle.
    virtual void connectionClosing() = 0;
    // The transaction is about to end without retaining: open cursors die with it.
    virtual void transactionEnding(Transaction *transaction) = 0;
};

// One attachment to a Firebird database. A database name that is a local path opens the
// file with the embedded engine; "host:path" or "host/port:path" reaches a server. The
// user name and password are configuration (Db_Ayar.ini), never literals in code: without
// a password the client library falls back on ISC_PASSWORD, and the embedded engine
// checks none.
class Connection
{
public:
    explicit Connection(QString name = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }

    void setDatabaseName(const QString &databaseName);
    const QString &databaseName() const { return m_databaseName; }
    void setUserName(const QString &user) { m_user = user; }
    const QString &userName() const { return m_user; }
    void setPassword(const QString &password) { m_password = password; m_hasPassword = true; }
    void clearPassword() { m_password.clear(); m_hasPassword = false; }
    // The role to connect with (none when empty).
    void setRole(const QString &role) { m_role = role; }
    const QString &role() const { return m_role; }
    // The user name, password and role that Db_Ayar.ini gives.
    void useSettings(const DatabaseSettings &settings);

    void connect();
    // Commits every transaction still running (the windows rely on posted rows becoming
    // permanent when the program ends), then detaches.
    void disconnect();
    // Rolls back every transaction still running, then detaches: for a stop that is not the
    // user's choice, where nothing unsaved may become permanent. Never throws.
    void rollbackAndDisconnect() noexcept;
    bool isConnected() const { return m_attachment != nullptr; }

    // Makes a new, empty database file (dialect 3, UTF8) and stays connected to it.
    void createDatabase(int pageSize = 8192);
    // Deletes the attached database through the engine that holds it (the embedded one, or
    // the server for a database on a server's disk, which this computer cannot delete
    // itself) and ends the attachment. Fails while anyone else is attached to it.
    void dropDatabase();

    // Runs one statement outside any dataset in the given transaction (DDL, scripts).
    void executeImmediate(Transaction &transaction, const QString &sql);

    Firebird::IAttachment *attachment() const;
    // Changes each time the connection attaches anew, so that prepared statements of an
    // earlier attachment are never used again.
    quint64 epoch() const { return m_epoch; }

    void addTransaction(Transaction *t);
    void removeTransaction(Transaction *t);
    void addClient(ConnectionClient *c);
    void removeClient(ConnectionClient *c);
    const QList<ConnectionClient *> &clients() const { return m_clients; }

private:
    QByteArray buildDpb(bool create, int pageSize) const;
    void attach(bool create, int pageSize);
    void detach() noexcept;

    QString m_name;
    QString m_databaseName;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    QString m_role;
    bool m_hasPassword = false;
    Firebird::IAttachment *m_attachment = nullptr;
    quint64 m_epoch = 0;
    QList<Transaction *> m_transactions;
    QList<ConnectionClient *> m_clients;
};
