/*
 * Builds and carries BIFF8 records. BiffRecord collects one record's fields. BiffStream puts each
 * record's 16-bit type and length in front of it and gathers the records in a 64 KiB buffer before
 * handing them to a sink. BiffSpool is a sink that holds bytes in a temporary file beside the
 * target until copyTo replays them into another sink. A stream without a sink only advances its
 * position, so a counting pass and a writing pass give the same offsets.
 */
#include "BiffStream.h"

#include "XlsError.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

constexpr size_t BufferSize = 1 << 16;

} // namespace

BiffRecord &BiffRecord::chars(const char16_t *text, int count, bool compressed)
{
    if (compressed) {
        // The compressed form keeps the low byte of each UTF-16 unit, one byte per character;
        // otherwise each unit is written as two bytes.
        uchar *out = m_data.data() + m_size;
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<uchar>(text[i]);
        m_size += count;
        return *this;
    }
    return put(text, count * 2);
}

BiffSpool::BiffSpool(const QString &targetFileName)
    : m_target(targetFileName),
      m_file(QFileInfo(targetFileName).absoluteDir().filePath(QStringLiteral(".nurv-xls-XXXXXX")))
{
    if (!m_file.open())
        throw XlsError::notWritten(m_target, m_file.errorString());
}

void BiffSpool::write(const uchar *data, size_t size)
{
    if (m_file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        throw XlsError::notWritten(m_target, m_file.errorString());
}

void BiffSpool::copyTo(BiffSink &sink)
{
    // Written bytes may still sit in the file's buffer: they are flushed, then the file is read
    // again from its start.
    if (!m_file.flush() || !m_file.seek(0))
        throw XlsError::notWritten(m_target, m_file.errorString());
    std::vector<uchar> chunk(BufferSize);
    for (;;) {
        const qint64 n = m_file.read(reinterpret_cast<char *>(chunk.data()), static_cast<qint64>(chunk.size()));
        if (n < 0)
            throw XlsError::notWritten(m_target, m_file.errorString());
        if (n == 0)
            return;
        sink.write(chunk.data(), static_cast<size_t>(n));
    }
}

BiffStream::BiffStream(BiffSink *sink) : m_sink(sink)
{
    if (m_sink)
        m_buffer.resize(BufferSize);
}

void BiffStream::write(quint16 type, const uchar *data, int size)
{
    // The position counts each record's four header bytes and its data whether or not there is a
    // sink.
    m_position += 4 + size;
    if (!m_sink)
        return;
    if (m_used + 4 + size > m_buffer.size())
        flush();
    uchar *out = m_buffer.data() + m_used;
    const quint16 header[2] = {type, static_cast<quint16>(size)};
    std::memcpy(out, header, 4);
    std::memcpy(out + 4, data, size);
    m_used += 4 + size;
}

void BiffStream::flush()
{
    if (!m_sink || m_used == 0)
        return;
    const size_t used = std::exchange(m_used, 0);
    m_sink->write(m_buffer.data(), used);
}
