#pragma once

// What the fuzz targets share: taking the parts a target needs out of one input, and a
// check that stops the run, naming the property and the values that broke it, so that
// libFuzzer keeps the input.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fuzz {

// A target that needs several texts takes them from one input, separated by the ASCII
// record separator, which none of the program's files or texts uses. At most `count`
// parts; the last keeps any further separators; missing parts are empty.
inline QList<QByteArray> split(const uint8_t *data, size_t size, qsizetype count)
{
    QList<QByteArray> parts;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype start = 0;
    while (parts.size() < count - 1) {
        const qsizetype separator = input.indexOf('\x1e', start);
        if (separator < 0)
            break;
        parts.append(QByteArray(input.constData() + start, separator - start));
        start = separator + 1;
    }
    parts.append(QByteArray(input.constData() + start, input.size() - start));
    while (parts.size() < count)
        parts.append(QByteArray());
    return parts;
}

// Fixed-size values from the front of an input; what runs out reads as zero.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    quint8 byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    quint64 word()
    {
        quint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value |= quint64(byte()) << (8 * i);
        return value;
    }
    QByteArray rest() const
    {
        return QByteArray(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

[[noreturn]] inline void fail(const char *property, const QString &detail)
{
    std::fprintf(stderr, "Property broken: %s\n%s\n", property, detail.toUtf8().constData());
    std::abort();
}

// Text with every character outside printable ASCII as \uXXXX, for the failure message.
inline QString shown(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace fuzz

#define FUZZ_CHECK(condition, detail)                     \
    do {                                                  \
        if (!(condition))                                 \
            ::fuzz::fail(#condition, (detail));           \
    } while (false)
