/*
 * Presents a pivot result, expanded at every level, as a sheet. The header holds one caption row
 * plus one row per column level; each layout line but the last is a body row; the last line, the
 * grand total, is the footer. The constructor builds every format up front as plain and bold
 * pairs, estimates column widths from text lengths, and indexes the row and column heading cells
 * by the line or level where each starts. readRow blanks the writer's cells and fills them from
 * the layout; row fields take the first m_rowLevels columns and values the rest.
 */
#include "PivotTableSource.h"

#include "Formats.h"
#include "Money.h"
#include "PivotEngine.h"
#include "XlsError.h"
#include "XlsNumberFormat.h"
#include "XlsWriter.h"

#include <QDate>

#include <algorithm>

namespace {

// Widths in screen pixels from the texts' lengths: the file is made without a screen.
constexpr int CharWidth = 7;
constexpr int Padding = 14;
// Floors that widen only raises: 80 for row-level columns and 70 for value columns.
constexpr int MinLevelWidth = 80;
constexpr int MinValueWidth = 70;

// Doubles hold integers exactly up to 2^53; larger ones go as text.
constexpr qint64 ExactInDouble = qint64(1) << 53;

} // namespace

PivotTableSource::PivotTableSource(std::shared_ptr<const PivotResult> result)
    : m_layout(PivotLayout::expandedAll(std::move(result)))
{
    const PivotResult *r = m_layout.result();
    const FormatSettings &settings = Formats::settings();
    const QString dateCode = XlsNumberFormat::fromDateFormat(settings.shortDateFormat, settings.dateSeparator);
    m_formats.append(XlsCellFormat{});
    m_caption = addFormat({.bold = true, .align = XlsCellFormat::Align::Left, .lineBelow = true});
    // Each look is built twice, Plain then Bold, so a total switches to bold by index alone.
    for (int look : {Plain, Bold}) {
        const bool bold = look == Bold;
        m_text[look] = addFormat({.bold = bold, .align = XlsCellFormat::Align::Left});
        m_date[look] = addFormat({.numberFormat = dateCode, .bold = bold, .align = XlsCellFormat::Align::Left});
        // Integer heading values get no number code and sit left like texts.
        m_number[look] = addFormat({.bold = bold, .align = XlsCellFormat::Align::Left});
        m_tooLarge[look] = addFormat({.bold = bold, .align = XlsCellFormat::Align::Right});
        // One sum format per data field, in dataFields order; with no result these lists stay
        // empty.
        if (r)
            for (int f : r->dataFields())
                m_sum[look].append(addFormat({.numberFormat = XlsNumberFormat::fromPattern(r->field(f).numberPattern), .bold = bold}));
    }
    m_rowLevels = m_layout.rowLevels();
    // Two column fields give 3 header rows.
    m_headerRows = 1 + m_layout.columnLevels();
    // An empty layout gives 0 body rows rather than -1.
    m_bodyRows = std::max(0, m_layout.rowCount() - 1);   // the last line is the grand total

    // There is at least one value column even when the layout has none: 2 row levels and 300
    // layout columns need 302 sheet columns, checked against MaxColumns.
    const int columns = m_rowLevels + std::max(1, m_layout.columnCount());
    // Dates across the top easily make more columns than a sheet has: the user is told
    // what to change rather than given a file with part of the pivot.
    if (columns > XlsWriter::MaxColumns)
        throw XlsError(QStringLiteral("Pivot tablonun %1 sütunu var; Excel 97-2003 dosyası en çok %2 sütun alır. "
                                      "Sütun alanındaki bir alanı satır alanına taşıyıp yeniden deneyin.")
                           .arg(columns)
                           .arg(XlsWriter::MaxColumns));
    m_widths = QList<int>(columns, 0);
    for (int c = 0; c < columns; ++c)
        m_widths[c] = c < m_rowLevels ? MinLevelWidth : MinValueWidth;

    // Each row heading is indexed at its first line, where it is written once. Only headings
    // within one level widen their column.
    m_rowHeadersAt.resize(static_cast<size_t>(m_layout.rowCount()));
    for (size_t i = 0; i < m_layout.rowHeaders().size(); ++i) {
        const PivotLayout::HeaderCell &h = m_layout.rowHeaders()[i];
        m_rowHeadersAt[static_cast<size_t>(h.firstLine)].push_back(static_cast<int>(i));
        if (h.firstLevel == h.lastLevel)
            widen(h.firstLevel, h.text);
    }
    // Column headings are indexed by their first level; only those within one column widen it.
    m_columnHeadersAt.resize(static_cast<size_t>(m_layout.columnLevels()));
    for (size_t i = 0; i < m_layout.columnHeaders().size(); ++i) {
        const PivotLayout::HeaderCell &h = m_layout.columnHeaders()[i];
        m_columnHeadersAt[static_cast<size_t>(h.firstLevel)].push_back(static_cast<int>(i));
        if (h.firstLine == h.lastLine)
            widen(m_rowLevels + h.firstLine, h.text);
    }
    // Every value text widens its column, and each row field's caption widens its level column.
    if (r) {
        for (int line = 0; line < m_layout.rowCount(); ++line)
            for (int c = 0; c < m_layout.columnCount(); ++c)
                widen(m_rowLevels + c, m_layout.text(line, c));
        for (int level = 0; level < r->rows().depth(); ++level)
            widen(level, r->field(r->rows().fields().at(level)).caption);
    }
}

