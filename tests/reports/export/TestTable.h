/*
 * Gives the writers a table source built in the test itself, either from public row lists or from
 * a maker callback for long bodies. Formats live in looks: index 0 is a default format, and look()
 * appends one and returns its index for the cell helpers below. readRow fills the writer's cell
 * vector from the part's row and pads short rows with empty cells.
 */
#pragma once

#include "XlsTable.h"

#include <QList>

#include <functional>
#include <vector>

// A table for the writer alone: rows given cell by cell, or made on demand for long ones.
class TestTable : public XlsTableSource
{
public:
    using Row = std::vector<XlsCell>;
    using Maker = std::function<void(int row, Row &cells)>;

    QList<int> widths;
    // Index 0 is the plain format that textCell, numberCell and blankCell use by default.
    QList<XlsCellFormat> looks{XlsCellFormat{}};
    QList<Row> header;
    QList<Row> body;
    QList<Row> footer;
    // When set, the body has makerRows rows made by it.
    Maker maker;
    int makerRows = 0;
    // Counts every body row handed out, whether it comes from maker or from body.
    int bodyReads = 0;

    QList<int> columnWidths() const override { return widths; }
    QList<XlsCellFormat> formats() const override { return looks; }
    int rowCount(Part part) const override
    {
        switch (part) {
        case Part::Header: return static_cast<int>(header.size());
        // A set maker takes precedence, and body is then ignored.
        case Part::Body: return maker ? makerRows : static_cast<int>(body.size());
        case Part::Footer: return static_cast<int>(footer.size());
        }
        return 0;
    }
    void readRow(Part part, int row, std::vector<XlsCell> &cells) override
    {
        if (part == Part::Body) {
            ++bodyReads;
            if (maker) {
                maker(row, cells);
                return;
            }
        }
        // The row must lie within the part's count. Given cells beyond cells.size() are dropped.
        const Row &given = (part == Part::Header ? header : part == Part::Body ? body : footer).at(row);
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = c < given.size() ? given[c] : XlsCell{};
    }

    // The first call on a fresh table returns 1, since index 0 is already taken.
    int look(const XlsCellFormat &format)
    {
        looks.append(format);
        return static_cast<int>(looks.size() - 1);
    }
};

inline XlsCell textCell(const QString &text, int format = 0)
{
    XlsCell cell;
    cell.setText(text, format);
    return cell;
}

inline XlsCell numberCell(double value, int format = 0)
{
    XlsCell cell;
    cell.setNumber(value, format);
    return cell;
}

inline XlsCell blankCell(int format = 0)
{
    XlsCell cell;
    cell.setBlank(format);
    return cell;
}
