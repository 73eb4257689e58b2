/*
 * Turns a DataGrid into the rows a workbook writer asks for, with all planning done in the
 * constructor. describeColumns picks a Kind and a base format for each shown column, collectStyles
 * adds a format for every look the cell styler gives, and addUpFooter builds the footer cells, so
 * the format list is complete before any row is read. addFormat shares formats by returning the
 * index of an equal one already listed. The writer then calls rowCount and readRow for header,
 * body and footer; body cells are read from the model on demand through readBody and readCell.
 * Model signals watched from construction to destruction set a flag that makes every later readRow
 * throw.
 */
#include "GridTableSource.h"

#include "DataGrid.h"
#include "Formats.h"
#include "GridModel.h"
#include "GridRowSource.h"
#include "Money.h"
#include "XlsError.h"
#include "XlsNumberFormat.h"
#include "XlsWriter.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// Doubles hold integers exactly up to 2^53; larger ones go as the text the grid shows.
constexpr qint64 ExactInDouble = qint64(1) << 53;

// Room around a caption in its cell.
constexpr int CaptionPadding = 8;

// "Evet" for 1, "Hayır" for 0: the cell stays a number that sums and filters.
const QString CheckFormat = QStringLiteral("\"Evet\";\"Evet\";\"Hayır\"");

// Center is tested before right and left, so a value holding AlignHCenter and AlignLeft gives
// Center; vertical flags alone give General.
XlsCellFormat::Align alignOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return XlsCellFormat::Align::Center;
    if (alignment & Qt::AlignRight)
        return XlsCellFormat::Align::Right;
    if (alignment & Qt::AlignLeft)
        return XlsCellFormat::Align::Left;
    return XlsCellFormat::Align::General;
}

// The Excel number code for dates, converted from the program's short date format and date
// separator.
QString dateFormat()
{
    const FormatSettings &s = Formats::settings();
    return XlsNumberFormat::fromDateFormat(s.shortDateFormat, s.dateSeparator);
}

// The date code and the long time code joined by one space; used for timestamp columns that are
// not date-only.
QString momentFormat()
{
    const FormatSettings &s = Formats::settings();
    return dateFormat() + u' ' + XlsNumberFormat::fromTimeFormat(s.longTimeFormat, s.timeSeparator);
}

// The time part alone, for Time columns.
QString timeFormat()
{
    const FormatSettings &s = Formats::settings();
    return XlsNumberFormat::fromTimeFormat(s.longTimeFormat, s.timeSeparator);
}

// One message for both ways a change is noticed: a watched model signal, or a view row that no
// longer maps to a fetched source row.
const QString ChangedMessage = QStringLiteral("Tablo, Excel dosyası yazılırken değişti; dosya yazılmadı.");

} // namespace

GridTableSource::GridTableSource(DataGrid &grid) : m_grid(grid), m_model(grid.model())
{
    // Index 0 is the plain default format; addFormat only appends, so every index handed out stays
    // valid.
    m_formats.append(XlsCellFormat{});
    m_captionFormat = addFormat({.bold = true, .align = XlsCellFormat::Align::Left, .lineBelow = true});
    // Order matters: m_rows is fixed here before the three steps below walk the rows, and
    // collectStyles needs the base format that describeColumns gives each column. The body count
    // stays this value even if the model later grows.
    m_rows = m_model.rowCount();
    describeColumns();
    collectStyles();
    addUpFooter();
    // The progress window lets queued work run: a grid re-read or re-sorted meanwhile
    // would mix two tables in one file.
    const auto changed = [this] { m_changed = true; };
    // The lambdas capture this, so the connections are kept to be cut in the destructor. The flag
    // is never cleared: one change makes every later readRow fail, header and footer included.
    m_watches << QObject::connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, changed)
              << QObject::connect(&m_model, &QAbstractItemModel::layoutAboutToBeChanged, changed)
              << QObject::connect(&m_model, &QAbstractItemModel::rowsAboutToBeInserted, changed)
              << QObject::connect(&m_model, &QAbstractItemModel::rowsAboutToBeRemoved, changed)
              << QObject::connect(&m_model, &QAbstractItemModel::dataChanged, changed);
}

// Cuts each watch, so a signal emitted after the source is gone never reaches the captured this.
GridTableSource::~GridTableSource()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        QObject::disconnect(watch);
}

// A linear search by XlsCellFormat equality, so two columns with the same alignment and pattern
// share one index; each call scans every format already listed.
int GridTableSource::addFormat(const XlsCellFormat &format)
{
    const qsizetype at = m_formats.indexOf(format);
    if (at >= 0)
        return static_cast<int>(at);
    m_formats.append(format);
    return static_cast<int>(m_formats.size() - 1);
}

