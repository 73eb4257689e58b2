#pragma once

#include "PivotResult.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Which groups the user has collapsed, by their path keys (PivotAxis::pathKey). Kept apart
// from the result so that collapsing needs no recomputation and outlives one.
struct PivotExpansion
{
    QSet<QString> collapsedRows;
    QSet<QString> collapsedColumns;

    QSet<QString> &collapsed(PivotArea area) { return area == PivotArea::Column ? collapsedColumns : collapsedRows; }
    const QSet<QString> &collapsed(PivotArea area) const { return area == PivotArea::Column ? collapsedColumns : collapsedRows; }
};

// A result as the grid shows it: the lines of each side (the groups down to where they are
// collapsed, each expanded group followed by its total, the grand total last), the header
// cells over them, and the cells' values. The export lays it out with every group expanded.
class PivotLayout
{
public:
    enum class LineKind { Value, Total, GrandTotal };
    struct Line
    {
        int node = 0;
        LineKind kind = LineKind::Value;
    };
    // One cell of a side's header: the text of a group (spanning the lines of the group
    // and, for a collapsed group or a total, every deeper level), of a total or of the
    // grand total, or the caption of a data field.
    struct HeaderCell
    {
        int firstLine = 0, lastLine = 0;    // grid rows, or grid columns for the column side
        int firstLevel = 0, lastLevel = 0;
        int node = 0;
        LineKind kind = LineKind::Value;
        QString text;
        bool expandable = false;            // a group with deeper levels under it
        bool expanded = false;
        int dataField = -1;                 // a data field's caption: its place among them
    };

    PivotLayout() = default;
    PivotLayout(std::shared_ptr<const PivotResult> result, const PivotExpansion &expansion);
    // Every group expanded: what the export writes.
    static PivotLayout expandedAll(std::shared_ptr<const PivotResult> result);

    const PivotResult *result() const { return m_result.get(); }
    std::shared_ptr<const PivotResult> sharedResult() const { return m_result; }
    bool isEmpty() const { return m_rows.empty(); }

    // Grid rows and grid columns; a line of the column side has one grid column per data
    // field.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return static_cast<int>(m_columns.size()) * dataSlots(); }
    const std::vector<Line> &rowLines() const { return m_rows; }
    const std::vector<Line> &columnLines() const { return m_columns; }
    const Line &rowLine(int row) const { return m_rows[static_cast<size_t>(row)]; }
    const Line &columnLine(int column) const { return m_columns[static_cast<size_t>(column / dataSlots())]; }
    int dataFieldOf(int column) const { return column % dataSlots(); }

    // Header levels: one per field of the side (at least one), and on the column side one
    // more for the data fields' captions when there are several.
    int rowLevels() const { return m_rowLevels; }
    int columnLevels() const { return m_columnLevels; }
    const std::vector<HeaderCell> &rowHeaders() const { return m_rowHeaders; }
    const std::vector<HeaderCell> &columnHeaders() const { return m_columnHeaders; }

    // The sum in the cell; none where there are no records or the sum is too large.
    std::optional<Money> value(int row, int column) const;
    // The records of the cell add up to more than an amount holds.
    bool tooLarge(int row, int column) const;
    // The value in its data field's number pattern; empty where there are no records;
    // tooLargeText() where the sum is too large.
    QString text(int row, int column) const;
    bool isTotal(int row, int column) const;

    // The caption of a total line ("Ocak Toplam", "Genel Toplam").
    static QString totalText(const QString &groupText);
    static QString grandTotalText();
    // What a cell whose sum is too large for an amount says: "Taşma".
    static QString tooLargeText();

private:
    PivotLayout(std::shared_ptr<const PivotResult> result, const PivotExpansion *expansion);
    int dataSlots() const { return m_dataSlots; }
    void buildLines(const PivotAxis &axis, const QSet<QString> *collapsed, std::vector<Line> &lines);
    void addLines(const PivotAxis &axis, const QSet<QString> *collapsed, int node, std::vector<Line> &lines);
    void buildHeaders(const PivotAxis &axis, const QSet<QString> *collapsed, const std::vector<Line> &lines,
                      int levels, int perLine, std::vector<HeaderCell> &cells) const;

    std::shared_ptr<const PivotResult> m_result;
    std::vector<Line> m_rows, m_columns;
    std::vector<HeaderCell> m_rowHeaders, m_columnHeaders;
    int m_rowLevels = 1;
    int m_columnLevels = 1;
    int m_dataSlots = 1;
};
