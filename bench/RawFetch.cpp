/*
 * Runs a statement through the Firebird OO API and decodes its rows by hand from the output
 * message buffer. The constructor prepares the statement, reads each column's offset, null offset,
 * type and length once, sizes one buffer and opens the cursor. next() fetches each row into that
 * same buffer, so number() and text() only ever see the current row. rawFetchMs drives a cursor
 * over the expense list's fifteen columns into RawRow values and times all of it, including the
 * cursor's close.
 */
#include "RawFetch.h"

#include "FbApi.h"
#include "TFrm_DataModule.h"
#include "Transaction.h"

#include <QElapsedTimer>

#include <cstring>
#include <string>
#include <vector>

using namespace Firebird;

// The reference: what any program must at least do to have the rows in memory.
namespace {

// One expense-list row, its fields in the statement's column order; amount holds the unscaled
// integer and the dates hold day numbers.
struct RawRow
{
    int id = 0;
    int date = 0;
    std::string description;
    std::string currency;
    long long amount = 0;
    int dueDate = 0;
    short paid = 0;
    int group = 0;
    short day = 0, month = 0, year = 0;
    std::string unit, type, subtype, instrument;
};

} // namespace

RawCursor::RawCursor(TFrm_DataModule &module, Transaction &transaction, const QString &statement)
{
    FbApi::Status st;
    IAttachment *att = module.Database.attachment();
    ITransaction *tra = transaction.handle();
    const QByteArray sql = statement.toUtf8();
    m_statement = att->prepare(&st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    m_meta = m_statement->getOutputMetadata(&st);
    const unsigned count = m_meta->getCount(&st);
    for (unsigned i = 0; i < count; ++i) {
        m_offsets.push_back(m_meta->getOffset(&st, i));
        m_nullOffsets.push_back(m_meta->getNullOffset(&st, i));
        // The low bit of a Firebird type code marks a nullable column, so it is cleared to let
        // isText and number compare against the plain codes.
        m_types.push_back(m_meta->getType(&st, i) & ~1u);
        m_lengths.push_back(m_meta->getLength(&st, i));
    }
    // One buffer holds the whole message: every fetch overwrites it, and the offsets gathered
    // above point into it.
    m_buffer.resize(m_meta->getMessageLength(&st));
    m_rows = m_statement->openCursor(&st, tra, nullptr, nullptr, m_meta, 0);
}

RawCursor::~RawCursor()
{
    FbApi::Status st;
    if (m_rows)
        m_rows->close(&st);
    if (m_meta)
        m_meta->release();
    if (m_statement)
        m_statement->free(&st);
}

bool RawCursor::next()
{
    FbApi::Status st;
    // Anything but RESULT_OK, including the end of the data, ends the caller's loop.
    return m_rows->fetchNext(&st, m_buffer.data()) == IStatus::RESULT_OK;
}

bool RawCursor::isNull(unsigned column) const
{
    qint16 flag;
    std::memcpy(&flag, m_buffer.data() + m_nullOffsets[column], 2);
    return flag != 0;
}

bool RawCursor::isText(unsigned column) const
{
    return m_types[column] == SQL_VARYING || m_types[column] == SQL_TEXT;
}

long long RawCursor::number(unsigned column) const
{
    if (isNull(column))
        return 0;
    const unsigned char *p = m_buffer.data() + m_offsets[column];
    switch (m_types[column]) {
    case SQL_SHORT: { qint16 v; std::memcpy(&v, p, 2); return v; }
    case SQL_LONG: case SQL_TYPE_DATE: { qint32 v; std::memcpy(&v, p, 4); return v; }
    // Every other type is read as an 8-byte integer, the way SQL_INT64 holds it.
    default: { qint64 v; std::memcpy(&v, p, 8); return v; }
    }
}

std::string RawCursor::text(unsigned column) const
{
    if (isNull(column))
        return {};
    const unsigned char *p = m_buffer.data() + m_offsets[column];
    if (m_types[column] == SQL_TEXT)
        return std::string(reinterpret_cast<const char *>(p), m_lengths[column]);
    quint16 length;
    // A varying text starts with its 2-byte length, and the bytes follow it.
    std::memcpy(&length, p, 2);
    return std::string(reinterpret_cast<const char *>(p + 2), length);
}

double rawFetchMs(TFrm_DataModule &module, const QString &statement)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<RawRow> rows;
    FbApi::call([&] {
        RawCursor cursor(module, module.Transaction1, statement);
        while (cursor.next()) {
            RawRow r;
            r.id = static_cast<int>(cursor.number(0));
            r.date = static_cast<int>(cursor.number(1));
            r.description = cursor.text(2);
            r.currency = cursor.text(3);
            r.amount = cursor.number(4);
            r.dueDate = static_cast<int>(cursor.number(5));
            r.paid = static_cast<short>(cursor.number(6));
            r.group = static_cast<int>(cursor.number(7));
            r.day = static_cast<short>(cursor.number(8));
            r.month = static_cast<short>(cursor.number(9));
            r.year = static_cast<short>(cursor.number(10));
            r.unit = cursor.text(11);
            r.type = cursor.text(12);
            r.subtype = cursor.text(13);
            r.instrument = cursor.text(14);
            rows.push_back(std::move(r));
        }
    });
    // The cursor is destroyed inside the call, so closing and freeing it fall within the measured
    // time.
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}
