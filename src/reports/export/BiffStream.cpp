#include "BiffStream.h"

#include "XlsContainer.h"

#include <utility>

namespace {

constexpr size_t BufferSize = 1 << 16;

} // namespace

BiffRecord &BiffRecord::chars(const char16_t *text, int count, bool compressed)
{
    if (compressed) {
        uchar *out = m_data.data() + m_size;
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<uchar>(text[i]);
        m_size += count;
        return *this;
    }
    return put(text, count * 2);
}

BiffStream::BiffStream(XlsContainer *container) : m_container(container)
{
    if (m_container)
        m_buffer.resize(BufferSize);
}

void BiffStream::write(quint16 type, const uchar *data, int size)
{
    m_position += 4 + size;
    if (!m_container)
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
    if (!m_container || m_used == 0)
        return;
    const size_t used = std::exchange(m_used, 0);
    m_container->write(m_buffer.data(), used);
}
