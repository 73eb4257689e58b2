/*
 * Lays a table out on printed pages and paints them. The constructor reads only the column widths,
 * the formats and the row counts. layOut fixes the scale, the column groups and how many body rows
 * each page holds. page maps a page index to its rows and its column group, and paint draws one
 * page's heading, rows and foot, reading rows only as it draws them. print runs layOut once and
 * then paint for each page. The painter works in device pixels, so every point value is multiplied
 * by m_pixels, which paint sets for the device before it draws anything.
 */
#include "TablePages.h"

#include "CellText.h"
#include "Formats.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A screen pixel at the 96 dots per inch the widths were measured at.
constexpr qreal PointsPerPixel = 0.75;
// A row's height against its letters' size: room for accents above and tails below.
constexpr qreal RowFactor = 1.6;
// Room between a cell's text and its edges.
constexpr qreal Padding = 2;
// How much narrower than its font a text too wide for its cell may be drawn.
constexpr qreal NarrowestText = 0.75;

// Heading and foot sizes in points. LineFactor turns a font size into a line's height: the company
// line takes 11 × 1.45 = 15.95 points.
constexpr qreal CompanyPoints = 11;
constexpr qreal TitlePoints = 10;
constexpr qreal FilterPoints = 8.5;
constexpr qreal FootPoints = 7.5;
constexpr qreal LineFactor = 1.45;
constexpr qreal HeadingGap = 6;

const QColor RuleColour(96, 96, 96);

// One choice for the whole run, shared by every TablePages through PrintOptions::lastChosen and
// choose.
PrintOptions g_lastChosen;

