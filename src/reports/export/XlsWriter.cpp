#include "XlsWriter.h"

#include "BiffStream.h"
#include "SheetPlan.h"
#include "XlsContainer.h"
#include "XlsError.h"
#include "XlsSharedStrings.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Record types of the BIFF8 workbook stream.
namespace Rec {
constexpr quint16 Bof = 0x0809, Eof = 0x000A;
// Workbook globals
constexpr quint16 InterfaceHdr = 0x00E1, Mms = 0x00C1, InterfaceEnd = 0x00E2, WriteAccess = 0x005C,
                  CodePage = 0x0042, Dsf = 0x0161, TabId = 0x013D, Window1 = 0x003D, Backup = 0x0040,
                  HideObj = 0x008D, Date1904 = 0x0022, Precision = 0x000E, RefreshAll = 0x01B7,
                  BookBool = 0x00DA, Font = 0x0031, Format = 0x041E, Xf = 0x00E0, Style = 0x0293,
                  UsesElfs = 0x0160, BoundSheet = 0x0085, Country = 0x008C, Sst = 0x00FC, Continue = 0x003C,
                  ExtSst = 0x00FF;
// Worksheets
constexpr quint16 CalcMode = 0x000D, CalcCount = 0x000C, RefMode = 0x000F, Iteration = 0x0011, Delta = 0x0010,
                  SaveRecalc = 0x005F, PrintHeaders = 0x002A, PrintGridlines = 0x002B, GridSet = 0x0082,
                  Guts = 0x0080, DefaultRowHeight = 0x0225, WsBool = 0x0081, DefColWidth = 0x0055,
                  ColInfo = 0x007D, Dimensions = 0x0200, Row = 0x0208, Blank = 0x0201, Number = 0x0203,
                  Rk = 0x027E, LabelSst = 0x00FD, Window2 = 0x023E, Pane = 0x0041;
} // namespace Rec

constexpr quint16 BiffVersion = 0x0600;
constexpr quint16 GlobalsSubstream = 0x0005, WorksheetSubstream = 0x0010;
constexpr quint16 Utf16CodePage = 1200;
constexpr quint16 TurkeyCountry = 90;
constexpr quint8 TurkishCharset = 162;
// The program's own font, so that the columns hold what they hold on screen at the
// screen's widths.
constexpr quint16 FontHeight = 160;         // twips: 8 points
constexpr quint16 DefaultRowTwips = 225;    // Excel's row for an 8-point Tahoma
constexpr int DigitPixels = 6;              // widest digit of Tahoma 8 at 96 dpi
constexpr quint16 StyleXfCount = 15;        // Excel wants fifteen style XFs ...
constexpr quint16 DefaultCellXf = 15;       // ... and the default cell XF after them
constexpr quint16 FirstTableXf = 16;
constexpr quint16 FirstCustomFormat = 164;  // lower numbers are Excel's built-in formats
constexpr quint16 BoldFont = 5;             // font 4 does not exist in BIFF: the fifth is number 5
constexpr quint16 BlackColour = 8;
constexpr int RowBlock = 32;                // rows a ROW block describes before their cells
constexpr int ProgressEvery = 256;          // rows between two progress reports
const QString SheetName = QStringLiteral("Sayfa%1");
const QString FontName = QStringLiteral("Tahoma");
const QString Author = QStringLiteral("Nurv Harcama");

// Excel's built-in formats that Excel shows in the user's own notation.
const QHash<QString, quint16> &builtInFormats()
{
    static const QHash<QString, quint16> formats = {
        {QString(), 0}, {QStringLiteral("General"), 0}, {QStringLiteral("0"), 1}, {QStringLiteral("0.00"), 2},
        {QStringLiteral("#,##0"), 3}, {QStringLiteral("#,##0.00"), 4},
    };
    return formats;
}