int PivotTableSource::addFormat(const XlsCellFormat &format)
{
    const qsizetype at = m_formats.indexOf(format);
    if (at >= 0)
        return static_cast<int>(at);
    m_formats.append(format);
    return static_cast<int>(m_formats.size() - 1);
}

// A 20-character text asks for 20*7+14 = 154 pixels. Columns outside the range are ignored, and a
// column is never narrowed.
void PivotTableSource::widen(int column, const QString &text)
{
    if (column >= 0 && column < m_widths.size())
        m_widths[column] = std::max(m_widths[column], static_cast<int>(text.size()) * CharWidth + Padding);
}

int PivotTableSource::rowCount(Part part) const
{
    switch (part) {
    case Part::Header:
        return m_headerRows;
    case Part::Body:
        return m_bodyRows;
    case Part::Footer:
        // The grand total line, when the layout has any line.
        return m_layout.rowCount() > 0 ? 1 : 0;
    }
    return 0;
}

void PivotTableSource::readRow(Part part, int row, std::vector<XlsCell> &cells)
{
    // Format 0 clears whatever the writer's vector held from an earlier row.
    for (XlsCell &cell : cells)
        cell.setBlank(0);
    switch (part) {
    case Part::Header:
        readHeader(row, cells);
        break;
    case Part::Body:
        readLine(row, cells);
        break;
    case Part::Footer:
        readLine(m_layout.rowCount() - 1, cells);
        break;
    }
}

void PivotTableSource::setValue(XlsCell &cell, const PivotLayout::HeaderCell &header, const PivotAxis &axis) const
{
    // Value headings are plain and total headings bold. Headings of a data field, and totals, are
    // texts. A date value becomes a date serial and an integer a number; a date Excel cannot hold,
    // a large integer or any other type falls back to the heading's text, and an empty text leaves
    // the cell blank.
    const Look look = header.kind == PivotLayout::LineKind::Value ? Plain : Bold;
    if (header.kind != PivotLayout::LineKind::Value || header.dataField >= 0) {
        cell.setText(header.text, m_text[look]);
        return;
    }
    const QVariant &value = axis.node(header.node).value;
    switch (value.userType()) {
    case QMetaType::QDate:
        if (const auto serial = XlsWriter::dateSerial(value.toDate())) {
            cell.setNumber(*serial, m_date[look]);
            return;
        }
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (std::abs(value.toLongLong()) < ExactInDouble) {
            cell.setNumber(static_cast<double>(value.toLongLong()), m_number[look]);
            return;
        }
        break;
    default:
        break;
    }
    if (!header.text.isEmpty())
        cell.setText(header.text, m_text[look]);
}

void PivotTableSource::readHeader(int row, std::vector<XlsCell> &cells) const
{
    const PivotResult *r = m_layout.result();
    if (!r)
        return;
    // Row 0 carries the data fields' captions joined by commas in the first cell and the column
    // fields' captions over the value columns.
    if (row == 0) {
        // The captions of the data fields at the left, of the column fields over the columns.
        QStringList data;
        for (int f : r->dataFields())
            data << r->field(f).caption;
        if (!data.isEmpty())
            cells[0].setText(data.join(QStringLiteral(", ")), m_caption);
        for (int level = 0; level < r->columns().depth(); ++level) {
            const size_t at = static_cast<size_t>(m_rowLevels + level);
            if (at < cells.size())
                cells[at].setText(r->field(r->columns().fields().at(level)).caption, m_caption);
        }
        return;
    }
    // Header row 1 is column level 0; the row fields' captions go on the last header row only.
    const int level = row - 1;
    // The row fields' captions stand at the left of the last header row, over their levels.
    if (level == m_layout.columnLevels() - 1)
        for (int l = 0; l < r->rows().depth(); ++l)
            cells[static_cast<size_t>(l)].setText(r->field(r->rows().fields().at(l)).caption, m_caption);
    // Each column heading goes in the sheet column of its first line.
    for (int index : m_columnHeadersAt[static_cast<size_t>(level)]) {
        const PivotLayout::HeaderCell &h = m_layout.columnHeaders()[static_cast<size_t>(index)];
        setValue(cells[static_cast<size_t>(m_rowLevels + h.firstLine)], h, r->columns());
    }
}

void PivotTableSource::readLine(int line, std::vector<XlsCell> &cells) const
{
    const PivotResult *r = m_layout.result();
    if (!r || line < 0 || line >= m_layout.rowCount())
        return;
    // Each row heading goes in the column of its first level.
    for (int index : m_rowHeadersAt[static_cast<size_t>(line)]) {
        const PivotLayout::HeaderCell &h = m_layout.rowHeaders()[static_cast<size_t>(index)];
        setValue(cells[static_cast<size_t>(h.firstLevel)], h, r->rows());
    }
    for (int c = 0; c < m_layout.columnCount(); ++c) {
        XlsCell &cell = cells[static_cast<size_t>(m_rowLevels + c)];
        // Total cells are bold, and a blank total cell still gets the bold text format.
        const Look look = m_layout.isTotal(line, c) ? Bold : Plain;
        const std::optional<Money> sum = m_layout.value(line, c);
        const int data = m_layout.dataFieldOf(c);
        // A value is written in its data field's sum format; a value too large for the layout gets
        // its text, right-aligned.
        if (sum && data < m_sum[look].size())
            cell.setNumber(sum->toDouble(), m_sum[look].at(data));
        else if (m_layout.tooLarge(line, c))
            cell.setText(PivotLayout::tooLargeText(), m_tooLarge[look]);
        else
            cell.setBlank(look == Bold ? m_text[Bold] : 0);
    }
}
