/*
 * Wraps one prepared Firebird statement. prepare parses the named parameters and prepares the
 * text, and describe records the layout of the input and output messages. bind or bindMarker then
 * write values into the input buffer at the recorded offsets. execute runs statements without a
 * cursor; openCursor and fetch fill the output buffer one row at a time, which isNull, raw,
 * textBytes and value read back. Handles are tied to a connection and its epoch, so after a
 * reconnect they are released rather than freed.
 */
#include "Statement.h"

#include "Connection.h"
#include "FbApi.h"
#include "FieldValue.h"
#include "SqlParams.h"
#include "Transaction.h"

#include <cstring>

using namespace Firebird;

namespace {

unsigned bytesPerChar(unsigned charSet)
{
    switch (charSet) {
    case 4: return 4;   // UTF8
    case 3: return 3;   // UNICODE_FSS
    default: return 1;
    }
}

// Describes one column or parameter of a message; the name is the alias when that is not empty,
// otherwise the field name.
FieldInfo describeColumn(IMessageMetadata *meta, unsigned i, FbApi::Status &st)
{
    FieldInfo f;
    const char *alias = meta->getAlias(&st, i);
    const char *field = meta->getField(&st, i);
    f.name = QString::fromUtf8(alias && *alias ? alias : field);
    f.relation = QString::fromUtf8(meta->getRelation(&st, i));
    f.origin = QString::fromUtf8(field);
    // The low bit of a Firebird type code marks it nullable; clearing it gives the plain type that
    // is compared with SQL_TEXT and the other constants.
    f.sqlType = meta->getType(&st, i) & ~1u;
    f.scale = meta->getScale(&st, i);
    f.length = meta->getLength(&st, i);
    f.nullable = meta->isNullable(&st, i);
    f.type = FieldValue::typeFor(f.sqlType, f.scale);
    if (f.sqlType == SQL_TEXT || f.sqlType == SQL_VARYING) {
        // The length is in bytes, so a VARCHAR(10) in UTF8, with a length of 40, gets a charLength
        // of 10.
        f.charLength = f.length / bytesPerChar(meta->getCharSet(&st, i));
        f.fixedLength = f.sqlType == SQL_TEXT;
    }
    return f;
}

} // namespace

Statement::~Statement()
{
    release();
}

bool Statement::isPreparedFor(const Connection &connection, const QString &sql) const
{
    // Reuse needs all four: a handle, the same Connection object, the epoch it was prepared in,
    // and identical text. A reconnect changes the epoch and so forces a new prepare.
    return m_statement && m_connection == &connection && m_epoch == connection.epoch() && m_sql == sql;
}

void Statement::release()
{
    closeCursor();
    FbApi::Status st;
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    if (m_statement) {
        try {
            // Freeing needs a live attachment; after a detach the handle is only released.
            if (m_connection && m_connection->isConnected() && m_epoch == m_connection->epoch())
                m_statement->free(&st);
            else
                m_statement->release();
        } catch (const FbException &) {
            m_statement->release();
        }
        m_statement = nullptr;
    }
    m_fields.clear();
    m_paramInfo.clear();
}

void Statement::prepare(Connection &connection, Transaction &transaction, const QString &sql)
{
    if (isPreparedFor(connection, sql))
        return;
    // release also clears the field and parameter lists, which describe appends to.
    release();
    const ParsedSql parsed = parseNamedParameters(sql);
    FbApi::Status st;
    IAttachment *att = connection.attachment();
    ITransaction *tra = transaction.handle();
    m_statement = FbApi::call([&] {
        // 3 is the SQL dialect; the flag fetches the metadata together with the prepare.
        return att->prepare(&st, tra, static_cast<unsigned>(parsed.sql.size()), parsed.sql.constData(), 3,
                            IStatement::PREPARE_PREFETCH_METADATA);
    });
    m_connection = &connection;
    m_epoch = connection.epoch();
    m_sql = sql;
    m_markerNames = parsed.names;
    m_distinctNames.clear();
    // Builds parameterNames with each name once, in order of first appearance; m_markerNames keeps
    // the repeats because binding goes marker by marker.
    for (const QString &n : std::as_const(m_markerNames))
        if (!m_distinctNames.contains(n))
            m_distinctNames.append(n);
    describe();
}