bool fitsLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// An XLUnicodeString (16-bit length) or, short, a ShortXLUnicodeString (8-bit length).
void putString(BiffRecord &rec, QStringView text, bool shortLength)
{
    const bool compressed = fitsLatin1(text);
    if (shortLength)
        rec.u8(static_cast<quint8>(text.size()));
    else
        rec.u16(static_cast<quint16>(text.size()));
    rec.u8(compressed ? 0 : 1);
    rec.chars(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<int>(text.size()), compressed);
}

// The RK form of a number (four bytes instead of eight) when it has one: a 30-bit
// integer, a 30-bit integer hundredth (amounts with two decimals), or a double whose
// low 34 bits are zero. Readers turn the hundredths back with a division by 100, which
// gives the same double only when the check below says so.
bool rkValue(double v, quint32 &rk)
{
    constexpr double Limit = 1 << 29;
    if (v == std::floor(v) && v >= -Limit && v < Limit) {
        rk = (static_cast<quint32>(static_cast<qint32>(v)) << 2) | 2u;
        return true;
    }
    const double hundredths = std::round(v * 100);
    if (hundredths >= -Limit && hundredths < Limit && hundredths / 100 == v) {
        rk = (static_cast<quint32>(static_cast<qint32>(hundredths)) << 2) | 3u;
        return true;
    }
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    if ((bits & 0x3FFFFFFFFull) == 0) {
        rk = static_cast<quint32>(bits >> 32);
        return true;
    }
    return false;
}

// The progress callback asked to stop.
struct Cancelled
{
};

struct CellXf
{
    quint16 font = 0;
    quint16 format = 0;
    XlsCellFormat::Align align = XlsCellFormat::Align::General;
    bool lineAbove = false;
    bool lineBelow = false;
};

class WorkbookWriter
{
public:
    WorkbookWriter(XlsTableSource &table, const XlsWriter::Progress &progress);
    bool write(const QString &fileName);

private:
    void planFormats();
    void emitGlobals(BiffStream &s, const std::vector<qint64> &sheetOffsets);
    void emitSst(BiffStream &s, std::vector<std::pair<qint64, quint16>> *buckets);
    void emitSheet(BiffStream &s, int sheet);
    void emitCell(BiffStream &s, quint16 row, quint16 column, const XlsCell &cell);
    void rowDone();
    quint16 sstBucketSize() const;
    quint16 xfOf(int format) const;

    XlsTableSource &m_table;
    const XlsWriter::Progress &m_progress;
    QList<int> m_widths;
    SheetPlans m_plans;
    const std::vector<SheetPlan> &m_sheets;
    std::vector<CellXf> m_xfs;                        // one for each of the table's formats
    std::vector<std::pair<quint16, QString>> m_customFormats;
    XlsSharedStrings m_strings;
    quint32 m_stringReferences = 0;
    std::vector<XlsCell> m_cells;
    qint64 m_rowsDone = 0;
    qint64 m_rowsTotal = 0;
};

WorkbookWriter::WorkbookWriter(XlsTableSource &table, const XlsWriter::Progress &progress)
    : m_table(table), m_progress(progress), m_plans(table, XlsWriter::MaxSheetRows), m_sheets(m_plans.sheets())
{
    m_widths = table.columnWidths();
    if (m_widths.size() > XlsWriter::MaxColumns)
        throw XlsError(QStringLiteral("Tablonun %1 sütunu var; Excel 97-2003 dosyası en çok %2 sütun alır.")
                           .arg(m_widths.size())
                           .arg(XlsWriter::MaxColumns));
    m_rowsTotal = m_plans.totalRows();
    planFormats();
    m_cells.resize(static_cast<size_t>(m_widths.size()));
}

