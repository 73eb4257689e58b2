/*
 * Reads the sheets of a BIFF8 workbook out of the "Workbook" stream of an OLE2 compound file into
 * a Workbook of text and number cells. Records splits the stream into records, each gathered with
 * the CONTINUE records after it, and Segments reads fields and strings across those pieces.
 * readXlsWorkbook first walks the global records from the stream's start: sheet offsets, shared
 * strings, format codes, the format index of each XF and the 1904 flag. It then jumps to each
 * sheet's BOF and fills its cells, using the XF indexes and formats to write date numbers as ISO
 * dates.
 */
#include "SpreadsheetFiles.h"

#include "OleCompoundFile.h"

#include <QDate>
#include <QRegularExpression>
#include <QtEndian>

#include <cstring>

// Our own reader of BIFF8 records. FreeXL was tried first and found writing past a buffer
// on its stack for damaged files (under AddressSanitizer, in its text conversion while
// opening), so a hostile .xls could corrupt the program's memory. What a statement needs of
// a workbook is small: the sheets, their text, number and formula cells, and which numbers
// are dates.

namespace {

enum Record : quint16 {
    Bof = 0x0809, Eof = 0x000A, BoundSheet = 0x0085, Sst = 0x00FC, Continue = 0x003C, FilePass = 0x002F,
    DateMode = 0x0022, Format = 0x041E, Xf = 0x00E0, LabelSst = 0x00FD, Label = 0x0204, Number = 0x0203,
    Rk = 0x027E, MulRk = 0x00BD, Formula = 0x0006, String = 0x0207, BoolErr = 0x0205,
};

// One record as Records::next hands it out: its type, its own data, and any CONTINUE records that
// followed it in order.
struct Rec
{
    quint16 type = 0;
    QByteArray data;
    QList<QByteArray> continues;   // the CONTINUE records after it
};

// A record's data with its CONTINUE records: a string's characters may go on in the next
// one, which then starts with a fresh flags byte saying how they are stored.
class Segments
{
public:
    explicit Segments(const Rec &rec)
    {
        m_parts << rec.data;
        m_parts << rec.continues;
    }
    bool ok() const { return m_ok; }
    // True once the read position is past the last byte of the last piece. An empty CONTINUE at
    // the end counts as ended only after take() or advance() has moved onto it.
    bool atEnd() const { return m_part >= m_parts.size() || (m_part == m_parts.size() - 1 && m_pos >= m_parts.last().size()); }

    // Reads n bytes straight across piece boundaries, with no flags byte expected at the start of
    // a piece, which suits the numeric fields. When the pieces run out it returns fewer bytes and
    // ok() turns false.
    QByteArray take(qsizetype n)
    {
        QByteArray out;
        while (n > 0 && m_ok) {
            if (!advance())
                return out;
            const qsizetype here = std::min(n, m_parts[m_part].size() - m_pos);
            out.append(m_parts[m_part].constData() + m_pos, here);
            m_pos += here;
            n -= here;
        }
        return out;
    }
    // Each reader returns 0 when too few bytes are left, so a truncated field reads as zero and
    // the caller has to check ok().
    quint8 u8() { const QByteArray b = take(1); return b.size() == 1 ? quint8(b[0]) : 0; }
    quint16 u16() { const QByteArray b = take(2); return b.size() == 2 ? qFromLittleEndian<quint16>(b.constData()) : 0; }
    quint32 u32() { const QByteArray b = take(4); return b.size() == 4 ? qFromLittleEndian<quint32>(b.constData()) : 0; }

    // cch characters, one or two bytes each as the flags say, the flags read again at the
    // start of every CONTINUE the characters run into.
    QString chars(quint16 count, bool wide)
    {
        QString out;
        while (count > 0 && m_ok) {
            // The current piece is used up while characters remain, so the next CONTINUE must
            // carry them, and its first byte says again whether they are one or two bytes wide.
            if (m_pos >= m_parts[m_part].size()) {
                if (m_part + 1 >= m_parts.size()) {
                    m_ok = false;
                    break;
                }
                ++m_part;
                m_pos = 0;
                wide = u8() & 0x01;
            }
            const qsizetype width = wide ? 2 : 1;
            // Only whole characters are taken from a piece. With wide text and a single byte left,
            // fit is 0 and the read fails rather than splitting a character.
            const qsizetype fit = std::min<qsizetype>(count, (m_parts[m_part].size() - m_pos) / width);
            if (fit == 0) {
                m_ok = false;
                break;
            }
            const char *p = m_parts[m_part].constData() + m_pos;
            if (wide)
                out += QString::fromUtf16(reinterpret_cast<const char16_t *>(p), fit);
            else
                out += QString::fromLatin1(p, fit);
            m_pos += fit * width;
            // For example, 10 wide characters with 12 bytes left in the piece: 6 are taken here
            // and the remaining 4 come from the next CONTINUE.
            count = quint16(count - fit);
        }
        return out;
    }

