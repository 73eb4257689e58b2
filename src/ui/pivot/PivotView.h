#pragma once

#include "PivotField.h"
#include "PivotLayout.h"

#include <QAbstractScrollArea>

#include <vector>

class PivotFieldArea;
class PivotGrid;
class PivotHeaderStrip;

// What the pivot grid shows of its layout: the data and column fields' headers across the
// top, the column groups' headers under them, the row fields' headers at the left above
// the row groups' headers, and the cells, with the header strips following the cells when
// they scroll. A click on a group's box collapses or expands it.
class PivotView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PivotView(PivotGrid *grid);

    // Takes the grid's layout and fields anew: sizes, strips and scroll ranges.
    void refresh();

    PivotFieldArea *area(PivotArea area) const;
    QWidget *rowHeader() const;
    QWidget *columnHeader() const;

    // Geometry, in the coordinates of the header strips and the viewport (unscrolled).
    int lineHeight() const { return m_lineHeight; }
    int headerHeight() const { return m_headerHeight; }
    int levelLeft(int level) const { return m_levelX.at(static_cast<size_t>(level)); }
    int rowHeaderWidth() const { return m_levelX.back(); }
    int columnLeft(int column) const { return m_columnX.at(static_cast<size_t>(column)); }
    int columnWidth(int column) const { return columnLeft(column + 1) - columnLeft(column); }
    // The rectangle of a header cell in its strip's own coordinates, scrolled as shown.
    QRect headerRect(PivotArea side, const PivotLayout::HeaderCell &cell) const;
    // The box that collapses or expands a group, inside its header rectangle.
    static QRect expandBox(const QRect &headerRect);
    // The cell's rectangle in the viewport, scrolled as shown.
    QRect cellRect(int row, int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class PivotHeaderStrip;

    void measure();
    void placeChildren();
    void updateScrollBars();

    PivotGrid *m_grid;
    PivotFieldArea *m_dataArea;
    PivotFieldArea *m_columnArea;
    PivotFieldArea *m_rowArea;
    PivotHeaderStrip *m_rowHeader;
    PivotHeaderStrip *m_columnHeader;
    QWidget *m_corner;
    int m_lineHeight = 19;
    int m_headerHeight = 22;
    int m_stripHeight = 28;
    std::vector<int> m_levelX{0, 120};
    std::vector<int> m_columnX{0};
};