void WorkbookWriter::planFormats()
{
    QHash<QString, quint16> custom;
    for (const XlsCellFormat &f : m_table.formats()) {
        CellXf xf;
        xf.font = f.bold ? BoldFont : 0;
        xf.align = f.align;
        xf.lineAbove = f.lineAbove;
        xf.lineBelow = f.lineBelow;
        const auto builtIn = builtInFormats().constFind(f.numberFormat);
        if (builtIn != builtInFormats().constEnd()) {
            xf.format = *builtIn;
        } else if (const auto known = custom.constFind(f.numberFormat); known != custom.constEnd()) {
            xf.format = *known;
        } else {
            xf.format = static_cast<quint16>(FirstCustomFormat + m_customFormats.size());
            custom.insert(f.numberFormat, xf.format);
            m_customFormats.emplace_back(xf.format, f.numberFormat);
        }
        m_xfs.push_back(xf);
    }
}

quint16 WorkbookWriter::xfOf(int format) const
{
    return format >= 0 && format < static_cast<int>(m_xfs.size()) ? static_cast<quint16>(FirstTableXf + format)
                                                                   : DefaultCellXf;
}

void WorkbookWriter::rowDone()
{
    ++m_rowsDone;
    if (m_progress && (m_rowsDone % ProgressEvery == 0 || m_rowsDone == m_rowsTotal)
        && !m_progress(m_rowsDone, m_rowsTotal))
        throw Cancelled{};
}

bool WorkbookWriter::write(const QString &fileName)
{
    try {
        if (m_progress && !m_progress(0, m_rowsTotal))
            return false;
        XlsContainer container(fileName);
        // The sheets are read once, into a temporary file: in the workbook they follow the
        // globals, whose string table holds their texts and is complete only at the end.
        BiffSpool spool(fileName);
        BiffStream sheets(&spool);
        std::vector<qint64> offsets;
        for (int sheet = 0; sheet < static_cast<int>(m_sheets.size()); ++sheet) {
            offsets.push_back(sheets.position());
            emitSheet(sheets, sheet);
        }
        sheets.flush();

        // The globals name where each sheet begins: counted first, then written.
        BiffStream counter;
        emitGlobals(counter, offsets);
        for (qint64 &offset : offsets)
            offset += counter.position();
        BiffStream globals(&container);
        emitGlobals(globals, offsets);
        globals.flush();
        spool.copyTo(container);
        container.commit();
        return true;
    } catch (const Cancelled &) {
        return false;
    }
}

// --- workbook globals -------------------------------------------------------------------

