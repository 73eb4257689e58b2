/*
 * Interns distinct texts. add hashes a text and probes the slot table through slotOf; on a miss it
 * appends the characters to the last block, or to a new block when they do not fit, and records
 * the block, position and length as the next entry. grow rehashes every entry into a slot table
 * twice as large.
 */
#include "XlsSharedStrings.h"

#include <QHashFunctions>

#include <cstring>

size_t XlsSharedStrings::slotOf(QStringView text, size_t hash) const
{
    // The slot count is a power of two (1024, then doubled), so masking wraps the linear probe.
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint32 taken = m_slots[slot];
        if (taken == 0 || at(taken - 1) == text)
            return slot;
    }
}

quint32 XlsSharedStrings::add(QStringView text)
{
    // At most half the slots are taken, so a search always ends at an empty one.
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        grow();
    const size_t slot = slotOf(text, qHash(text));
    if (m_slots[slot] != 0)
        return m_slots[slot] - 1;

    // A text never straddles two blocks; a text longer than a block gets one of its own.
    const auto length = static_cast<quint32>(text.size());
    if (m_blockUsed + length > BlockChars || m_blocks.empty()) {
        m_blocks.push_back(std::make_unique<char16_t[]>(std::max(BlockChars, length)));
        m_blockUsed = 0;
    }
    const auto block = static_cast<quint32>(m_blocks.size() - 1);
    std::memcpy(m_blocks.back().get() + m_blockUsed, text.utf16(), length * sizeof(char16_t));
    // The block number goes above the low 16 bits, e.g. block 2 at position 300 packs to 131372.
    m_entries.push_back({(block << BlockBits) | m_blockUsed, length});
    m_blockUsed += length;
    m_slots[slot] = static_cast<quint32>(m_entries.size());
    return static_cast<quint32>(m_entries.size() - 1);
}

QStringView XlsSharedStrings::at(quint32 index) const
{
    const Entry &e = m_entries[index];
    const char16_t *chars = m_blocks[e.offset >> BlockBits].get() + (e.offset & (BlockChars - 1));
    return QStringView(chars, e.length);
}

void XlsSharedStrings::grow()
{
    const size_t size = m_slots.empty() ? 1024 : m_slots.size() * 2;
    m_slots.assign(size, 0);
    const size_t mask = size - 1;
    // Entries are already distinct, so reinsertion only looks for a free slot and compares no
    // texts.
    for (quint32 i = 0; i < m_entries.size(); ++i) {
        size_t slot = qHash(at(i)) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = i + 1;
    }
}

size_t XlsSharedStrings::memoryUsed() const
{
    size_t blocks = 0;
    for (quint32 i = 0; i < m_blocks.size(); ++i)
        blocks += BlockChars * sizeof(char16_t);
    return blocks + m_entries.capacity() * sizeof(Entry) + m_slots.capacity() * sizeof(quint32);
}
