#pragma once

#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <vector>

// The distinct texts of a workbook, numbered in the order they first appear (the
// workbook's shared string table). The characters of all texts sit in blocks of 64K
// characters, found through an open-addressing table of their numbers: a list of 65,536
// rows with tens of thousands of different descriptions keeps about two bytes a character
// and a dozen a text, not a QString per text, and never copies what it holds to grow.
class XlsSharedStrings
{
public:
    // The text's number, adding the text when it is new.
    quint32 add(QStringView text);

    quint32 count() const { return static_cast<quint32>(m_entries.size()); }
    QStringView at(quint32 index) const;
    // Bytes held, for the memory figure of the benchmark.
    size_t memoryUsed() const;

private:
    struct Entry
    {
        quint32 offset;
        quint32 length;
    };

    size_t slotOf(QStringView text, size_t hash) const;
    void grow();

    static constexpr int BlockBits = 16;
    static constexpr quint32 BlockChars = 1u << BlockBits;

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    quint32 m_blockUsed = BlockChars;   // characters used in the last block
    std::vector<Entry> m_entries;
    std::vector<quint32> m_slots;   // entry number + 1; 0 for an empty slot
};