// Starts from the application's font, so the printed family follows the program's, and changes
// only the size and the weight.
QFont fontOf(qreal points, bool bold)
{
    QFont font = QGuiApplication::font();
    // No ligatures: "fi" stays two letters that a search in the PDF finds.
    font.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    // The size may be fractional, as with the scaled table font: 8 × 0.8 = 6.4 points.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QColor colourOf(quint32 rgb)
{
    // Unpacks a 0xRRGGBB value and ignores the top byte. For example, 0x336699 gives red 0x33,
    // green 0x66 and blue 0x99.
    return QColor::fromRgb((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

} // namespace

PrintOptions PrintOptions::lastChosen()
{
    return g_lastChosen;
}

void PrintOptions::choose(const PrintOptions &options)
{
    g_lastChosen = options;
}

TablePages::TablePages(XlsTableSource &table, PrintHeading heading, PrintOptions options)
    : m_table(table), m_heading(std::move(heading)), m_options(options), m_formats(table.formats())
{
    // A negative width counts as zero. Pixels become points, so a 120 pixel column is 90 points
    // wide.
    for (const int width : table.columnWidths()) {
        m_widths.append(std::max(0, width) * PointsPerPixel);
        m_tableWidth += m_widths.back();
    }
    // paintCells falls back to m_formats.first() for a format index that is out of range, so at
    // least one format must exist.
    if (m_formats.isEmpty())
        m_formats.append(XlsCellFormat{});
    m_headerRows = std::max(0, table.rowCount(XlsTableSource::Part::Header));
    m_bodyRows = std::max(0, table.rowCount(XlsTableSource::Part::Body));
    m_footerRows = std::max(0, table.rowCount(XlsTableSource::Part::Footer));
    // One reusable row buffer with a cell for each column, refilled by paintRow for every row it
    // draws.
    m_cells.resize(static_cast<size_t>(m_widths.size()));
}

QPageLayout TablePages::pageLayoutFor(QPageLayout layout) const
{
    // Portrait is set first, so a landscape layout passed in turns back to portrait when the table
    // fits. The check uses the full-size width, because no scale is known before layOut.
    layout.setOrientation(QPageLayout::Portrait);
    if (m_tableWidth > layout.paintRect(QPageLayout::Point).width())
        layout.setOrientation(QPageLayout::Landscape);
    return layout;
}

qreal TablePages::rowHeight() const
{
    // At scale 1 a row is 8 × 1.6 = 12.8 points high; at scale 0.75 it is 9.6.
    return FontPoints * m_scale * RowFactor;
}

qreal TablePages::headingHeight() const
{
    // The company and title lines are always counted because paint always draws them; the filter
    // line is counted only when paint draws it. With a filter: 21 × 1.45 + 6 + 8.5 × 1.45 = 48.775
    // points.
    qreal height = (CompanyPoints + TitlePoints) * LineFactor + HeadingGap;
    if (!m_heading.filter.isEmpty())
        height += FilterPoints * LineFactor;
    return height;
}

qreal TablePages::footHeight() const
{
    // The foot's text line plus the 4 points between the rule and the text, matching paint's
    // footTop + 4.
    return FootPoints * LineFactor + 4;
}

void TablePages::layOut(const QSizeF &printable)
{
    // pageCount, page and paint all use what this sets, so it must run first for the page size
    // being painted.
    m_printable = printable;
    const qreal width = printable.width();
    m_scale = 1;
    if (m_options.fitWidth && m_tableWidth > width && m_tableWidth > 0)
        m_scale = std::max(SmallestFontPoints / FontPoints, width / m_tableWidth);

    // The column groups: all columns when they fit; otherwise the label column and as many
    // of the next as fit beside it, at least one each.
    m_slices.clear();
    const int columns = static_cast<int>(m_widths.size());
    // The 0.01 tolerance absorbs rounding in the point widths. A table of zero or one column is
    // always a single group.
    if (columns <= 1 || m_tableWidth * m_scale <= width + 0.01) {
        QList<int> all;
        for (int c = 0; c < columns; ++c)
            all << c;
        m_slices << all;
    } else {
        // Each pass starts a group with column 0 and always adds at least one more column, even
        // one too wide on its own, so next always advances. With widths 100, 300, 300, 300 on 720
        // points, the groups are {0,1,2} (700 points) and {0,3}.
        int next = 1;
        while (next < columns) {
            QList<int> slice{0};
            qreal used = m_widths.at(0) * m_scale;
            do {
                used += m_widths.at(next) * m_scale;
                slice << next++;
            } while (next < columns && used + m_widths.at(next) * m_scale <= width + 0.01);
            m_slices << slice;
        }
    }

    // The room left for body rows once the heading, the foot and the header rows, repeated on each
    // page, are taken.
    const qreal room = printable.height() - headingHeight() - footHeight() - m_headerRows * rowHeight();
    // The 1e-6 keeps a quotient such as 38.9999999 from flooring to 38. 500 points of room at 12.8
    // points a row gives 39 rows. There is at least one row even when nothing fits, so the pages
    // still advance.
    m_rowsPerPage = std::max(1, static_cast<int>(std::floor(room / rowHeight() + 1e-6)));
    if (m_bodyRows == 0) {
        m_bands = 1;
    } else {
        // Ceiling division. 100 rows at 39 a page make 3 bands, and the last holds 100 − 78 = 22
        // rows. With 20 footer rows, 22 + 20 > 39, so a fourth band holds only the totals. An
        // empty body still gets one band, for the captions and the empty-table line.
        m_bands = (m_bodyRows + m_rowsPerPage - 1) / m_rowsPerPage;
        const int last = m_bodyRows - (m_bands - 1) * m_rowsPerPage;
        if (m_footerRows > 0 && last + m_footerRows > m_rowsPerPage)
            ++m_bands;   // the totals on a page of their own
    }
}

int TablePages::pageCount() const
{
    // Each band is printed once for every column group, and the chart page comes last. 4 bands × 2
    // groups + a chart makes 9 pages.
    return m_bands * static_cast<int>(std::max<qsizetype>(1, m_slices.size())) + (hasChart() ? 1 : 0);
}

TablePages::Page TablePages::page(int index) const
{
    const int slices = static_cast<int>(std::max<qsizetype>(1, m_slices.size()));
    // The pages of one band follow each other: with 2 groups, index 5 is band 2, group 1.
    const int band = index / slices;
    Page page;
    page.slice = index % slices;
    // In a totals-only band, firstRow clamps to m_bodyRows and rows comes out as 0, so that page
    // draws only the header and footer rows.
    page.firstRow = std::min(m_bodyRows, band * m_rowsPerPage);
    page.rows = std::clamp(m_bodyRows - page.firstRow, 0, m_rowsPerPage);
    // The totals go on every page of the last band, one page for each column group.
    page.totals = band == m_bands - 1;
    page.noRecords = m_bodyRows == 0;
    // The chart's index lies one band past the last, so its row values are zeroed below. paint
    // skips the header rows on it through page.chart.
    page.chart = hasChart() && index == pageCount() - 1;
    if (page.chart) {
        page.rows = 0;
        page.totals = false;
        page.noRecords = false;
    }
    return page;
}

void TablePages::paintCells(QPainter &painter, qreal y, const QList<int> &columns)
{
    // Uses m_pixels, m_plain, m_bold and their metrics as paint sets them, so this only works
    // within paint. The cells come from m_cells, filled by paintRow.
    const qreal px = m_pixels;
    const qreal height = rowHeight();
    qreal x = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i);
        const XlsCell &cell = m_cells.at(static_cast<size_t>(c));
        // A format index out of range uses the first format, which the constructor guarantees.
        const XlsCellFormat &format = m_formats.value(cell.format, m_formats.first());
        const qreal width = m_widths.at(c) * m_scale;
        // Positions are kept in points and turned into device pixels only when drawn.
        const QRectF box(x * px, y * px, width * px, height * px);
        if (format.fillColour)
            painter.fillRect(box, colourOf(*format.fillColour));
        if (format.lineAbove || format.lineBelow) {
            painter.setPen(QPen(RuleColour, 0.5 * px));
            if (format.lineAbove)
                painter.drawLine(box.topLeft(), box.topRight());
            if (format.lineBelow)
                painter.drawLine(box.bottomLeft(), box.bottomRight());
        }
        const QString text = CellText::shown(cell, format);
        if (!text.isEmpty()) {
            const bool number = cell.kind == XlsCell::Kind::Number;
            // General alignment puts numbers on the right and everything else on the left; an
            // explicit alignment overrides both.
            Qt::Alignment align = number ? Qt::AlignRight : Qt::AlignLeft;
            switch (format.align) {
            case XlsCellFormat::Align::General: break;
            case XlsCellFormat::Align::Left: align = Qt::AlignLeft; break;
            case XlsCellFormat::Align::Center: align = Qt::AlignHCenter; break;
            case XlsCellFormat::Align::Right: align = Qt::AlignRight; break;
            }
            // A text running left to right takes the empty cells after it, as a sheet shows it.
            qreal room = width;
            // Only left-aligned text that is not a number spills over. It stops at the first cell
            // that is not blank or that has a fill, so it never covers a filled cell, and it stays
            // within this group's columns.
            if (align == Qt::AlignLeft && !number)
                for (qsizetype j = i + 1; j < columns.size(); ++j) {
                    const XlsCell &next = m_cells.at(static_cast<size_t>(columns.at(j)));
                    if (next.kind != XlsCell::Kind::Blank
                        || m_formats.value(next.format, m_formats.first()).fillColour)
                        break;
                    room += m_widths.at(columns.at(j)) * m_scale;
                }
            painter.setFont(format.bold ? m_bold : m_plain);
            painter.setPen(format.textColour ? colourOf(*format.textColour) : QColor(Qt::black));
            // Set by paint before any row is drawn.
            const QFontMetricsF &metrics = format.bold ? *m_boldMetrics : *m_plainMetrics;
            // Padding scales with the table: 2 points on each side at scale 1, 1.5 at scale 0.75.
            const QRectF inner((x + Padding * m_scale) * px, y * px, (room - 2 * Padding * m_scale) * px, height * px);
            // Drawn at its baseline, placed by its width: no text layout for each cell.
            const qreal baseline = inner.top() + (inner.height() - metrics.height()) / 2 + metrics.ascent();
            const auto place = [&](const QString &shown, qreal shownWidth) {
                qreal left = inner.left();
                if (align == Qt::AlignRight)
                    left = inner.right() - shownWidth;
                else if (align == Qt::AlignHCenter)
                    left = inner.left() + (inner.width() - shownWidth) / 2;
                painter.drawText(QPointF(left, baseline), shown);
            };
            const qreal advance = metrics.horizontalAdvance(text);
            // Text that fits, or that has no width to fit into, is drawn as it is. Text up to a
            // quarter too wide, and any number, is drawn narrower. Otherwise it is cut with an
            // ellipsis. In a 60 point cell, text 70 points wide is narrowed by 60/70 ≈ 0.857,
            // while text 90 points wide is elided because 67.5 > 60.
            if (advance <= inner.width() || inner.width() <= 0) {
                place(text, advance);
            } else if (number || advance * NarrowestText <= inner.width()) {
                // A little too wide (the screen's font is narrower than the page's): the
                // letters drawn narrower, so that the text stays whole and can be found.
                const qreal narrower = std::max(NarrowestText, inner.width() / advance);
                painter.save();
                // The horizontal origin moves to where the narrowed text starts, and the scale
                // compresses only x. Right-aligned text ends at inner.right().
                painter.translate(align == Qt::AlignRight ? inner.right() - advance * narrower : inner.left(), 0);
                painter.scale(narrower, 1);
                painter.drawText(QPointF(0, baseline), text);
                // Undoes the translation and the scale before the next cell.
                painter.restore();
            } else {
                const QString elided = metrics.elidedText(text, Qt::ElideRight, inner.width());
                place(elided, metrics.horizontalAdvance(elided));
            }
        }
        // x moves by the column's own width, not by the room the text spilled into, so the columns
        // after it keep their places.
        x += width;
    }
}

void TablePages::paintRow(QPainter &painter, XlsTableSource::Part part, int row, qreal y, const QList<int> &columns)
{
    // Blanks every cell first, so a cell that readRow does not set shows empty rather than the
    // previous row's value.
    for (XlsCell &cell : m_cells)
        cell.setBlank(0);
    m_table.readRow(part, row, m_cells);
    // Whatever size readRow leaves, the buffer goes back to one cell per column before paintCells
    // indexes it.
    m_cells.resize(static_cast<size_t>(m_widths.size()));
    paintCells(painter, y, columns);
}

void TablePages::paint(QPainter &painter, const QPagedPaintDevice &device, int index)
{
    // Device pixels per point: a 1200 dpi printer gives 1200 / 72 ≈ 16.67.
    m_pixels = device.logicalDpiY() / 72.0;
    const qreal px = m_pixels;
    const Page page = this->page(index);
    // An out-of-range group gives an empty column list.
    const QList<int> columns = m_slices.value(page.slice);
    const int pages = pageCount();
    const qreal width = m_printable.width();

    // The heading: the company, the title, the filter.
    qreal y = 0;
    // Each heading line takes the full width and is cut with an ellipsis to one line. It moves y
    // by the same points × LineFactor that headingHeight counts.
    const auto line = [&](const QString &text, qreal points, bool bold, Qt::Alignment align = Qt::AlignLeft) {
        const QFont font = fontOf(points, bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRectF box(0, y * px, width * px, points * LineFactor * px);
        const QFontMetricsF metrics(font, painter.device());
        painter.drawText(box, int(align | Qt::AlignVCenter | Qt::TextSingleLine),
                         metrics.elidedText(text, Qt::ElideRight, box.width()));
        y += points * LineFactor;
    };
    line(m_heading.company, CompanyPoints, true);
    line(m_heading.title, TitlePoints, true);
    if (!m_heading.filter.isEmpty())
        line(m_heading.filter, FilterPoints, false);
    y += HeadingGap;

    const bool chartPage = page.chart;
    // The chart fills the space from below the heading to a gap above the foot. The row loops
    // below then draw nothing, because its rows are 0 and the other parts check chartPage.
    if (chartPage)
        paintChart(painter, y, m_printable.height() - footHeight() - HeadingGap);

    // The fonts and metrics are remade on each page, at the current scale and for this painter's
    // device, because the metrics depend on its resolution. paintCells reads them.
    m_plain = fontOf(FontPoints * m_scale, false);
    m_bold = fontOf(FontPoints * m_scale, true);
    m_plainMetrics.emplace(m_plain, painter.device());
    m_boldMetrics.emplace(m_bold, painter.device());
    for (int r = 0; r < m_headerRows && !chartPage; ++r) {
        paintRow(painter, XlsTableSource::Part::Header, r, y, columns);
        y += rowHeight();
    }
    for (int r = page.firstRow; r < page.firstRow + page.rows; ++r) {
        paintRow(painter, XlsTableSource::Part::Body, r, y, columns);
        y += rowHeight();
    }
    // An empty table shows this line on every column group's page.
    if (page.noRecords && !chartPage) {
        QFont italic = m_plain;
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(Padding * px, y * px, (width - Padding) * px, rowHeight() * px),
                         int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), QStringLiteral("Kayıt yok"));
        y += rowHeight();
    }
    if (page.totals && !chartPage)
        for (int r = 0; r < m_footerRows; ++r) {
            paintRow(painter, XlsTableSource::Part::Footer, r, y, columns);
            y += rowHeight();
        }

    // The foot: when and by whom, and the page.
    const qreal footTop = m_printable.height() - footHeight();
    painter.setPen(QPen(RuleColour, 0.5 * px));
    painter.drawLine(QPointF(0, footTop * px), QPointF(width * px, footTop * px));
    y = footTop + 4;
    // An invalid moment and an empty user are left out. The parts that remain are joined with a
    // middle dot.
    const QString printed = m_heading.printed.isValid() ? Formats::dateTimeToText(m_heading.printed) : QString();
    QStringList left;
    if (!printed.isEmpty())
        left << printed;
    if (!m_heading.user.isEmpty())
        left << m_heading.user;
    const QFont foot = fontOf(FootPoints, false);
    painter.setFont(foot);
    painter.setPen(Qt::black);
    const QRectF footBox(0, y * px, width * px, FootPoints * LineFactor * px);
    painter.drawText(footBox, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), left.join(QStringLiteral(" · ")));
    // Pages are numbered from 1, and the total includes the chart page.
    painter.drawText(footBox, int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine),
                     QStringLiteral("Sayfa %1 / %2").arg(index + 1).arg(pages));
}

