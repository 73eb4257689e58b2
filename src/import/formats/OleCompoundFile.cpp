/*
 * Pulls one named stream out of a compound file held in memory. Compound::open reads the header,
 * builds the allocation table from the header and DIFAT sectors, and loads the directory, the mini
 * stream and the mini allocation table. stream then finds a stream entry by name and follows its
 * chain in the big sectors or the mini sectors. Sector numbers and chain lengths are checked
 * against the file, so a damaged file gives nullopt. open must succeed before stream is called, as
 * readOleStream ensures.
 */
#include "OleCompoundFile.h"

#include <QtEndian>

#include <vector>

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 NoStream = 0xFFFFFFFF;

quint16 u16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

class Compound
{
public:
    explicit Compound(const QByteArray &file) : m_file(file) {}

    bool open()
    {
        // Needs at least one 512-byte header and the eight fixed bytes checked here.
        if (m_file.size() < 512 || !m_file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return false;
        const quint16 shift = u16(m_file, 0x1E);
        const quint16 miniShift = u16(m_file, 0x20);
        // A shift of 9 or 12 gives 512- or 4096-byte sectors. Mini sectors must be 64 bytes (shift
        // 6), the size miniChain uses.
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sectorSize = qsizetype(1) << shift;
        // Counts the sectors after the header block, a trailing part sector included: a 5220-byte
        // file with 512-byte sectors gives 4708 / 512 = 9 rest 100, so 10. sectorOffset refuses
        // the part sector.
        m_sectors = (m_file.size() - m_sectorSize) / m_sectorSize + ((m_file.size() - m_sectorSize) % m_sectorSize ? 1 : 0);
        if (m_file.size() < m_sectorSize || m_sectors <= 0)
            return false;
        // Streams smaller than this live in the mini stream.
        m_cutoff = u32(m_file, 0x38);

        // The sectors of the allocation table: 109 in the header, the rest in a chain of
        // DIFAT sectors.
        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            if (const quint32 s = u32(m_file, 0x4C + 4 * i); s < quint32(m_sectors))
                fatSectors.push_back(s);
        quint32 difat = u32(m_file, 0x44);
        // Each DIFAT sector holds sectorSize/4 - 1 entries, and its last four bytes name the next
        // DIFAT sector: 127 entries with 512-byte sectors.
        const qsizetype perDifat = m_sectorSize / 4 - 1;
        for (qsizetype steps = 0; difat < quint32(m_sectors); ++steps) {
            // More steps than sectors means the chain loops.
            if (steps > m_sectors)
                return false;
            const qsizetype at = sectorOffset(difat);
            if (at < 0)
                return false;
            for (qsizetype i = 0; i < perDifat; ++i)
                if (const quint32 s = u32(m_file, at + 4 * i); s < quint32(m_sectors))
                    fatSectors.push_back(s);
            difat = u32(m_file, at + 4 * perDifat);
        }
        for (quint32 s : fatSectors) {
            const qsizetype at = sectorOffset(s);
            if (at < 0)
                return false;
            // The FAT sectors' entries are joined in order, so m_fat[s] is the sector that follows
            // s.
            for (qsizetype i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(u32(m_file, at + 4 * i));
        }
        m_directory = chain(u32(m_file, 0x30), -1);
        if (!m_directory || m_directory->size() < 128)
            return false;
        // The root entry holds the mini stream; the mini allocation table is a chain.
        const quint32 rootStart = u32(*m_directory, 0x74);
        const qint64 rootSize = qint64(u32(*m_directory, 0x78));
        if (rootStart != EndOfChain && rootStart != NoStream && rootSize > 0)
            m_miniStream = chain(rootStart, rootSize).value_or(QByteArray());
        if (const auto miniFat = chain(u32(m_file, 0x3C), -1))
            for (qsizetype i = 0; i + 4 <= miniFat->size(); i += 4)
                m_miniFat.push_back(u32(*miniFat, i));
        return true;
    }

    std::optional<QByteArray> stream(const QString &name) const
    {
        // Only entries of type 2 are streams. The name length counts bytes including the ending
        // zero, so 18 bytes is 8 characters, and the first case-insensitive match wins.
        for (qsizetype at = 0; at + 128 <= m_directory->size(); at += 128) {
            const quint16 nameBytes = u16(*m_directory, at + 0x40);
            const quint8 type = quint8((*m_directory)[at + 0x42]);
            if (type != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_directory->constData() + at),
                                                     nameBytes / 2 - 1);
            if (entry.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = u32(*m_directory, at + 0x74);
            const qint64 size = qint64(u32(*m_directory, at + 0x78));
            // Only the low 32 bits of the size are read; a stream below the cutoff lies in 64-byte
            // mini sectors.
            return size < qint64(m_cutoff) ? miniChain(start, size) : chain(start, size);
        }
        return std::nullopt;
    }

private:
    qsizetype sectorOffset(quint32 sector) const
    {
        // Sector n starts n + 1 sector sizes in, after the header block: with 512-byte sectors,
        // sector 3 is at 2048. A sector that does not fit wholly in the file gives -1.
        const qsizetype at = (qsizetype(sector) + 1) * m_sectorSize;
        return sector < quint32(m_sectors) && at + m_sectorSize <= m_file.size() ? at : -1;
    }

    // The sectors of a chain joined, cut to `size` (or whole when size is -1).
    std::optional<QByteArray> chain(quint32 sector, qint64 size) const
    {
        QByteArray out;
        for (qsizetype steps = 0; sector != EndOfChain; ++steps) {
            // More steps than sectors means a loop, and a sector past the table has no successor.
            if (steps > m_sectors || sector >= m_fat.size())
                return std::nullopt;
            const qsizetype at = sectorOffset(sector);
            if (at < 0)
                return std::nullopt;
            out.append(m_file.constData() + at, m_sectorSize);
            // Stops once enough bytes are in, so the chain's end marker need not be reached.
            if (size >= 0 && out.size() >= size)
                break;
            sector = m_fat[sector];
        }
        if (size >= 0) {
            // A chain that ends before size bytes is refused.
            if (out.size() < size)
                return std::nullopt;
            out.truncate(size);
        }
        return out;
    }

    std::optional<QByteArray> miniChain(quint32 sector, qint64 size) const
    {
        QByteArray out;
        const qsizetype mini = 64;
        // A size of 0 returns an empty array at once; each step copies the 64 bytes at sector * 64
        // in the mini stream.
        for (qsizetype steps = 0; out.size() < size; ++steps) {
            if (sector == EndOfChain || sector == FreeSector || steps > qsizetype(m_miniFat.size())
                || sector >= m_miniFat.size() || (qsizetype(sector) + 1) * mini > m_miniStream.size())
                return std::nullopt;
            out.append(m_miniStream.constData() + qsizetype(sector) * mini, mini);
            sector = m_miniFat[sector];
        }
        out.truncate(size);
        return out;
    }

    // A reference, so the Compound must not outlive the byte array it was given.
    const QByteArray &m_file;
    qsizetype m_sectorSize = 512;
    qsizetype m_sectors = 0;
    quint32 m_cutoff = 4096;
    std::vector<quint32> m_fat, m_miniFat;
    std::optional<QByteArray> m_directory;
    QByteArray m_miniStream;
};

} // namespace

std::optional<QByteArray> readOleStream(const QByteArray &file, const QString &name)
{
    Compound compound(file);
    if (!compound.open())
        return std::nullopt;
    return compound.stream(name);
}
