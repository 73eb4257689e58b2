/*
 * Cuts a table's body rows into runs that fit beside the repeated header rows, then puts the
 * footer on the last sheet or on a sheet of its own; rowsOf and place then give each sheet's size
 * and the table row behind each sheet row.
 */
#include "SheetPlan.h"

#include "XlsError.h"

#include <algorithm>

SheetPlans::SheetPlans(const XlsTableSource &table, int maxSheetRows)
{
    m_headerRows = std::max(0, table.rowCount(XlsTableSource::Part::Header));
    const int bodyRows = std::max(0, table.rowCount(XlsTableSource::Part::Body));
    m_footerRows = std::max(0, table.rowCount(XlsTableSource::Part::Footer));
    // At least one body row must fit beside the captions, or perSheet would be zero and the loop
    // below would never advance.
    if (m_headerRows + m_footerRows >= maxSheetRows)
        throw XlsError(QStringLiteral("Tablonun başlık ve toplam satırları bir Excel sayfasına sığmıyor."));
    // The first sheet is there even for no rows at all.
    const int perSheet = maxSheetRows - m_headerRows;
    int done = 0;
    do {
        // With 250 body rows, 2 header rows and 100 rows a sheet, perSheet is 98 and the sheets
        // hold 98, 98 and 54 body rows.
        const int rows = std::min(perSheet, bodyRows - done);
        m_sheets.push_back({done, rows, false});
        done += rows;
    } while (done < bodyRows);
    if (m_footerRows > 0) {
        if (m_headerRows + m_sheets.back().bodyRows + m_footerRows <= maxSheetRows)
            m_sheets.back().footer = true;
        else
            m_sheets.push_back({bodyRows, 0, true});
    }
    for (const SheetPlan &plan : m_sheets)
        m_totalRows += rowsOf(plan);
}

int SheetPlans::rowsOf(const SheetPlan &plan) const
{
    return m_headerRows + plan.bodyRows + (plan.footer ? m_footerRows : 0);
}

SheetPlans::Place SheetPlans::place(const SheetPlan &plan, int r) const
{
    if (r >= m_headerRows + plan.bodyRows)
        return {XlsTableSource::Part::Footer, r - m_headerRows - plan.bodyRows};
    if (r >= m_headerRows)
        return {XlsTableSource::Part::Body, plan.bodyFirst + r - m_headerRows};
    return {XlsTableSource::Part::Header, r};
}
