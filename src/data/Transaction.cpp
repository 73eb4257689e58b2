/*
 * Wraps one Firebird transaction handle, started lazily and registered with its connection for its
 * whole life. Ending for good first notifies every client of the connection, then commits or rolls
 * back and clears the handle; the retaining forms keep the handle. Destroying an active
 * transaction commits it, and a failed commit falls back to releasing the handle.
 */
#include "Transaction.h"

#include "Connection.h"
#include "FbApi.h"

using namespace Firebird;

Transaction::Transaction(Connection &connection, QString name)
    : m_connection(connection), m_name(std::move(name))
{
    m_connection.addTransaction(this);
}

Transaction::~Transaction()
{
    if (m_handle) {
        try {
            commit();
        } catch (const DbError &) {
            forget();
        }
    }
    m_connection.removeTransaction(this);
}

void Transaction::start()
{
    // Starting twice is harmless, since an existing handle is kept.
    if (m_handle)
        return;
    IAttachment *att = m_connection.attachment();
    FbApi::Status st;
    m_handle = FbApi::call([&] {
        IXpbBuilder *tpb = FbApi::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_nowait);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        ITransaction *t = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        tpb->dispose();
        return t;
    });
}

ITransaction *Transaction::handle()
{
    start();
    return m_handle;
}

void Transaction::endForGood(bool commit)
{
    if (!m_handle)
        return;
    // The clients hear of the end while the handle is still valid.
    for (ConnectionClient *c : m_connection.clients())
        c->transactionEnding(this);
    FbApi::Status st;
    FbApi::call([&] {
        if (commit)
            m_handle->commit(&st);
        else
            m_handle->rollback(&st);
    });
    // A successful commit or rollback releases the handle.
    m_handle = nullptr;
}

void Transaction::commit()
{
    endForGood(true);
}

void Transaction::rollback()
{
    endForGood(false);
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    FbApi::Status st;
    FbApi::call([&] { m_handle->commitRetaining(&st); });
}

void Transaction::rollbackRetaining()
{
    if (!m_handle)
        return;
    FbApi::Status st;
    FbApi::call([&] { m_handle->rollbackRetaining(&st); });
}

void Transaction::forget()
{
    if (m_handle) {
        m_handle->release();
        m_handle = nullptr;
    }
}