// The pie at the left of the room, its slices clockwise from the top; the legend at its
// right, a coloured square and the slice's line each.
void TablePages::paintChart(QPainter &painter, qreal top, qreal bottom)
{
    const qreal px = m_pixels;
    const PrintChart &chart = m_heading.chart;
    qreal y = top;
    if (!chart.title.isEmpty()) {
        painter.setFont(fontOf(TitlePoints, true));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y * px, m_printable.width() * px, TitlePoints * LineFactor * px),
                         int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), chart.title);
        y += TitlePoints * LineFactor + HeadingGap;
    }
    // Negative values count as zero, both in the total and in their slices.
    double total = 0;
    for (const PrintChart::Slice &slice : chart.slices)
        total += std::max(0.0, slice.value);
    // The diameter is limited by the height left and by 45% of the page width, and is never
    // negative.
    const qreal diameter = std::max<qreal>(0, std::min(bottom - y, m_printable.width() * 0.45));
    const QRectF circle(0, y * px, diameter * px, diameter * px);
    painter.setPen(QPen(Qt::white, 0.75 * px));
    // QPainter measures angles in sixteenths of a degree, counterclockwise. The pie starts at 90 ×
    // 16 (the top), and negative spans run clockwise. Values 30 and 10 give spans of −4320 and
    // −1440. start adds up the unrounded spans, so rounding errors do not build up. A zero total
    // gives every slice a zero span.
    qreal start = 90 * 16;
    for (const PrintChart::Slice &slice : chart.slices) {
        const qreal span = total > 0 ? -360.0 * 16 * std::max(0.0, slice.value) / total : 0;
        painter.setBrush(slice.colour);
        painter.drawPie(circle, qRound(start), qRound(span));
        start += span;
    }
    painter.setBrush(Qt::NoBrush);
    const QFont legend = fontOf(FontPoints, false);
    painter.setFont(legend);
    // Legend lines use the unscaled table font, whatever the table's scale.
    const qreal line = FontPoints * RowFactor;
    const qreal left = diameter + 18;
    qreal ly = y;
    for (const PrintChart::Slice &slice : chart.slices) {
        // Legend entries that would pass the bottom are not drawn.
        if (ly + line > bottom)
            break;
        painter.fillRect(QRectF(left * px, (ly + 2) * px, (line - 4) * px, (line - 4) * px), slice.colour);
        painter.setPen(Qt::black);
        painter.drawText(QRectF((left + line + 2) * px, ly * px, (m_printable.width() - left - line - 2) * px, line * px),
                         int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), slice.label);
        ly += line;
    }
}

bool TablePages::print(QPagedPaintDevice &device, const XlsWriter::Progress &progress)
{
    // Layout follows the device's page as it is now, so each preview painting picks up page setup
    // changes.
    layOut(device.pageLayout().paintRect(QPageLayout::Point).size());
    const int pages = pageCount();
    // The progress callback hears of 0 pages first. If it returns false, printing stops before the
    // painter starts.
    if (progress && !progress(0, pages))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int index = 0; index < pages; ++index) {
        // A new page goes before every page but the first.
        if (index > 0)
            device.newPage();
        paint(painter, device, index);
        if (progress && !progress(index + 1, pages)) {
            // The painter is ended before returning, so the device is closed even when printing
            // stops.
            painter.end();
            return false;
        }
    }
    return painter.end();
}
