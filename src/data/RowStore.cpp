/*
 * Keeps a dataset's rows as raw byte cells per column, plus a null bitmap per column. Text cells
 * hold 32-bit offsets into a per-column arena of length-prefixed UTF-8. reset fixes each column's
 * cell size and whether its short texts are deduplicated. appendFrom and appendEmpty add one row
 * at a time, growing cells through cell(). value and setValue read and write single cells,
 * decoding through FieldValue. Rows must be appended in order, and stored texts are never freed,
 * so rewriting a text cell adds to the arena.
 */
#include "RowStore.h"

#include "DataError.h"
#include "FieldValue.h"
#include "Statement.h"

#include <cstring>
#include <algorithm>

namespace {

// Rows per cell chunk, and bytes per arena block. An arena offset keeps the block in its
// upper bits and the position in the lower ones; a text longer than a block gets a block
// of its own, at position 0.
constexpr int ChunkShift = 14;
// 16384 rows per chunk: row r lives in chunk r >> 14, at slot r & 16383.
constexpr int ChunkRows = 1 << ChunkShift;
constexpr int BlockShift = 20;
constexpr size_t BlockSize = size_t(1) << BlockShift;
// 20 bits of the 32-bit offset give the position, leaving 12 bits for the block: 4096 blocks of 1
// MiB, at most 4 GiB of text per column.
constexpr size_t MaxBlocks = size_t(1) << (32 - BlockShift);

// Only texts up to 64 bytes are looked up. The table keeps at most 4096 distinct texts and is
// judged after 2048 lookups.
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
        // A text cell holds only the arena offset; any other cell holds FieldValue::rawSize bytes
        // of the raw value.
        c.size = c.text ? sizeof(quint32) : FieldValue::rawSize(c.info);
        // Long texts (memos, descriptions) are rarely repeated.
        c.dedupe = c.text && c.info.type == FieldType::Text && c.info.charLength <= 250;
    }
    m_rows = 0;
}

void RowStore::clear()
{
    // Drops every row, cell, text and dictionary entry, but keeps the columns, by resetting with
    // the same fields.
    QList<FieldInfo> fields;
    for (const Column &c : m_columns)
        fields.append(c.info);
    reset(fields);
}

// The cell of a row; a row one past the last is made (zeroed) on the way.
unsigned char *RowStore::cell(Column &c, int row)
{
    // Example: row 20000 is in chunk 1, slot 20000 - 16384 = 3616, at byte 3616 * size.
    const size_t chunk = static_cast<size_t>(row) >> ChunkShift;
    const size_t at = static_cast<size_t>(row & (ChunkRows - 1)) * c.size;
    // Only the chunk one past the last can be made. A row further ahead would index past cells, so
    // rows must be reached in order.
    if (chunk == c.cells.size()) {
        c.cells.emplace_back();
        // A later chunk will fill, as the ones before it did; the first grows as needed
        // so that short lists stay small.
        if (chunk > 0)
            c.cells.back().reserve(static_cast<size_t>(ChunkRows) * c.size);
    }
    std::vector<unsigned char> &cells = c.cells[chunk];
    // Zero-fills up to this cell. In a chunk that was reserved in full, the data never moves.
    if (cells.size() < at + c.size)
        cells.resize(at + c.size, 0);
    return cells.data() + at;
}

const unsigned char *RowStore::cell(const Column &c, int row)
{
    // Makes nothing, so the row must already exist.
    return c.cells[static_cast<size_t>(row) >> ChunkShift].data() + static_cast<size_t>(row & (ChunkRows - 1)) * c.size;
}