void WorkbookWriter::emitGlobals(BiffStream &s, const std::vector<qint64> &sheetOffsets)
{
    BiffRecord rec(Rec::Bof);
    s.write(rec.u16(BiffVersion).u16(GlobalsSubstream).u16(0x0DBB).u16(0x07CC).u32(0).u32(6));
    rec.restart(Rec::InterfaceHdr);
    s.write(rec.u16(Utf16CodePage));
    rec.restart(Rec::Mms);
    s.write(rec.u8(0).u8(0));
    rec.restart(Rec::InterfaceEnd);
    s.write(rec);
    // The name Excel shows when another user has the file open, padded with blanks.
    rec.restart(Rec::WriteAccess);
    putString(rec, Author, false);
    while (rec.size() < 112)
        rec.u8(' ');
    s.write(rec);
    rec.restart(Rec::CodePage);
    s.write(rec.u16(Utf16CodePage));
    rec.restart(Rec::Dsf);
    s.write(rec.u16(0));
    rec.restart(Rec::TabId);
    for (size_t sheet = 0; sheet < m_sheets.size(); ++sheet)
        rec.u16(static_cast<quint16>(sheet + 1));
    s.write(rec);
    rec.restart(Rec::Window1);
    s.write(rec.u16(0x0168).u16(0x001E).u16(0x3A5C).u16(0x23BE).u16(0x0038).u16(0).u16(0).u16(1).u16(600));
    rec.restart(Rec::Backup);
    s.write(rec.u16(0));
    rec.restart(Rec::HideObj);
    s.write(rec.u16(0));
    rec.restart(Rec::Date1904);
    s.write(rec.u16(0));
    rec.restart(Rec::Precision);
    s.write(rec.u16(1));
    rec.restart(Rec::RefreshAll);
    s.write(rec.u16(0));
    rec.restart(Rec::BookBool);
    s.write(rec.u16(0));

    // Fonts 0 to 3 are the normal font, as Excel writes them; 5 is its bold form (its
    // weight, and the flag older readers take it from).
    for (const bool bold : {false, false, false, false, true}) {
        rec.restart(Rec::Font);
        rec.u16(FontHeight).u16(bold ? 1 : 0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(TurkishCharset).u8(0);
        putString(rec, FontName, true);
        s.write(rec);
    }
    for (const auto &[index, code] : m_customFormats) {
        rec.restart(Rec::Format);
        rec.u16(index);
        putString(rec, code, false);
        s.write(rec);
    }

    // The style XFs, the default cell XF, then one XF for each of the table's formats.
    const auto xf = [&](quint16 font, quint16 format, quint16 kind, quint8 align, quint8 used, quint16 lines,
                        quint32 lineColours) {
        rec.restart(Rec::Xf);
        rec.u16(font).u16(format).u16(kind).u8(align).u8(0).u8(0).u8(used);
        rec.u16(lines).u16(0).u32(lineColours).u16(0x20C0);   // no fill: default colours 64 and 65
        s.write(rec);
    };
    constexpr quint8 BottomGeneral = 0x20;
    xf(0, 0, 0xFFF5, BottomGeneral, 0x00, 0, 0);
    for (quint16 i = 1; i < StyleXfCount; ++i)
        xf(0, 0, 0xFFF5, BottomGeneral, 0xF4, 0, 0);
    xf(0, 0, 0x0001, BottomGeneral, 0x00, 0, 0);
    for (const CellXf &c : m_xfs) {
        const quint16 lines = static_cast<quint16>((c.lineAbove ? 1u << 8 : 0u) | (c.lineBelow ? 1u << 12 : 0u));
        const quint32 colours = (c.lineAbove ? BlackColour : 0u) | (c.lineBelow ? BlackColour << 7 : 0u);
        // Cell XFs say which of their attributes replace the parent style's: all of them.
        xf(c.font, c.format, 0x0001, static_cast<quint8>(BottomGeneral | static_cast<quint8>(c.align)), 0xFC, lines,
           colours);
    }
    rec.restart(Rec::Style);
    s.write(rec.u16(0x8000).u8(0).u8(0xFF));   // "Normal" is the built-in style of XF 0
    rec.restart(Rec::UsesElfs);
    s.write(rec.u16(0));

    for (size_t sheet = 0; sheet < m_sheets.size(); ++sheet) {
        rec.restart(Rec::BoundSheet);
        rec.u32(static_cast<quint32>(sheetOffsets[sheet])).u8(0).u8(0);
        putString(rec, SheetName.arg(sheet + 1), true);
        s.write(rec);
    }
    rec.restart(Rec::Country);
    s.write(rec.u16(TurkeyCountry).u16(TurkeyCountry));

    std::vector<std::pair<qint64, quint16>> buckets;
    emitSst(s, &buckets);
    rec.restart(Rec::ExtSst);
    rec.u16(sstBucketSize());
    for (const auto &[position, offset] : buckets)
        rec.u32(static_cast<quint32>(position)).u16(offset).u16(0);
    s.write(rec);
    rec.restart(Rec::Eof);
    s.write(rec);
}

// Excel's lookup aid for the string table names every n-th string, at most 128 of them.
quint16 WorkbookWriter::sstBucketSize() const
{
    return static_cast<quint16>(std::max<quint32>(8, (m_strings.count() + 127) / 128));
}

// The string table. A record carries at most 8,224 bytes, so the table goes on in
// CONTINUE records: a string's length and flags never part, but its characters may run
// on into the next record, which then starts with the flags byte again.
void WorkbookWriter::emitSst(BiffStream &s, std::vector<std::pair<qint64, quint16>> *buckets)
{
    BiffRecord rec(Rec::Sst);
    rec.u32(m_stringReferences).u32(m_strings.count());
    const quint16 bucket = sstBucketSize();
    const auto next = [&] {
        s.write(rec);
        rec.restart(Rec::Continue);
    };
    for (quint32 i = 0; i < m_strings.count(); ++i) {
        const QStringView text = m_strings.at(i);
        const bool compressed = fitsLatin1(text);
        const int charSize = compressed ? 1 : 2;
        const quint8 flags = compressed ? 0 : 1;
        if (rec.room() < 3 + charSize)
            next();
        if (i % bucket == 0)
            buckets->emplace_back(s.position() + 4 + rec.size(), static_cast<quint16>(4 + rec.size()));
        rec.u16(static_cast<quint16>(text.size())).u8(flags);
        const auto *chars = reinterpret_cast<const char16_t *>(text.utf16());
        int done = 0;
        const int length = static_cast<int>(text.size());
        while (done < length) {
            const int n = std::min(length - done, rec.room() / charSize);
            if (n == 0) {
                next();
                rec.u8(flags);
                continue;
            }
            rec.chars(chars + done, n, compressed);
            done += n;
        }
    }
    s.write(rec);
}

// --- worksheets -------------------------------------------------------------------------

void WorkbookWriter::emitSheet(BiffStream &s, int sheet)
{
    const SheetPlan &plan = m_sheets[static_cast<size_t>(sheet)];
    const int rows = m_plans.rowsOf(plan);
    const auto columns = static_cast<quint16>(m_widths.size());

    BiffRecord rec(Rec::Bof);
    s.write(rec.u16(BiffVersion).u16(WorksheetSubstream).u16(0x0DBB).u16(0x07CC).u32(0).u32(6));
    rec.restart(Rec::CalcMode);
    s.write(rec.u16(1));
    rec.restart(Rec::CalcCount);
    s.write(rec.u16(100));
    rec.restart(Rec::RefMode);
    s.write(rec.u16(1));
    rec.restart(Rec::Iteration);
    s.write(rec.u16(0));
    rec.restart(Rec::Delta);
    s.write(rec.f64(0.001));
    rec.restart(Rec::SaveRecalc);
    s.write(rec.u16(1));
    rec.restart(Rec::PrintHeaders);
    s.write(rec.u16(0));
    rec.restart(Rec::PrintGridlines);
    s.write(rec.u16(0));
    rec.restart(Rec::GridSet);
    s.write(rec.u16(1));
    rec.restart(Rec::Guts);
    s.write(rec.u16(0).u16(0).u16(0).u16(0));
    rec.restart(Rec::DefaultRowHeight);
    s.write(rec.u16(0).u16(DefaultRowTwips));
    rec.restart(Rec::WsBool);
    s.write(rec.u16(0x04C1));
    rec.restart(Rec::DefColWidth);
    s.write(rec.u16(8));
    // Widths in 256ths of the widest digit, padding included: the screen's pixels.
    for (quint16 c = 0; c < columns; ++c) {
        const int pixels = std::clamp(m_widths.at(c), 0, 1500);
        rec.restart(Rec::ColInfo);
        s.write(rec.u16(c).u16(c).u16(static_cast<quint16>(pixels * 256 / DigitPixels)).u16(DefaultCellXf).u16(0).u16(0));
    }
    rec.restart(Rec::Dimensions);
    s.write(rec.u32(0).u32(static_cast<quint32>(rows)).u16(0).u16(columns).u16(0));

    for (int first = 0; first < rows; first += RowBlock) {
        const int last = std::min(rows, first + RowBlock);
        for (int r = first; r < last; ++r) {
            rec.restart(Rec::Row);
            s.write(rec.u16(static_cast<quint16>(r)).u16(0).u16(columns).u16(DefaultRowTwips).u16(0).u16(0)
                        .u16(0x0100).u16(DefaultCellXf));
        }
        for (int r = first; r < last; ++r) {
            const SheetPlans::Place place = m_plans.place(plan, r);
            m_cells.resize(columns);
            m_table.readRow(place.part, place.row, m_cells);
            m_cells.resize(columns);
            for (quint16 c = 0; c < columns; ++c)
                emitCell(s, static_cast<quint16>(r), c, m_cells[c]);
            rowDone();
        }
    }

    // The captions stay in view while the rows scroll; only the first sheet is selected.
    const bool frozen = m_plans.headerRows() > 0;
    quint16 window = 0x00B6;                   // grid lines, headings, zeros, default colours, outline symbols
    if (sheet == 0)
        window |= 0x0600;                      // selected, shown
    if (frozen)
        window |= 0x0108;                      // frozen panes, not split
    rec.restart(Rec::Window2);
    s.write(rec.u16(window).u16(0).u16(0).u32(64).u16(0).u16(0).u32(0));
    if (frozen) {
        const auto split = static_cast<quint16>(m_plans.headerRows());
        rec.restart(Rec::Pane);
        s.write(rec.u16(0).u16(split).u16(split).u16(0).u8(2).u8(0));   // the lower pane is active
    }
    rec.restart(Rec::Eof);
    s.write(rec);
}

void WorkbookWriter::emitCell(BiffStream &s, quint16 row, quint16 column, const XlsCell &cell)
{
    uchar data[14];
    const quint16 head[3] = {row, column, xfOf(cell.format)};
    std::memcpy(data, head, 6);
    switch (cell.kind) {
    case XlsCell::Kind::Number:
        if (std::isfinite(cell.number)) {
            quint32 rk;
            if (rkValue(cell.number, rk)) {
                std::memcpy(data + 6, &rk, 4);
                s.write(Rec::Rk, data, 10);
            } else {
                std::memcpy(data + 6, &cell.number, 8);
                s.write(Rec::Number, data, 14);
            }
            return;
        }
        break;
    case XlsCell::Kind::Text: {
        const QStringView text = XlsWriter::cellText(cell.text);
        if (text.isEmpty())
            break;
        const quint32 index = m_strings.add(text);
        ++m_stringReferences;
        std::memcpy(data + 6, &index, 4);
        s.write(Rec::LabelSst, data, 10);
        return;
    }
    case XlsCell::Kind::Blank:
        break;
    }
    s.write(Rec::Blank, data, 6);
}

} // namespace

