#include "RowStore.h"

#include "DataError.h"
#include "FieldValue.h"
#include "Statement.h"

#include <cstring>
#include <limits>

namespace {

constexpr size_t MaxDedupeLength = 64;
constexpr size_t MaxDictionary = 4096;
constexpr quint32 DedupeTrial = 2048;

} // namespace

void RowStore::reset(const QList<FieldInfo> &fields)
{
    m_columns.clear();
    m_columns.resize(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        Column &c = m_columns[i];
        c.info = fields.at(i);
        c.text = c.info.isText();
        c.size = c.text ? sizeof(quint32) : FieldValue::rawSize(c.info);
        // Long texts (memos, descriptions) are rarely repeated.
        c.dedupe = c.text && c.info.type == FieldType::Text && c.info.charLength <= 250;
    }
    m_rows = 0;
}

void RowStore::clear()
{
    QList<FieldInfo> fields;
    for (const Column &c : m_columns)
        fields.append(c.info);
    reset(fields);
}

void RowStore::setNull(Column &c, int row, bool isNull)
{
    const size_t word = static_cast<size_t>(row) / 64;
    if (c.nulls.size() <= word)
        c.nulls.resize(word + 1, 0);
    const quint64 bit = quint64(1) << (row % 64);
    if (isNull)
        c.nulls[word] |= bit;
    else
        c.nulls[word] &= ~bit;
}

bool RowStore::isNull(int row, int column) const
{
    const Column &c = m_columns[column];
    const size_t word = static_cast<size_t>(row) / 64;
    return word < c.nulls.size() && (c.nulls[word] >> (row % 64)) & 1;
}

quint32 RowStore::storeText(Column &c, std::string_view bytes)
{
    if (c.dedupe && bytes.size() <= MaxDedupeLength) {
        ++c.lookups;
        if (auto it = c.dictionary.find(bytes); it != c.dictionary.end()) {
            ++c.hits;
            return it->second;
        }
        if (c.lookups >= DedupeTrial && c.hits * 4 < c.lookups) {
            c.dedupe = false;
            c.dictionary.clear();
            c.dictionaryKeys.clear();
        }
    }
    const size_t offset = c.arena.size();
    if (offset + bytes.size() + 5 > std::numeric_limits<quint32>::max())
        throw DataError(QStringLiteral("Liste belleğe sığmayacak kadar büyük."),
                        QStringLiteral("text arena of %1 exceeds 4 GiB").arg(c.info.name));
    // Length as a little-endian base-128 number, then the UTF-8 bytes.
    size_t len = bytes.size();
    do {
        unsigned char b = len & 0x7F;
        len >>= 7;
        if (len)
            b |= 0x80;
        c.arena.push_back(static_cast<char>(b));
    } while (len);
    c.arena.insert(c.arena.end(), bytes.begin(), bytes.end());
    const quint32 result = static_cast<quint32>(offset);
    if (c.dedupe && bytes.size() <= MaxDedupeLength && c.dictionary.size() < MaxDictionary) {
        c.dictionaryKeys.emplace_back(bytes);
        c.dictionary.emplace(c.dictionaryKeys.back(), result);
    }
    return result;
}

std::string_view RowStore::textAt(const Column &c, int row) const
{
    quint32 offset;
    std::memcpy(&offset, c.cells.data() + static_cast<size_t>(row) * c.size, sizeof offset);
    const char *p = c.arena.data() + offset;
    size_t len = 0;
    int shift = 0;
    unsigned char b;
    do {
        b = static_cast<unsigned char>(*p++);
        len |= size_t(b & 0x7F) << shift;
        shift += 7;
    } while (b & 0x80);
    return std::string_view(p, len);
}

int RowStore::appendFrom(const Statement &statement, Transaction &transaction)
{
    const int row = m_rows++;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column &c = m_columns[i];
        const int col = static_cast<int>(i);
        const size_t at = c.cells.size();
        c.cells.resize(at + c.size);
        const bool null = statement.isNull(col);
        if (null || (row % 64 == 0))
            setNull(c, row, null);
        if (null) {
            std::memset(c.cells.data() + at, 0, c.size);
            continue;
        }
        if (c.info.type == FieldType::Text) {
            const QByteArrayView bytes = statement.textBytes(col);
            const quint32 offset = storeText(c, std::string_view(bytes.data(), bytes.size()));
            std::memcpy(c.cells.data() + at, &offset, sizeof offset);
        } else if (c.info.type == FieldType::Memo) {
            const QByteArray bytes = statement.readMemo(col, transaction);
            const quint32 offset = storeText(c, std::string_view(bytes.constData(), bytes.size()));
            std::memcpy(c.cells.data() + at, &offset, sizeof offset);
        } else {
            std::memcpy(c.cells.data() + at, statement.raw(col), c.size);
        }
    }
    return row;
}

int RowStore::appendEmpty()
{
    const int row = m_rows++;
    for (Column &c : m_columns) {
        c.cells.resize(c.cells.size() + c.size, 0);
        setNull(c, row, true);
    }
    return row;
}

void RowStore::squeeze()
{
    for (Column &c : m_columns) {
        c.cells.shrink_to_fit();
        c.nulls.shrink_to_fit();
        c.arena.shrink_to_fit();
    }
}

QVariant RowStore::value(int row, int column) const
{
    if (isNull(row, column))
        return {};
    const Column &c = m_columns[column];
    if (c.text) {
        const std::string_view s = textAt(c, row);
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    return FieldValue::decodeRaw(c.info, c.cells.data() + static_cast<size_t>(row) * c.size);
}

void RowStore::setValue(int row, int column, const QVariant &v)
{
    Column &c = m_columns[column];
    unsigned char *cell = c.cells.data() + static_cast<size_t>(row) * c.size;
    if (v.isNull()) {
        std::memset(cell, 0, c.size);
        setNull(c, row, true);
        return;
    }
    if (c.text) {
        const QByteArray bytes = v.toString().toUtf8();
        const quint32 offset = storeText(c, std::string_view(bytes.constData(), bytes.size()));
        std::memcpy(cell, &offset, sizeof offset);
    } else {
        FieldValue::encodeRaw(c.info, v, cell);
    }
    setNull(c, row, false);
}

size_t RowStore::bytesUsed() const
{
    size_t total = 0;
    for (const Column &c : m_columns)
        total += c.cells.capacity() + c.nulls.capacity() * sizeof(quint64) + c.arena.capacity();
    return total;
}
