#include "Connection.h"

#include "DatabaseSettings.h"
#include "FbApi.h"
#include "OpenConnections.h"
#include "Transaction.h"

#include <QByteArray>

#include <atomic>

using namespace Firebird;

namespace {
std::atomic<quint64> g_epoch{0};
}

Connection::Connection(QString name)
    : m_name(std::move(name))
{
}

Connection::~Connection()
{
    try {
        disconnect();
    } catch (const DbError &) {
        // Destruction cannot report; the engine ends the attachment with the process.
    }
}

void Connection::useSettings(const DatabaseSettings &settings)
{
    m_user = settings.user;
    m_role = settings.role;
    if (settings.hasPassword)
        setPassword(settings.password);
    else
        clearPassword();
}

void Connection::setDatabaseName(const QString &databaseName)
{
    m_databaseName = databaseName;
}

QByteArray Connection::buildDpb(bool create, int pageSize) const
{
    FbApi::Status st;
    return FbApi::call([&] {
        IXpbBuilder *dpb = FbApi::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        // Always name the user: without it the embedded engine makes root SYSDBA and any
        // other operating-system user an unprivileged one.
        dpb->insertString(&st, isc_dpb_user_name, m_user.toUtf8().constData());
        if (m_hasPassword)
            dpb->insertString(&st, isc_dpb_password, m_password.toUtf8().constData());
        // Firebird 3 applies a role's grants only to a connection that asks for the role.
        if (!m_role.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, m_role.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        // Folder names may hold Turkish letters: the file name is passed as UTF-8 whatever
        // the process's locale is.
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        if (create) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        }
        QByteArray result(reinterpret_cast<const char *>(dpb->getBuffer(&st)),
                          static_cast<int>(dpb->getBufferLength(&st)));
        dpb->dispose();
        return result;
    });
}

void Connection::connect()
{
    if (!m_attachment)
        attach(false, 0);
}

void Connection::createDatabase(int pageSize)
{
    disconnect();
    attach(true, pageSize);
}

void Connection::attach(bool create, int pageSize)
{
    const QByteArray dpb = buildDpb(create, pageSize);
    const QByteArray path = m_databaseName.toUtf8();
    const auto length = static_cast<unsigned>(dpb.size());
    const auto *buffer = reinterpret_cast<const unsigned char *>(dpb.constData());
    FbApi::Status st;
    m_attachment = FbApi::attach([&] {
        return create ? FbApi::provider()->createDatabase(&st, path.constData(), length, buffer)
                      : FbApi::provider()->attachDatabase(&st, path.constData(), length, buffer);
    });
    m_epoch = ++g_epoch;
    OpenConnections::add(this);
}

void Connection::disconnect()
{
    if (!m_attachment)
        return;
    // Clients first: their statements and cursors belong to the attachment.
    const auto clients = m_clients;
    for (ConnectionClient *c : clients)
        c->connectionClosing();
    // Work still pending is kept, not lost: a running transaction ends with a commit.
    std::exception_ptr firstError;
    for (Transaction *t : std::as_const(m_transactions)) {
        try {
            if (t->isActive())
                t->commit();
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
            t->forget();
        }
    }
    detach();
    if (firstError)
        std::rethrow_exception(firstError);
}

void Connection::rollbackAndDisconnect() noexcept
{
    if (!m_attachment)
        return;
    const auto clients = m_clients;
    for (ConnectionClient *c : clients) {
        try {
            c->connectionClosing();
        } catch (...) {
            // The handles go with the attachment all the same.
        }
    }
    for (Transaction *t : std::as_const(m_transactions)) {
        try {
            if (t->isActive())
                t->rollback();
        } catch (...) {
            // A transaction that cannot be rolled back here is never committed either:
            // the engine rolls it back when the attachment ends.
            t->forget();
        }
    }
    detach();
}

void Connection::detach() noexcept
{
    OpenConnections::remove(this);
    FbApi::Status st;
    IAttachment *att = m_attachment;
    m_attachment = nullptr;
    try {
        att->detach(&st);
    } catch (const FbException &) {
        att->release();
    }
}

void Connection::dropDatabase()
{
    IAttachment *att = attachment();
    const auto clients = m_clients;
    for (ConnectionClient *c : clients)
        c->connectionClosing();
    // Nothing of the database is kept: its transactions end with it.
    for (Transaction *t : std::as_const(m_transactions)) {
        if (t->isActive()) {
            try {
                t->rollback();
            } catch (const DbError &) {
                t->forget();
            }
        }
    }
    FbApi::Status st;
    FbApi::call([&] { att->dropDatabase(&st); });
    // A dropped attachment has released itself.
    m_attachment = nullptr;
    OpenConnections::remove(this);
}

void Connection::executeImmediate(Transaction &transaction, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    FbApi::Status st;
    FbApi::call([&] {
        attachment()->execute(&st, transaction.handle(), static_cast<unsigned>(text.size()), text.constData(), 3,
                              nullptr, nullptr, nullptr, nullptr);
    });
}

IAttachment *Connection::attachment() const
{
    if (!m_attachment)
        throw DataError(QStringLiteral("Veri tabanı bağlantısı açık değil."),
                        QStringLiteral("%1 bağlantısı kurulmamış.").arg(m_name));
    return m_attachment;
}

void Connection::addTransaction(Transaction *t)
{
    m_transactions.append(t);
}

void Connection::removeTransaction(Transaction *t)
{
    m_transactions.removeAll(t);
}

void Connection::addClient(ConnectionClient *c)
{
    if (!m_clients.contains(c))
        m_clients.append(c);
}

void Connection::removeClient(ConnectionClient *c)
{
    m_clients.removeAll(c);
}
