#pragma once

#include <QByteArray>
#include <QString>

namespace Firebird {
class ITransaction;
}
class Connection;

// A transaction of one connection, started on demand the first time a statement needs it.
// The default parameters are the program's: read-write, read committed with record
// versions, no wait (a locked row fails at once instead of waiting).
class Transaction
{
public:
    explicit Transaction(Connection &connection, QString name = {});
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    const QString &name() const { return m_name; }
    Connection &connection() const { return m_connection; }

    bool isActive() const { return m_handle != nullptr; }
    void start();
    // The running transaction, started if it is not.
    Firebird::ITransaction *handle();

    void commit();
    void rollback();
    // Retaining keeps the transaction's context and the datasets on it open. On a
    // transaction that has not started they do nothing.
    void commitRetaining();
    void rollbackRetaining();

    // Called by the connection: the attachment is going away.
    void forget();

private:
    void endForGood(bool commit);

    Connection &m_connection;
    QString m_name;
    Firebird::ITransaction *m_handle = nullptr;
};