// Colours are reduced to 24-bit RGB with alpha dropped; an invalid colour becomes -1, so no colour
// never equals black, which is 0.
GridTableSource::StyleKey GridTableSource::keyOf(int format, const GridCellStyle &style)
{
    const auto rgb = [](const QColor &colour) { return colour.isValid() ? qint64(colour.rgb() & 0xffffff) : qint64(-1); };
    return {format, rgb(style.foreground), rgb(style.background), style.bold};
}

// The formats must all be known before the writer reads a row, so the styler is asked
// once over every cell for the looks it gives; each styled cell is asked again when read.
void GridTableSource::collectStyles()
{
    // With no styler no column is marked styled, and styledFormat then returns nothing for every
    // cell.
    if (!m_model.hasCellStyler())
        return;
    for (Column &column : m_columns) {
        // Each row of each shown column is asked, so with a styler the constructor's work grows
        // with rows times columns.
        for (int row = 0; row < m_rows; ++row) {
            const std::optional<GridCellStyle> style = m_model.cellStyle(m_model.index(row, column.index));
            if (!style)
                continue;
            // Marked even when the key is already known, so styledFormat asks the styler about
            // this column for every row.
            column.styled = true;
            const StyleKey key = keyOf(column.format, *style);
            if (m_styled.count(key))
                continue;
            // The look builds on the column's own format, keeping its alignment and number
            // pattern; bold can be added but never removed.
            XlsCellFormat look = m_formats.at(column.format);
            look.bold = look.bold || style->bold;
            // Masked to RGB as in keyOf, so a format and its key describe the same colours.
            if (style->foreground.isValid())
                look.textColour = style->foreground.rgb() & 0xffffff;
            if (style->background.isValid())
                look.fillColour = style->background.rgb() & 0xffffff;
            m_styled[key] = addFormat(look);
        }
    }
}

// Asks the styler again for this row and looks the look up by key; a look collectStyles never saw
// gives nothing, and the cell keeps the column's format.
std::optional<int> GridTableSource::styledFormat(int row, const Column &column) const
{
    if (!column.styled)
        return std::nullopt;
    const std::optional<GridCellStyle> style = m_model.cellStyle(m_model.index(row, column.index));
    if (!style)
        return std::nullopt;
    const auto found = m_styled.find(keyOf(column.format, *style));
    if (found == m_styled.end())
        return std::nullopt;
    return found->second;
}

// Columns come in the grid's shown order; position i in m_columns is sheet column i, while
// Column::index keeps the model column for reads.
void GridTableSource::describeColumns()
{
    const QList<GridColumn> &columns = m_model.columns();
    const GridRowSource *source = m_model.rowSource();
    QFont captionFont = m_grid.font();
    captionFont.setBold(true);
    const QFontMetrics captionMetrics(captionFont);
    for (const int index : m_grid.shownColumns()) {
        const GridColumn &c = columns.at(index);
        Column column;
        column.index = index;
        // The screen's width, or what the caption needs in bold letters.
        column.width = std::max(m_grid.columnWidth(index), captionMetrics.horizontalAdvance(c.caption) + CaptionPadding);
        // A negative field means the column is bound to no field; then, as with no row source, the
        // column writes blanks in General alignment.
        const int field = m_model.fieldOf(index);
        // Aligned as on screen: numbers right, check boxes centred, dates and texts left.
        XlsCellFormat format{.align = field >= 0 && source ? alignOf(m_model.alignment(index)) : XlsCellFormat::Align::General};
        if (field < 0 || !source) {
            column.kind = Kind::Empty;
        } else if (c.checkBox) {
            column.kind = Kind::Check;
            format.numberFormat = CheckFormat;
        } else if (c.masked || !c.valueTexts.isEmpty()) {
            column.kind = Kind::Shown;
        } else {
            // From here the field's type alone decides; Numeric, Integer and Float all take the
            // column's own number pattern.
            switch (source->fieldInfo(field).type) {
            case FieldType::Numeric:
                column.kind = Kind::Money;
                format.numberFormat = XlsNumberFormat::fromPattern(c.numberPattern);
                break;
            case FieldType::Integer:
                column.kind = Kind::Integer;
                format.numberFormat = XlsNumberFormat::fromPattern(c.numberPattern);
                break;
            case FieldType::Float:
                column.kind = Kind::Float;
                format.numberFormat = XlsNumberFormat::fromPattern(c.numberPattern);
                break;
            case FieldType::Date:
                column.kind = Kind::Date;
                format.numberFormat = dateFormat();
                break;
            case FieldType::Timestamp:
                // A date-only timestamp writes just its date part in the date format; otherwise it
                // writes date and time together.
                column.kind = c.dateOnly ? Kind::DateOfMoment : Kind::Moment;
                format.numberFormat = c.dateOnly ? dateFormat() : momentFormat();
                break;
            case FieldType::Time:
                column.kind = Kind::Time;
                format.numberFormat = timeFormat();
                break;
            case FieldType::Text:
            case FieldType::Memo:
                column.kind = Kind::Text;
                break;
            case FieldType::Boolean:
                column.kind = Kind::Shown;   // "True" and "False", as the grid shows them
                break;
            }
        }
        // Columns with equal formats end up on one shared index.
        column.format = addFormat(format);
        m_columns.push_back(column);
    }
}

