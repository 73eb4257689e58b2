#pragma once

#include "PrintHeading.h"
#include "XlsTable.h"
#include "XlsWriter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPageLayout>
#include <QSizeF>

#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// How the user asked the table to be printed.
struct PrintOptions
{
    // "Sığdır": the table scaled down to the page's width, never below a legible 6 points;
    // columns that still do not fit go on further pages as without it.
    bool fitWidth = false;

    // The choice the user made last in this run (the preview's "Sığdır"), which the PDF of
    // the export dialog follows too.
    static PrintOptions lastChosen();
    static void choose(const PrintOptions &options);
};

// A table (as the export reads it from a grid, a pivot or a report) laid out on printed
// pages. Every row has the same height, so where the pages break is known from the row
// counts alone, before a row is read: the preview and the PDF know "Sayfa 1 / M" at once
// and read each page's rows when they paint it. On every page: the company, the title and
// the filter at the top, the captions, the page's rows, and at the foot the moment of
// printing, the user and "Sayfa N / M"; the totals after the last row (on a page of their
// own when the last page has no room for them: a row is never cut across pages). Columns
// wider than the page continue on further pages, the first (label) column repeated; the
// pages of one band of rows follow each other. An empty table prints its captions and
// "Kayıt yok". Units are points (1/72 inch); the table's screen pixels are 3/4 point.
class TablePages
{
public:
    static constexpr qreal FontPoints = 8;
    static constexpr qreal SmallestFontPoints = 6;

    // A page: which rows, which columns.
    struct Page
    {
        int firstRow = 0;
        int rows = 0;
        bool totals = false;    // the footer rows after the rows
        bool noRecords = false; // "Kayıt yok" in place of rows
        int slice = 0;          // which of the column groups
        bool chart = false;     // the chart's page, after the table's
    };

    // Reads the table's columns, formats and row counts, no row.
    TablePages(XlsTableSource &table, PrintHeading heading, PrintOptions options = {});

    // The table's width at full size.
    qreal tableWidth() const { return m_tableWidth; }
    // The layout to print on: the one given, turned to landscape when the columns are
    // wider than its portrait page's printable width, portrait otherwise.
    QPageLayout pageLayoutFor(QPageLayout layout) const;

    // Lays the pages out on a printable area of this size. Reads no row.
    void layOut(const QSizeF &printable);

    int pageCount() const;
    Page page(int index) const;
    // The columns of each group, the first column leading each one but the first.
    const QList<QList<int>> &slices() const { return m_slices; }
    qreal scale() const { return m_scale; }
    qreal rowHeight() const;
    int rowsPerPage() const { return m_rowsPerPage; }

    // Paints one page (from 0) on the painter of the device, its printable area's top-left
    // at the painter's origin, in the device's resolution.
    void paint(QPainter &painter, const QPagedPaintDevice &device, int index);
    // Lays the pages out for the device's page and paints them all on it, each after the
    // first on a new page; the progress is told the pages done. False when the progress
    // stopped it or the painter could not start.
    bool print(QPagedPaintDevice &device, const XlsWriter::Progress &progress = {});

private:
    qreal headingHeight() const;
    bool hasChart() const { return !m_heading.chart.slices.isEmpty(); }
    void paintChart(QPainter &painter, qreal top, qreal bottom);
    qreal footHeight() const;
    void paintRow(QPainter &painter, XlsTableSource::Part part, int row, qreal y, const QList<int> &columns);
    void paintCells(QPainter &painter, qreal y, const QList<int> &columns);

    XlsTableSource &m_table;
    PrintHeading m_heading;
    PrintOptions m_options;
    QList<XlsCellFormat> m_formats;
    QList<qreal> m_widths;       // at full size
    qreal m_tableWidth = 0;
    int m_headerRows = 0;
    int m_bodyRows = 0;
    int m_footerRows = 0;

    QSizeF m_printable;
    qreal m_scale = 1;
    QList<QList<int>> m_slices;
    int m_rowsPerPage = 1;
    int m_bands = 1;

    std::vector<XlsCell> m_cells;
    // While painting: device pixels per point, and the fonts at their sizes.
    qreal m_pixels = 1;
    QFont m_plain;
    QFont m_bold;
    std::optional<QFontMetricsF> m_plainMetrics;
    std::optional<QFontMetricsF> m_boldMetrics;
};