void Statement::describe()
{
    FbApi::Status st;
    FbApi::call([&] {
        m_hasCursor = (m_statement->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
        m_inMeta = m_statement->getInputMetadata(&st);
        m_outMeta = m_statement->getOutputMetadata(&st);
        const unsigned inCount = m_inMeta->getCount(&st);
        m_paramOffsets.resize(inCount);
        m_paramNullOffsets.resize(inCount);
        for (unsigned i = 0; i < inCount; ++i) {
            m_paramInfo.append(describeColumn(m_inMeta, i, st));
            m_paramOffsets[i] = m_inMeta->getOffset(&st, i);
            m_paramNullOffsets[i] = m_inMeta->getNullOffset(&st, i);
        }
        // Both message buffers start zero-filled and are sized by the engine's message length; the
        // recorded offsets index into them.
        m_in.assign(m_inMeta->getMessageLength(&st), 0);
        const unsigned outCount = m_outMeta->getCount(&st);
        m_offsets.resize(outCount);
        m_nullOffsets.resize(outCount);
        for (unsigned i = 0; i < outCount; ++i) {
            m_fields.append(describeColumn(m_outMeta, i, st));
            m_offsets[i] = m_outMeta->getOffset(&st, i);
            m_nullOffsets[i] = m_outMeta->getNullOffset(&st, i);
        }
        m_out.assign(m_outMeta->getMessageLength(&st), 0);
    });
}

void Statement::bind(Transaction &transaction, const std::function<QVariant(const QString &)> &valueFor)
{
    // Stops at the shorter of the marker list and the engine's parameter list. Each marker is
    // bound on its own, so valueFor is asked for a repeated name once per occurrence.
    for (int i = 0; i < m_markerNames.size() && i < m_paramInfo.size(); ++i)
        writeParam(transaction, i, valueFor(m_markerNames.at(i)));
}

void Statement::bindMarker(Transaction &transaction, int marker, const QVariant &value)
{
    writeParam(transaction, marker, value);
}

void Statement::writeParam(Transaction &transaction, int index, const QVariant &input)
{
    const FieldInfo &info = m_paramInfo.at(index);
    // The value is first brought to the parameter's canonical type. The null flag is written
    // either way: -1 for null, 0 otherwise.
    const QVariant v = FieldValue::canonical(info, input);
    unsigned char *dst = m_in.data() + m_paramOffsets[index];
    qint16 nullFlag = v.isNull() ? -1 : 0;
    std::memcpy(m_in.data() + m_paramNullOffsets[index], &nullFlag, sizeof nullFlag);
    if (v.isNull())
        return;
    if (info.sqlType == SQL_VARYING || info.sqlType == SQL_TEXT) {
        const QByteArray bytes = v.toString().toUtf8();
        // The check compares UTF-8 bytes with the byte length, so a VARCHAR(10) in UTF8 (40 bytes)
        // refuses a text of 41 bytes.
        if (static_cast<unsigned>(bytes.size()) > info.length)
            throw DataError(QStringLiteral("Girilen metin, alanın alabileceğinden uzun."),
                            QStringLiteral("%1 parametresi %2 bayt; alan en çok %3 bayt alır.").arg(m_markerNames.at(index)).arg(bytes.size()).arg(info.length));
        if (info.sqlType == SQL_VARYING) {
            // VARCHAR is a 2-byte length followed by the bytes; CHAR is filled to its full length
            // with blanks, then overwritten with the text.
            const quint16 len = static_cast<quint16>(bytes.size());
            std::memcpy(dst, &len, 2);
            std::memcpy(dst + 2, bytes.constData(), bytes.size());
        } else {
            std::memset(dst, ' ', info.length);
            std::memcpy(dst, bytes.constData(), bytes.size());
        }
        return;
    }
    if (info.sqlType == SQL_BLOB) {
        const QByteArray bytes = v.toString().toUtf8();
        FbApi::Status st;
        ISC_QUAD id{};
        FbApi::call([&] {
            // A text blob is created in the transaction and written in segments of at most 32768
            // bytes: 70000 bytes go as 32768, 32768 and 4464. The message carries only the blob's
            // id.
            IBlob *blob = transaction.connection().attachment()->createBlob(&st, transaction.handle(), &id, 0, nullptr);
            for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                const qsizetype n = std::min<qsizetype>(32768, bytes.size() - pos);
                blob->putSegment(&st, static_cast<unsigned>(n), bytes.constData() + pos);
            }
            blob->close(&st);
        });
        std::memcpy(dst, &id, sizeof id);
        return;
    }
    // SQL_NULL parameters carry only their null flag.
    if (info.sqlType == SQL_NULL)
        return;
    FieldValue::encodeRaw(info, v, dst);
}

