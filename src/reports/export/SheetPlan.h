#pragma once

#include "XlsTable.h"

#include <QtGlobal>

#include <vector>

// How a table is spread over sheets of at most so many rows: every sheet starts with the
// header rows, the body rows run on over as many sheets as they need, and the footer rows
// end the last one (or a sheet of their own under the captions when the last one is full).
// The .xls and the .xlsx writer share it; they differ only in their sheets' size.
struct SheetPlan
{
    int bodyFirst = 0;
    int bodyRows = 0;
    bool footer = false;
};

class SheetPlans
{
public:
    // Throws XlsError when the header and footer rows alone fill a sheet.
    SheetPlans(const XlsTableSource &table, int maxSheetRows);

    const std::vector<SheetPlan> &sheets() const { return m_sheets; }
    int headerRows() const { return m_headerRows; }
    int footerRows() const { return m_footerRows; }
    // The rows a sheet holds, captions and totals included.
    int rowsOf(const SheetPlan &plan) const;
    // The rows of every sheet together (captions repeated on further sheets count).
    qint64 totalRows() const { return m_totalRows; }

    // The table's part and row shown in the sheet's row r.
    struct Place
    {
        XlsTableSource::Part part;
        int row;
    };
    Place place(const SheetPlan &plan, int r) const;

private:
    int m_headerRows = 0;
    int m_footerRows = 0;
    std::vector<SheetPlan> m_sheets;
    qint64 m_totalRows = 0;
};