bool XlsWriter::write(const QString &fileName, XlsTableSource &table, const Progress &progress)
{
    WorkbookWriter writer(table, progress);
    return writer.write(fileName);
}

QStringView XlsWriter::cellText(const QString &text)
{
    QStringView view(text);
    if (view.size() <= MaxTextLength)
        return view;
    qsizetype length = MaxTextLength;
    if (view.at(length - 1).isHighSurrogate())
        --length;
    return view.left(length);
}

std::optional<double> XlsWriter::dateSerial(const QDate &date)
{
    if (!date.isValid() || date < QDate(1900, 1, 1) || date.year() > 9999)
        return std::nullopt;
    // Excel counts 29 February 1900, which never was: days before March are one less.
    auto days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    if (date < QDate(1900, 3, 1))
        days -= 1;
    return days;
}

std::optional<double> XlsWriter::dateTimeSerial(const QDateTime &moment)
{
    if (!moment.isValid())
        return std::nullopt;
    const std::optional<double> day = dateSerial(moment.date());
    if (!day)
        return std::nullopt;
    return *day + timeSerial(moment.time());
}

double XlsWriter::timeSerial(const QTime &time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

// The day of a serial number as XlsWriter::dateSerial counts it (1900 date system, with
// Excel's 29 February 1900 that never was), and its time of day.
QDateTime XlsWriter::momentOfSerial(double serial)
{
    double day = std::floor(serial);
    auto ms = static_cast<qint64>(std::llround((serial - day) * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        day += 1;
    }
    if (day < 61)
        day += 1;
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(day)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}