void Statement::execute(Transaction &transaction)
{
    FbApi::Status st;
    ITransaction *tra = transaction.handle();
    FbApi::call([&] {
        // An output message and buffer are passed only when the statement has output columns.
        const bool hasOutput = !m_fields.isEmpty();
        m_statement->execute(&st, tra, m_inMeta, m_in.data(), hasOutput ? m_outMeta : nullptr,
                             hasOutput ? m_out.data() : nullptr);
    });
}

quint64 Statement::affectedRecords()
{
    FbApi::Status st;
    return FbApi::call([&] { return static_cast<quint64>(m_statement->getAffectedRecords(&st)); });
}

void Statement::openCursor(Transaction &transaction)
{
    // A cursor left open from an earlier run is closed first.
    closeCursor();
    FbApi::Status st;
    ITransaction *tra = transaction.handle();
    m_cursor = FbApi::call([&] { return m_statement->openCursor(&st, tra, m_inMeta, m_in.data(), m_outMeta, 0); });
}

bool Statement::fetch()
{
    if (!m_cursor)
        return false;
    FbApi::Status st;
    const int rc = FbApi::call([&] { return m_cursor->fetchNext(&st, m_out.data()); });
    // Past the last row the cursor is closed here, so cursorOpen reports false afterwards.
    if (rc == IStatus::RESULT_OK)
        return true;
    closeCursor();
    return false;
}

void Statement::closeCursor()
{
    if (!m_cursor)
        return;
    FbApi::Status st;
    try {
        // As in release, close needs the attachment the cursor was opened on. Otherwise, or when
        // closing throws, the handle is only released.
        if (m_connection && m_connection->isConnected() && m_epoch == m_connection->epoch())
            m_cursor->close(&st);
        else
            m_cursor->release();
    } catch (const FbException &) {
        m_cursor->release();
    }
    m_cursor = nullptr;
}

bool Statement::isNull(int column) const
{
    qint16 flag;
    // Any nonzero null flag counts as NULL.
    std::memcpy(&flag, m_out.data() + m_nullOffsets[column], sizeof flag);
    return flag != 0;
}

const unsigned char *Statement::raw(int column) const
{
    return m_out.data() + m_offsets[column];
}

QByteArrayView Statement::textBytes(int column) const
{
    const FieldInfo &f = m_fields.at(column);
    const unsigned char *p = raw(column);
    if (f.sqlType == SQL_VARYING) {
        quint16 len;
        std::memcpy(&len, p, 2);
        return QByteArrayView(reinterpret_cast<const char *>(p + 2), len);
    }
    // CHAR comes padded with blanks to its byte length, and dropping trailing blanks gives back
    // the text: CHAR(3) in UTF8 holding "ab" yields 2 of its 12 bytes. Blanks that were part of
    // the value go too.
    qsizetype len = f.length;
    while (len > 0 && p[len - 1] == ' ')
        --len;
    return QByteArrayView(reinterpret_cast<const char *>(p), len);
}

QByteArray Statement::readMemo(int column, Transaction &transaction) const
{
    ISC_QUAD id;
    // The column holds a blob id. The content is read in segments of up to 32768 bytes until the
    // engine reports no more data.
    std::memcpy(&id, raw(column), sizeof id);
    QByteArray result;
    FbApi::Status st;
    FbApi::call([&] {
        IBlob *blob = transaction.connection().attachment()->openBlob(&st, transaction.handle(), &id, 0, nullptr);
        char buffer[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof buffer, buffer, &got);
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            result.append(buffer, got);
        }
        blob->close(&st);
    });
    return result;
}

QVariant Statement::value(int column, Transaction &transaction) const
{
    // NULL comes back as an invalid QVariant. Text and Memo columns are decoded as UTF-8 here, and
    // every other type by FieldValue.
    if (isNull(column))
        return {};
    const FieldInfo &f = m_fields.at(column);
    if (f.type == FieldType::Text)
        return QString::fromUtf8(textBytes(column));
    if (f.type == FieldType::Memo)
        return QString::fromUtf8(readMemo(column, transaction));
    return FieldValue::decodeRaw(f, raw(column));
}
