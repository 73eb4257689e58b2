#pragma once

#include "PivotLayout.h"
#include "XlsTable.h"

#include <QList>

#include <memory>
#include <vector>

// A pivot as the workbook writer reads it, every group expanded: above, the data fields'
// captions and the column fields' captions, then the column side's headers with the row
// fields' captions at their left; below, a line a row group with its header texts at the
// left and its sums; the grand total line as the footer. Dates, numbers and sums stay
// numbers (dates and sums in the program's formats); totals are bold. A sum too large for
// an amount is the text the grid shows for it.
class PivotTableSource : public XlsTableSource
{
public:
    // Throws XlsError when the pivot has more columns than a sheet holds.
    explicit PivotTableSource(std::shared_ptr<const PivotResult> result);

    QList<int> columnWidths() const override { return m_widths; }
    QList<XlsCellFormat> formats() const override { return m_formats; }
    int rowCount(Part part) const override;
    void readRow(Part part, int row, std::vector<XlsCell> &cells) override;

    const PivotLayout &layout() const { return m_layout; }

private:
    enum Look { Plain, Bold };

    int addFormat(const XlsCellFormat &format);
    // A header cell's value as a cell: dates and numbers as numbers, the rest as text.
    void setValue(XlsCell &cell, const PivotLayout::HeaderCell &header, const PivotAxis &axis) const;
    void readHeader(int row, std::vector<XlsCell> &cells) const;
    void readLine(int line, std::vector<XlsCell> &cells) const;
    void widen(int column, const QString &text);

    PivotLayout m_layout;
    QList<XlsCellFormat> m_formats;
    QList<int> m_widths;
    int m_rowLevels = 1;
    int m_headerRows = 1;
    int m_bodyRows = 0;
    // The header cells starting on each line of the rows, and at each level of the columns.
    std::vector<std::vector<int>> m_rowHeadersAt;
    std::vector<std::vector<int>> m_columnHeadersAt;
    int m_caption = 0;
    int m_text[2] = {0, 0};
    int m_date[2] = {0, 0};
    int m_number[2] = {0, 0};
    int m_tooLarge[2] = {0, 0};   // a sum too large for an amount, said in its cell
    QList<int> m_sum[2];        // per data field
};