// The totals as numbers in their patterns' formats: the grid footer's own sums, so that the
// file and the screen agree to the last digit. Sums of several currencies take a row each,
// the currency in the cell's format ("1.234,00 TL"), so that every total stays a number.
void GridTableSource::addUpFooter()
{
    // Set only when a summary falls on a shown column; summaries of hidden columns are skipped.
    bool any = false;
    std::vector<std::vector<XlsCell>> rows;
    // The first footer row gets a line above and later rows only bold; these formats also fill the
    // cells of columns that have no summary.
    const int plain = addFormat({.bold = true, .lineAbove = true});
    const int below = addFormat({.bold = true});
    // Rows are added as the sums need them; a row after the first has no line above.
    const auto row = [&](size_t index) -> std::vector<XlsCell> & {
        while (rows.size() <= index) {
            rows.emplace_back(m_columns.size());
            for (XlsCell &cell : rows.back())
                cell.setBlank(rows.size() == 1 ? plain : below);
        }
        return rows[index];
    };
    // Row 0 exists even when no summary writes to it.
    row(0);
    const GridRowSource *source = m_model.rowSource();
    const QList<GridSummary> &summaries = m_model.summaries();
    for (int i = 0; i < summaries.size(); ++i) {
        const GridSummary &summary = summaries.at(i);
        const auto at = std::find_if(m_columns.begin(), m_columns.end(),
                                     [&](const Column &c) { return c.index == summary.column; });
        if (at == m_columns.end())
            continue;
        any = true;
        // The summary's position among the shown columns is its sheet column.
        const size_t cellIndex = static_cast<size_t>(at - m_columns.begin());
        const XlsCellFormat::Align align =
            alignOf(summary.alignment ? summary.alignment : m_model.alignment(summary.column));
        const auto format = [&](const QString &numberFormat, bool first) {
            return addFormat({.numberFormat = numberFormat, .bold = true, .align = align, .lineAbove = first});
        };
        // A count is the number of body rows fixed at construction, not a model sum: 120 rows give
        // 120 in the pattern's format.
        if (summary.kind == GridSummary::Kind::Count) {
            row(0)[cellIndex].setNumber(m_rows, format(XlsNumberFormat::fromPattern(summary.pattern), true));
            continue;
        }
        const int field = m_model.fieldOf(summary.column);
        const FieldType type = field >= 0 && source ? source->fieldInfo(field).type : FieldType::Text;
        // Sums of fields that are not numeric, and summaries on unbound columns, which are taken
        // as Text here, copy the footer's shown text.
        if (type != FieldType::Float && type != FieldType::Numeric && type != FieldType::Integer) {
            row(0)[cellIndex].setText(m_model.footerText(summary.column),
                                      format(XlsNumberFormat::fromPattern(summary.pattern), true));
            continue;
        }
        // One entry per currency. With two, the first goes on row 0 with a line above and the
        // second on row 1 without, each in a withUnit format carrying its currency.
        const QList<GridModel::FooterSum> sums = m_model.footerSums(i);
        const bool byCurrency = sums.size() > 1;
        for (qsizetype line = 0; line < sums.size(); ++line) {
            const GridModel::FooterSum &sum = sums.at(line);
            const QString unit = GridModel::currencyLabel(sum.currency);
            const int look = format(byCurrency ? XlsNumberFormat::withUnit(summary.pattern, unit)
                                               : XlsNumberFormat::fromPattern(summary.pattern),
                                    line == 0);
            XlsCell &cell = row(static_cast<size_t>(line))[cellIndex];
            // A sum beyond its range goes as the grid's overflow text, with the currency added
            // when there are several lines. Float sums come from the double total; Numeric and
            // Integer sums come from the Money total.
            if (sum.overflow)
                cell.setText(byCurrency ? GridModel::overflowText() + u' ' + unit : GridModel::overflowText(), look);
            else
                cell.setNumber(type == FieldType::Float ? sum.real : sum.money.toDouble(), look);
        }
    }
    // Totals of no rows are no figures: an empty grid gives its captions alone.
    if (any && m_rows > 0)
        m_footer = std::move(rows);
}