void RowStore::setNull(Column &c, int row, bool isNull)
{
    // One bit per row in 64-bit words: row 70 is bit 6 of word 1.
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
    // A row past the end of the bitmap reads as not null.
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
        // After 2048 lookups with fewer than a quarter found (say 400 hits), the column stops
        // deduplicating and drops its table. Texts already stored keep their offsets.
        if (c.lookups >= DedupeTrial && c.hits * 4 < c.lookups) {
            c.dedupe = false;
            c.dictionary.clear();
            c.dictionaryKeys.clear();
        }
    }
    // Ten 7-bit groups are enough for any 64-bit length.
    unsigned char prefix[10];
    size_t prefixLength = 0;
    // Length as a little-endian base-128 number, then the UTF-8 bytes.
    for (size_t len = bytes.size();;) {
        unsigned char b = len & 0x7F;
        len >>= 7;
        prefix[prefixLength++] = len ? (b | 0x80) : b;
        if (!len)
            break;
    }
    const size_t needed = prefixLength + bytes.size();
    if (c.arena.empty() || c.arena.back().size() + needed > BlockSize) {
        if (c.arena.size() >= MaxBlocks)
            throw DataError(QStringLiteral("Liste belleğe sığmayacak kadar büyük."),
                            QStringLiteral("%1 sütununun metinleri %2 bloğa sığmıyor.").arg(c.info.name).arg(MaxBlocks));
        // Like the cell chunks: a later block will fill, the first grows as needed.
        const size_t initial = c.arena.empty() ? size_t(4096) : BlockSize;
        c.arena.emplace_back();
        // A text bigger than a block reserves exactly its own size and fills that block alone.
        c.arena.back().reserve(std::max(needed, initial));
    }
    std::vector<char> &block = c.arena.back();
    // Grow by hand: the library's doubling would leave up to a block of spare room.
    if (block.capacity() < block.size() + needed)
        block.reserve(std::min(BlockSize, std::max(2 * block.capacity(), block.size() + needed)));
    // Example: block index 2 at byte 100 gives (2 << 20) | 100 = 2097252. A text is only added
    // where it fits within BlockSize, so the position stays under 20 bits.
    const size_t offset = ((c.arena.size() - 1) << BlockShift) | block.size();
    block.insert(block.end(), prefix, prefix + prefixLength);
    block.insert(block.end(), bytes.begin(), bytes.end());
    const quint32 result = static_cast<quint32>(offset);
    // The key copy lives in a deque, whose elements stay put as it grows, so the string_view keys
    // in the map stay valid.
    if (c.dedupe && bytes.size() <= MaxDedupeLength && c.dictionary.size() < MaxDictionary) {
        c.dictionaryKeys.emplace_back(bytes);
        c.dictionary.emplace(c.dictionaryKeys.back(), result);
    }
    return result;
}

std::string_view RowStore::textAt(const Column &c, int row) const
{
    quint32 offset;
    std::memcpy(&offset, cell(c, row), sizeof offset);
    // Splits the offset back into block index and position, as storeText built it.
    const char *p = c.arena[offset >> BlockShift].data() + (offset & (BlockSize - 1));
    size_t len = 0;
    int shift = 0;
    unsigned char b;
    // Reads the base-128 length that storeText wrote; p ends on the first text byte.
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
        // The cell is made before the null check, so every row owns a cell and the chunk
        // arithmetic holds for later rows.
        unsigned char *target = cell(c, row);
        const bool null = statement.isNull(col);
        setNull(c, row, null);
        if (null)
            continue;
        if (c.info.type == FieldType::Text) {
            const QByteArrayView bytes = statement.textBytes(col);
            const quint32 offset = storeText(c, std::string_view(bytes.data(), bytes.size()));
            std::memcpy(target, &offset, sizeof offset);
        } else if (c.info.type == FieldType::Memo) {
            // A memo is read through the transaction; a text comes straight from the output row.
            const QByteArray bytes = statement.readMemo(col, transaction);
            const quint32 offset = storeText(c, std::string_view(bytes.constData(), bytes.size()));
            std::memcpy(target, &offset, sizeof offset);
        } else {
            std::memcpy(target, statement.raw(col), c.size);
        }
    }
    return row;
}

int RowStore::appendEmpty()
{
    const int row = m_rows++;
    for (Column &c : m_columns) {
        // Only makes the zeroed cell; the null bit makes it read as empty.
        cell(c, row);
        setNull(c, row, true);
    }
    return row;
}

void RowStore::squeeze()
{
    for (Column &c : m_columns) {
        if (!c.cells.empty())
            c.cells.back().shrink_to_fit();
        c.nulls.shrink_to_fit();
        if (!c.arena.empty())
            c.arena.back().shrink_to_fit();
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
    return FieldValue::decodeRaw(c.info, cell(c, row));
}

void RowStore::setValue(int row, int column, const QVariant &v)
{
    Column &c = m_columns[column];
    unsigned char *target = cell(c, row);
    if (v.isNull()) {
        // The cell is zeroed as well as marked null.
        std::memset(target, 0, c.size);
        setNull(c, row, true);
        return;
    }
    if (c.text) {
        // Each write stores another copy, or reuses a dictionary entry. The text it replaces stays
        // in the arena, so edits grow bytesUsed.
        const QByteArray bytes = v.toString().toUtf8();
        const quint32 offset = storeText(c, std::string_view(bytes.constData(), bytes.size()));
        std::memcpy(target, &offset, sizeof offset);
    } else {
        FieldValue::encodeRaw(c.info, v, target);
    }
    setNull(c, row, false);
}

// Counts capacity rather than size, so spare room shows until squeeze. The dictionary and its keys
// are not counted.
size_t RowStore::bytesUsed() const
{
    size_t total = 0;
    for (const Column &c : m_columns) {
        for (const auto &chunk : c.cells)
            total += chunk.capacity();
        for (const auto &block : c.arena)
            total += block.capacity();
        total += c.nulls.capacity() * sizeof(quint64);
    }
    return total;
}
