#pragma once

#include "XlsTable.h"

#include <QList>
#include <QMetaObject>

#include <map>
#include <tuple>
#include <vector>

class DataGrid;
class GridModel;
struct GridCellStyle;

// A DataGrid as the workbook writer reads it: the visible columns in the order shown with
// their captions, widths (wider where the bold caption needs it) and alignment, every row
// in the grid's order and filter, and the footer under its columns. Numbers stay numbers with the column's pattern as their format
// (Money, integers and doubles alike), dates stay dates, check boxes are 1 or 0 shown as
// "Evet" or "Hayır", and columns that show other texts than they store (value texts,
// masks, yes/no fields) give the text on screen. Cells the window paints in colours of
// their own (the grid's cell styler) keep those colours and their bold type.
class GridTableSource : public XlsTableSource
{
public:
    // The grid's rows must all have been read (GridModel::loadAllRows); the footer totals
    // are the grid footer's own exact sums of the rows shown, a row per currency where the
    // footer shows several.
    explicit GridTableSource(DataGrid &grid);
    ~GridTableSource() override;
    GridTableSource(const GridTableSource &) = delete;
    GridTableSource &operator=(const GridTableSource &) = delete;

    QList<int> columnWidths() const override;
    QList<XlsCellFormat> formats() const override { return m_formats; }
    int rowCount(Part part) const override;
    // Throws XlsError when the grid's rows changed since the source was made.
    void readRow(Part part, int row, std::vector<XlsCell> &cells) override;

private:
    // How a column's values become cells.
    enum class Kind { Empty, Text, Shown, Money, Integer, Float, Date, DateOfMoment, Moment, Time, Check };

    struct Column
    {
        int index = 0;          // the grid's column
        Kind kind = Kind::Empty;
        int format = 0;
        int width = 0;
        bool styled = false;    // the styler paints some of its cells
    };
    // A column's format with a style's foreground, background and weight (-1: none).
    using StyleKey = std::tuple<int, qint64, qint64, bool>;
    static StyleKey keyOf(int format, const GridCellStyle &style);

    int addFormat(const XlsCellFormat &format);
    void describeColumns();
    void collectStyles();
    // The look of a cell the styler paints: the column's format with its colours.
    std::optional<int> styledFormat(int row, const Column &column) const;
    void addUpFooter();
    void readBody(int row, std::vector<XlsCell> &cells) const;
    void readCell(int sourceRow, const Column &column, XlsCell &cell) const;

    DataGrid &m_grid;
    GridModel &m_model;
    QList<XlsCellFormat> m_formats;
    std::vector<Column> m_columns;
    int m_captionFormat = 0;
    std::map<StyleKey, int> m_styled;
    // The footer's rows (one, or one per currency of the sums); none when the grid shows
    // no footer.
    std::vector<std::vector<XlsCell>> m_footer;
    int m_rows = 0;
    bool m_changed = false;
    QList<QMetaObject::Connection> m_watches;
};