// Screen pixels, one per shown column in sheet order.
QList<int> GridTableSource::columnWidths() const
{
    QList<int> widths;
    for (const Column &c : m_columns)
        widths.append(c.width);
    return widths;
}

// The header is always one row of captions; the body is the count taken at construction; the
// footer has zero rows, one, or one per currency line.
int GridTableSource::rowCount(Part part) const
{
    switch (part) {
    case Part::Header:
        return 1;
    case Part::Body:
        return m_rows;
    case Part::Footer:
        return static_cast<int>(m_footer.size());
    }
    return 0;
}

// The flag is checked before any part, so a changed model stops the header and footer too.
void GridTableSource::readRow(Part part, int row, std::vector<XlsCell> &cells)
{
    if (m_changed)
        throw XlsError(ChangedMessage);
    switch (part) {
    case Part::Header:
        // Captions are read from the model at call time, each in the bold caption format.
        for (size_t i = 0; i < m_columns.size(); ++i)
            cells[i].setText(m_model.columns().at(m_columns[i].index).caption, m_captionFormat);
        return;
    case Part::Body:
        readBody(row, cells);
        return;
    case Part::Footer:
        // The stored row replaces the writer's vector whole, size included.
        cells = m_footer.at(static_cast<size_t>(row));
        return;
    }
}

// row is the grid's view row; sourceRow maps it through sorting and filtering to the row source. A
// row past what the source has fetched means the rows were dropped or reloaded, so the export
// stops rather than writing a mixed file.
void GridTableSource::readBody(int row, std::vector<XlsCell> &cells) const
{
    const int sourceRow = m_model.sourceRow(row);
    const GridRowSource *source = m_model.rowSource();
    if (sourceRow < 0 || !source || sourceRow >= source->fetchedCount())
        throw XlsError(ChangedMessage);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        readCell(sourceRow, m_columns[i], cells[i]);
        // Applied after readCell, so a styled look replaces whatever format readCell chose, text
        // fallbacks included.
        if (const std::optional<int> styled = styledFormat(row, m_columns[i]))
            cells[i].format = *styled;
    }
}

// Empty, Check and Shown columns are handled before the stored value is read; only typed kinds
// read it.
void GridTableSource::readCell(int sourceRow, const Column &column, XlsCell &cell) const
{
    if (column.kind == Kind::Empty) {
        cell.setBlank(column.format);
        return;
    }
    if (column.kind == Kind::Check) {
        cell.setNumber(m_model.isChecked(sourceRow, column.index) ? 1 : 0, column.format);
        return;
    }
    if (column.kind == Kind::Shown) {
        cell.setText(m_model.cellText(sourceRow, column.index), column.format);
        return;
    }
    const QVariant v = m_model.cellValue(sourceRow, column.index);
    if (v.isNull()) {
        // Null also stands for an amount beyond its range, which the grid shows in words.
        const QString shown = m_model.cellText(sourceRow, column.index);
        // Nothing shown gives a blank cell rather than an empty text.
        if (shown.isEmpty())
            cell.setBlank(column.format);
        else
            cell.setText(shown, column.format);
        return;
    }
    std::optional<double> number;
    switch (column.kind) {
    case Kind::Text:
        cell.setText(v.toString(), column.format);
        return;
    case Kind::Money:
        number = v.value<Money>().toDouble();
        break;
    // Only integers strictly inside plus or minus 2^53 become numbers; 2^53 itself falls back to
    // the grid's text.
    case Kind::Integer: {
        const qint64 i = v.toLongLong();
        if (i > -ExactInDouble && i < ExactInDouble)
            number = static_cast<double>(i);
        break;
    }
    // Infinities and NaN fail isfinite and fall back to text.
    case Kind::Float:
        if (std::isfinite(v.toDouble()))
            number = v.toDouble();
        break;
    // The serial helpers give an optional; an empty one sends the cell to the text fallback below.
    case Kind::Date:
        number = XlsWriter::dateSerial(v.toDate());
        break;
    case Kind::DateOfMoment:
        number = XlsWriter::dateSerial(v.toDateTime().date());
        break;
    case Kind::Moment:
        number = XlsWriter::dateTimeSerial(v.toDateTime());
        break;
    case Kind::Time:
        number = XlsWriter::timeSerial(v.toTime());
        break;
    // These kinds returned above; they are listed so the switch names every Kind.
    case Kind::Empty:
    case Kind::Shown:
    case Kind::Check:
        break;
    }
    // What Excel cannot hold as a number (dates before 1900, NaN) goes as the shown text.
    if (number)
        cell.setNumber(*number, column.format);
    else
        cell.setText(m_model.cellText(sourceRow, column.index), column.format);
}
