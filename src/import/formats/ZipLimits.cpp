#include "ZipLimits.h"

#include <QtEndian>

namespace {

quint16 u16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

} // namespace

bool zipWithinLimits(const QByteArray &bytes)
{
    // The end of central directory record, within the last 64 KiB (its comment) of the file.
    qsizetype end = -1;
    for (qsizetype at = bytes.size() - 22; at >= 0 && at >= bytes.size() - 22 - 65535; --at)
        if (u32(bytes, at) == 0x06054b50) {
            end = at;
            break;
        }
    if (end < 0)
        return false;
    const quint16 entries = u16(bytes, end + 10);
    const quint32 directorySize = u32(bytes, end + 12);
    const quint32 directory = u32(bytes, end + 16);
    if (qint64(directory) + directorySize > end)
        return false;   // zip64 (0xFFFFFFFF) and damaged files alike

    qint64 total = 0;
    qsizetype at = directory;
    for (quint16 i = 0; i < entries; ++i) {
        if (at + 46 > end || u32(bytes, at) != 0x02014b50)
            return false;
        const quint32 packed = u32(bytes, at + 20);
        const quint32 unpacked = u32(bytes, at + 24);
        const quint32 local = u32(bytes, at + 42);
        if (qint64(unpacked) > MaxZipEntryBytes)
            return false;
        total += unpacked;
        // The entry's own header may claim otherwise, and the reader may believe either; the
        // packed data must lie within the file (the reader allocates that too).
        if (qint64(local) + 30 > bytes.size() || u32(bytes, local) != 0x04034b50
            || qint64(u32(bytes, local + 22)) > MaxZipEntryBytes)
            return false;
        const qint64 data = qint64(local) + 30 + u16(bytes, local + 26) + u16(bytes, local + 28);
        if (data + packed > bytes.size() || data + qint64(u32(bytes, local + 18)) > bytes.size())
            return false;
        at += 46 + u16(bytes, at + 28) + u16(bytes, at + 30) + u16(bytes, at + 32);
    }
    return total <= MaxZipTotalBytes;
}