    // An XLUnicodeRichExtendedString (the shared strings) or an XLUnicodeString (16-bit
    // count, no runs).
    QString unicodeString(bool richExtended)
    {
        // Layout: a 16-bit character count, then a flags byte (bit 0 wide, bit 3 rich runs, bit 2
        // extended data). The two optional lengths come before the text, and their bytes come
        // after it.
        const quint16 count = u16();
        const quint8 flags = u8();
        quint16 runs = 0;
        quint32 ext = 0;
        if (richExtended && (flags & 0x08))
            runs = u16();
        if (richExtended && (flags & 0x04))
            ext = u32();
        const QString text = chars(count, flags & 0x01);
        // Rich-text runs take 4 bytes each and are skipped. Skipping them also leaves the position
        // at the next string of the SST.
        take(qsizetype(runs) * 4);
        take(qsizetype(ext));
        return text;
    }

private:
    // Moves past any used-up pieces, so that take() continues at the first byte of the next
    // non-empty piece.
    bool advance()
    {
        while (m_part < m_parts.size() && m_pos >= m_parts[m_part].size()) {
            ++m_part;
            m_pos = 0;
        }
        if (m_part >= m_parts.size()) {
            m_ok = false;
            return false;
        }
        return true;
    }

    QList<QByteArray> m_parts;
    qsizetype m_part = 0;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// The records of the stream from `at`, with their CONTINUE records gathered.
class Records
{
public:
    Records(const QByteArray &stream, qsizetype at) : m_stream(stream), m_at(at) {}
    // After reading one record, peeks at the headers that follow and collects every CONTINUE
    // record into rec. The first non-CONTINUE header is rewound to mark, so the next call reads it
    // as a record of its own.
    bool next(Rec &rec)
    {
        if (!header(rec.type, rec.data))
            return false;
        rec.continues.clear();
        for (;;) {
            const qsizetype mark = m_at;
            quint16 type = 0;
            QByteArray data;
            if (!header(type, data) || type != Continue) {
                m_at = mark;
                return true;
            }
            rec.continues << data;
        }
    }

private:
    // A header is a 16-bit type and a 16-bit length. It fails, without moving, when the header or
    // its data would run past the stream's end, which is how a truncated stream ends the loop.
    bool header(quint16 &type, QByteArray &data)
    {
        if (m_at + 4 > m_stream.size())
            return false;
        type = qFromLittleEndian<quint16>(m_stream.constData() + m_at);
        const quint16 size = qFromLittleEndian<quint16>(m_stream.constData() + m_at + 2);
        if (m_at + 4 + size > m_stream.size())
            return false;
        data = m_stream.mid(m_at + 4, size);
        m_at += 4 + size;
        return true;
    }
    const QByteArray &m_stream;
    qsizetype m_at;
};

// An RK number packs a value into 32 bits. Bit 1 set: the upper 30 bits are a signed integer,
// taken with an arithmetic shift. Otherwise they are the high 30 bits of a double, whose low 34
// bits are zero. Bit 0 divides by 100. Example: 0xF9F has both bits set, 0xF9F >> 2 = 999, and 999
// / 100 = 9.99.
double rkValue(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

double ieee(const QByteArray &data, qsizetype at)
{
    const quint64 bits = qFromLittleEndian<quint64>(data.constData() + at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whether a number format shows a date: the built-in date formats, or a code with day,
// month or year letters outside its quoted texts, [colour] parts and escaped characters.
bool isDateFormat(quint16 index, const QHash<quint16, QString> &codes)
{
    // Indexes 14 to 22 and 45 to 47 are the built-in formats that show dates or times, and they
    // have no FORMAT record of their own.
    if ((index >= 14 && index <= 22) || (index >= 45 && index <= 47))
        return true;
    const auto code = codes.find(index);
    if (code == codes.end())
        return false;
    static const QRegularExpression noise(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.|_.|\\*."));
    QString bare = *code;
    // The removed parts are quoted text, bracketed parts such as [Red], backslash escapes, and the
    // two-character _x and *x padding. For example, "dd.mm.yyyy" leaves d and y, so it is a date.
    // "[Red]#,##0" leaves #, so it is not.
    bare.remove(noise);
    return bare.contains(QRegularExpression(QStringLiteral("[dDyY]"))) && !bare.contains(u'0') && !bare.contains(u'#');
}

} // namespace

std::optional<Workbook> readXlsWorkbook(const QByteArray &bytes, QString &error)
{
    std::optional<QByteArray> stream = readOleStream(bytes, QStringLiteral("Workbook"));
    if (!stream) {
        // A "Book" stream without a "Workbook" stream marks the older Excel 5.0/95 layout, which
        // gets its own message instead of the generic one.
        error = readOleStream(bytes, QStringLiteral("Book"))
            ? QStringLiteral("Çalışma kitabı Excel 5.0/95 biçiminde: Excel 97-2003 (.xls) ya da daha yeni bir biçimde kaydedilmiş hâli bekleniyordu.")
            : QStringLiteral("Dosya bir Excel 97-2003 (.xls) çalışma kitabı olarak okunamadı: bozuk ya da eksik.");
        return std::nullopt;
    }

    // The workbook's globals: the sheets and where they begin, the shared strings, the
    // formats that make a number a date.
    struct SheetAt { QString name; qsizetype at; };
    QList<SheetAt> sheets;
    QList<QString> strings;
    QHash<quint16, QString> formatCodes;
    QList<bool> xfIsDate;
    bool date1904 = false;
    {
        Records records(*stream, 0);
        Rec rec;
        // The first record must be a BOF whose version field is 0x0600, the BIFF8 value. Anything
        // else is refused before any sheet is read.
        if (!records.next(rec) || rec.type != Bof || rec.data.size() < 4 || qFromLittleEndian<quint16>(rec.data.constData()) != 0x0600) {
            error = QStringLiteral("Dosya bir Excel 97-2003 (.xls) çalışma kitabı olarak okunamadı: BIFF8 kayıtları bekleniyordu.");
            return std::nullopt;
        }
        QList<quint16> xfFormats;
        while (records.next(rec) && rec.type != Eof) {
            Segments in(rec);
            switch (rec.type) {
            case FilePass:
                error = QStringLiteral("Çalışma kitabı parolayla korunuyor: parolasız kaydedilmiş hâli bekleniyordu.");
                return std::nullopt;
            case BoundSheet: {
                // BOUNDSHEET holds the stream offset of the sheet's BOF, a visibility byte
                // (skipped), the sheet type and a short name. Only type 0, worksheets, are kept,
                // at most 256 of them.
                const quint32 at = in.u32();
                in.u8();
                const quint8 kind = in.u8();
                const quint8 count = in.u8();
                const quint8 flags = in.u8();
                const QString name = in.chars(count, flags & 0x01);
                if (kind == 0 && in.ok() && sheets.size() < 256)
                    sheets << SheetAt{name, qsizetype(at)};
                break;
            }
            case Sst: {
                // The first count is the total number of string uses, which is not needed. The
                // second is how many distinct strings follow. The cap and the end checks stop a
                // count that claims more strings than the record holds.
                in.u32();
                const quint32 unique = in.u32();
                for (quint32 i = 0; i < unique && in.ok() && !in.atEnd() && strings.size() < 4'000'000; ++i)
                    strings << in.unicodeString(true);
                break;
            }
            case DateMode:
                date1904 = in.u16() == 1;
                break;
            case Format: {
                const quint16 index = in.u16();
                const QString code = in.unicodeString(false);
                if (in.ok())
                    formatCodes.insert(index, code);
                break;
            }
            case Xf:
                // The first field is the font index. The second is the format index, and its
                // position in xfFormats is the XF index that cells refer to.
                in.u16();
                xfFormats << in.u16();
                break;
            default:
                break;
            }
        }
        // Dates are decided only after the whole global section is read, because FORMAT records
        // may come after the XFs that use them.
        for (quint16 f : xfFormats)
            xfIsDate << isDateFormat(f, formatCodes);
    }

    Workbook book;
    for (const SheetAt &sheet : sheets) {
        SheetCells cells;
        cells.name = sheet.name;
        Records records(*stream, sheet.at);
        Rec rec;
        // A sheet whose offset does not land on a BOF is still added empty, so the sheets keep the
        // count and order that BOUNDSHEET gave.
        if (!records.next(rec) || rec.type != Bof) {
            book << cells;
            continue;
        }
        // Handles every numeric cell kind: NUMBER, RK, MULRK and numeric FORMULA results. An XF
        // index that is out of range just gives a plain number.
        const auto number = [&](quint16 row, quint16 col, quint16 xf, double value) {
            if (xf < xfIsDate.size() && xfIsDate[xf]) {
                // A date as the CSV reader would find it written, in the 1900 date system.
                const double serial = date1904 ? value + 1462 : value;
                // The upper bound keeps the date within year 9999. Serial 1 with base 1899-12-31
                // gives 1900-01-01. From serial 61 on, the 1899-12-30 base gives 1900-03-01, which
                // absorbs the nonexistent 1900-02-29 that the 1900 system counts. In the 1904
                // system, value 0 becomes 1462, which is 1904-01-01.
                if (serial >= 1 && serial < 2958466) {
                    const qint64 days = qint64(serial);
                    const QDate day = days < 61 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
                    cells.setText(row, col, day.toString(Qt::ISODate));
                    return;
                }
            }
            cells.setNumber(row, col, value);
        };
        int formulaRow = -1, formulaCol = -1;   // a formula whose text result follows
        while (records.next(rec) && rec.type != Eof && !cells.overflowed()) {
            const QByteArray &d = rec.data;
            const auto at16 = [&](qsizetype i) { return qFromLittleEndian<quint16>(d.constData() + i); };
            switch (rec.type) {
            case LabelSst:
                if (d.size() >= 10) {
                    // LABELSST: row, column and XF at offsets 0, 2 and 4, then a 32-bit index into
                    // the shared strings. An index beyond the table is ignored.
                    const quint32 index = qFromLittleEndian<quint32>(d.constData() + 6);
                    if (index < quint32(strings.size()))
                        cells.setText(at16(0), at16(2), strings[index]);
                }
                break;
            case Label: {
                Segments in(rec);
                const quint16 row = in.u16(), col = in.u16();
                in.u16();
                const QString text = in.unicodeString(false);
                if (in.ok())
                    cells.setText(row, col, text);
                break;
            }
            case Number:
                if (d.size() >= 14)
                    number(at16(0), at16(2), at16(4), ieee(d, 6));
                break;
            case Rk:
                if (d.size() >= 10)
                    number(at16(0), at16(2), at16(4), rkValue(qFromLittleEndian<quint32>(d.constData() + 6)));
                break;
            case MulRk:
                if (d.size() >= 6) {
                    const quint16 row = at16(0);
                    quint16 col = at16(2);
                    // MULRK holds a run of 6-byte XF/RK pairs on one row, starting at the given
                    // column, and the last 2 bytes hold the last column number. The loop stops
                    // before those 2 bytes.
                    for (qsizetype i = 4; i + 6 <= d.size() - 2; i += 6, ++col)
                        number(row, col, at16(i), rkValue(qFromLittleEndian<quint32>(d.constData() + i + 2)));
                }
                break;
            case Formula:
                if (d.size() >= 14) {
                    const quint16 row = at16(0), col = at16(2);
                    // A result whose last two bytes are 0xFFFF is not a number. Its byte 6 gives
                    // the type: 0 is a string held in the next STRING record, 1 is a boolean in
                    // byte 8, and errors or empty results are dropped.
                    if (at16(12) != 0xFFFF)
                        number(row, col, at16(4), ieee(d, 6));
                    else if (quint8(d[6]) == 0) {
                        formulaRow = row;
                        formulaCol = col;
                        // This skips the reset below so that the following STRING record can still
                        // find the formula's cell. Any other record in between clears it.
                        continue;
                    } else if (quint8(d[6]) == 1)
                        cells.setText(row, col, quint8(d[8]) ? QStringLiteral("1") : QStringLiteral("0"));
                }
                break;
            case String:
                if (formulaRow >= 0) {
                    Segments in(rec);
                    const QString text = in.unicodeString(false);
                    if (in.ok())
                        cells.setText(formulaRow, formulaCol, text);
                }
                break;
            case BoolErr:
                // BOOLERR: byte 7 is 0 for a boolean, whose value is byte 6. Error codes are left
                // out.
                if (d.size() >= 8 && d[7] == 0)
                    cells.setText(at16(0), at16(2), d[6] ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            default:
                break;
            }
            formulaRow = formulaCol = -1;
        }
        book << cells;
    }
    return book;
}
