/*
 * Draws the pivot as a scroll area. The data and column field strips run across the top, a corner
 * holds the row field area, two header strips show the row and column groups, and the viewport
 * shows the cells. refresh runs measure, which turns the grid's current layout into running x
 * positions for row levels (m_levelX) and for columns (m_columnX). It then runs placeChildren,
 * which sets viewport margins and child geometries from those positions, and finally sets the
 * scroll ranges. Header and cell rectangles come from those positions minus the scroll offsets, so
 * painting, hit testing and scrolling all agree. Only the damaged part of each widget is painted.
 */
#include "PivotView.h"

#include "PivotFieldArea.h"
#include "PivotGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// The look of the grid, a quiet dark grey.
const QColor AreaColour(0xb4, 0xb4, 0xb4);
const QColor HeaderColour(0xee, 0xee, 0xee);
const QColor HeaderTotalColour(0xe0, 0xe0, 0xe0);
const QColor HeaderGrandColour(0xd2, 0xd2, 0xd2);
const QColor HeaderLineColour(0xb8, 0xb8, 0xb8);
const QColor CellColour(Qt::white);
const QColor CellTotalColour(0xf3, 0xf3, 0xf3);
const QColor CellGrandColour(0xe6, 0xe6, 0xe6);
const QColor CellLineColour(0xdc, 0xdc, 0xdc);
const QColor TextColour(0x26, 0x26, 0x26);

constexpr int Padding = 5;
constexpr int BoxSize = 9;
// The width an expand box takes in front of a header's text: the box plus a 6 px gap.
constexpr int BoxRoom = BoxSize + 6;
constexpr int MinLevelWidth = 90;
constexpr int MinColumnWidth = 70;
// The width the first row level gets when the row area has no field buttons.
constexpr int EmptyRowAreaWidth = 140;

QColor headerColour(PivotLayout::LineKind kind)
{
    switch (kind) {
    case PivotLayout::LineKind::Value:
        return HeaderColour;
    case PivotLayout::LineKind::Total:
        return HeaderTotalColour;
    case PivotLayout::LineKind::GrandTotal:
        return HeaderGrandColour;
    }
    // Reached only for a kind the switch does not list; such a header is drawn like a plain value.
    return HeaderColour;
}

} // namespace

// The headers of one side's groups: down the left for the rows, across the top for the
// columns. They follow the cells' scrolling.
class PivotHeaderStrip : public QWidget
{
public:
    PivotHeaderStrip(PivotView *view, PivotGrid *grid, PivotArea side)
        : QWidget(view), m_view(view), m_grid(grid), m_side(side)
    {
        setObjectName(side == PivotArea::Row ? QStringLiteral("rowHeader") : QStringLiteral("columnHeader"));
    }

    // A linear search over this side's header cells, using the same rectangles as painting, so a
    // hit matches what is drawn. It returns the first match, or null over empty space.
    const PivotLayout::HeaderCell *cellAt(const QPoint &pos) const
    {
        const PivotLayout &layout = m_grid->layout();
        for (const PivotLayout::HeaderCell &cell : cells(layout))
            if (m_view->headerRect(m_side, cell).contains(pos))
                return &cell;
        return nullptr;
    }

protected:
    const std::vector<PivotLayout::HeaderCell> &cells(const PivotLayout &layout) const
    {
        return m_side == PivotArea::Row ? layout.rowHeaders() : layout.columnHeaders();
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(rect(), HeaderColour);
        const PivotLayout &layout = m_grid->layout();
        // Only header cells that meet the damaged region are painted.
        const QRect visible = event->rect();
        for (const PivotLayout::HeaderCell &cell : cells(layout)) {
            const QRect r = m_view->headerRect(m_side, cell);
            if (!r.intersects(visible))
                continue;
            p.fillRect(r, headerColour(cell.kind));
            p.setPen(HeaderLineColour);
            // Each cell draws only its right and bottom edges; its neighbours supply the others.
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.bottomRight());
            int textLeft = r.left() + Padding;
            // The text keeps to the first line of a group that spans several.
            const int lineHeight = m_side == PivotArea::Row ? m_view->lineHeight() : m_view->headerHeight();
            const QRect firstLine(r.left(), r.top(), r.width(), std::min(r.height(), lineHeight));
            if (cell.expandable) {
                const QRect box = PivotView::expandBox(r);
                p.setPen(TextColour);
                p.fillRect(box, Qt::white);
                p.drawRect(box.adjusted(0, 0, -1, -1));
                const int midY = box.center().y();
                p.drawLine(box.left() + 2, midY, box.right() - 2, midY);
                // A minus sign is always drawn; a vertical bar is added when the group is
                // collapsed, turning it into a plus.
                if (!cell.expanded)
                    p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
                textLeft = box.right() + 5;
            }
            p.setPen(TextColour);
            // Example: a header from x 0 to 99 with no box gives textLeft 5 and width 99 - 5 - 5 +
            // 1 = 90, which is a 5 px margin on each side.
            const QRect textRect(textLeft, firstLine.top(), firstLine.right() - textLeft - Padding + 1, firstLine.height());
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(cell.text, Qt::ElideRight, textRect.width()));
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const PivotLayout::HeaderCell *cell = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : nullptr;
        // A press within the box, grown by 2 px on every side, toggles the group. A press anywhere
        // else goes to the default handling.
        if (cell && cell->expandable
            && PivotView::expandBox(m_view->headerRect(m_side, *cell)).adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
            m_grid->setExpanded(m_side, cell->node, !cell->expanded);
            return;
        }
        QWidget::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        const PivotLayout::HeaderCell *cell = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : nullptr;
        // A double-click anywhere on an expandable header toggles the group as well.
        if (cell && cell->expandable) {
            m_grid->setExpanded(m_side, cell->node, !cell->expanded);
            return;
        }
        QWidget::mouseDoubleClickEvent(event);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        // Wheel events are passed on to the viewport, so scrolling over a header strip scrolls the
        // cells.
        QApplication::sendEvent(m_view->viewport(), event);
    }

private:
    PivotView *m_view;
    PivotGrid *m_grid;
    PivotArea m_side;
};

PivotView::PivotView(PivotGrid *grid) : QAbstractScrollArea(grid), m_grid(grid)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    m_dataArea = new PivotFieldArea(grid, PivotArea::Data, this);
    m_dataArea->setObjectName(QStringLiteral("dataArea"));
    m_columnArea = new PivotFieldArea(grid, PivotArea::Column, this);
    m_columnArea->setObjectName(QStringLiteral("columnArea"));
    m_columnArea->setHint(QStringLiteral("Sütun alanlarını buraya sürükleyin"));
    m_corner = new QWidget(this);
    m_corner->setObjectName(QStringLiteral("corner"));
    m_corner->setAutoFillBackground(true);
    QPalette cornerPalette = m_corner->palette();
    cornerPalette.setColor(QPalette::Window, AreaColour);
    m_corner->setPalette(cornerPalette);
    // The row field area is a child of the corner, so placeChildren positions it within the
    // corner's coordinates.
    m_rowArea = new PivotFieldArea(grid, PivotArea::Row, m_corner);
    m_rowArea->setObjectName(QStringLiteral("rowArea"));
    m_rowArea->setHint(QStringLiteral("Satır alanlarını buraya sürükleyin"));
    m_rowHeader = new PivotHeaderStrip(this, grid, PivotArea::Row);
    m_columnHeader = new PivotHeaderStrip(this, grid, PivotArea::Column);
    viewport()->setAutoFillBackground(true);
    QPalette cells = viewport()->palette();
    cells.setColor(QPalette::Window, CellColour);
    viewport()->setPalette(cells);
}

PivotFieldArea *PivotView::area(PivotArea area) const
{
    switch (area) {
    case PivotArea::Data:
        return m_dataArea;
    case PivotArea::Column:
        return m_columnArea;
    case PivotArea::Row:
        return m_rowArea;
    case PivotArea::Filter:
        break;
    }
    // The filter area is not part of the view, so Filter gives null. PivotGrid::area handles
    // Filter itself.
    return nullptr;
}

QWidget *PivotView::rowHeader() const
{
    return m_rowHeader;
}

QWidget *PivotView::columnHeader() const
{
    return m_columnHeader;
}

QSize PivotView::sizeHint() const
{
    return QSize(640, 400);
}

void PivotView::refresh()
{
    // measure must run first, because placement and scroll ranges read the positions it fills in.
    measure();
    placeChildren();
    updateScrollBars();
    m_rowHeader->update();
    m_columnHeader->update();
    viewport()->update();
}

// The widths the texts need: each level of the row headers and each column as wide as its
// widest text, a group's total spanning the levels under it.
void PivotView::measure()
{
    const QFontMetrics fm = fontMetrics();
    m_lineHeight = fm.height() + 6;
    int buttonHeight = m_lineHeight;
    for (PivotFieldArea *a : {m_dataArea, m_columnArea, m_rowArea})
        for (PivotFieldButton *b : a->buttons())
            buttonHeight = std::max(buttonHeight, b->sizeHint().height());
    m_headerHeight = buttonHeight + 2;
    m_stripHeight = m_headerHeight + 6;

    const PivotLayout &layout = m_grid->layout();
    const int levels = layout.rowLevels();
    // Each row level starts at 90 px and is at least as wide as its field button plus 4.
    std::vector<int> levelWidth(static_cast<size_t>(levels), MinLevelWidth);
    const QList<PivotFieldButton *> &rowButtons = m_rowArea->buttons();
    for (int l = 0; l < levels && l < rowButtons.size(); ++l)
        levelWidth[static_cast<size_t>(l)] = std::max(levelWidth[static_cast<size_t>(l)], rowButtons.at(l)->sizeHint().width() + 4);
    if (rowButtons.isEmpty())
        levelWidth[0] = std::max(levelWidth[0], EmptyRowAreaWidth);
    const auto needed = [&](const PivotLayout::HeaderCell &cell) {
        return fm.horizontalAdvance(cell.text) + 2 * Padding + (cell.expandable ? BoxRoom : 0);
    };
    // First pass: a cell within one level widens that level. The second pass adds any shortfall of
    // a cell spanning several levels, such as a total, to its last level. Example: levels of 90
    // and 90 and a total over both that needs 200 make the last level 110.
    for (const PivotLayout::HeaderCell &cell : layout.rowHeaders())
        if (cell.firstLevel == cell.lastLevel)
            levelWidth[static_cast<size_t>(cell.firstLevel)] = std::max(levelWidth[static_cast<size_t>(cell.firstLevel)], needed(cell));
    for (const PivotLayout::HeaderCell &cell : layout.rowHeaders()) {
        int spanned = 0;
        for (int l = cell.firstLevel; l <= cell.lastLevel; ++l)
            spanned += levelWidth[static_cast<size_t>(l)];
        if (needed(cell) > spanned)
            levelWidth[static_cast<size_t>(cell.lastLevel)] += needed(cell) - spanned;
    }
    // The data fields' headers stand over the row headers: these are at least as wide.
    int dataWidth = 6;
    for (PivotFieldButton *b : m_dataArea->buttons())
        dataWidth += b->sizeHint().width() + 3;
    int rowWidth = 0;
    for (int w : levelWidth)
        rowWidth += w;
    if (dataWidth > rowWidth)
        levelWidth.back() += dataWidth - rowWidth;
    // m_levelX holds one more entry than there are levels, starting at 0, so level l spans
    // m_levelX[l] to m_levelX[l+1]. Example: widths 90 and 110 give 0, 90, 200.
    m_levelX.assign(1, 0);
    for (int w : levelWidth)
        m_levelX.push_back(m_levelX.back() + w);

    const int columns = layout.columnCount();
    std::vector<int> columnWidth(static_cast<size_t>(columns), MinColumnWidth);
    // For column headers, firstLine and lastLine are column numbers, and they are measured the
    // same two-pass way as row levels.
    for (const PivotLayout::HeaderCell &cell : layout.columnHeaders())
        if (cell.firstLine == cell.lastLine)
            columnWidth[static_cast<size_t>(cell.firstLine)] = std::max(columnWidth[static_cast<size_t>(cell.firstLine)], needed(cell));
    for (int c = 0; c < columns; ++c) {
        // Digits are as wide as each other: the longest text is the widest.
        QString longest;
        // Choosing by character count scans every row of every column on each refresh.
        for (int r = 0; r < layout.rowCount(); ++r) {
            const QString t = layout.text(r, c);
            if (t.size() > longest.size())
                longest = t;
        }
        columnWidth[static_cast<size_t>(c)] = std::max(columnWidth[static_cast<size_t>(c)], fm.horizontalAdvance(longest) + 2 * Padding + 4);
    }
    for (const PivotLayout::HeaderCell &cell : layout.columnHeaders()) {
        int spanned = 0;
        for (int c = cell.firstLine; c <= cell.lastLine; ++c)
            spanned += columnWidth[static_cast<size_t>(c)];
        if (needed(cell) > spanned)
            columnWidth[static_cast<size_t>(cell.lastLine)] += needed(cell) - spanned;
    }
    // Built the same way as m_levelX; m_columnX.back() is the full content width used by the
    // horizontal scroll bar.
    m_columnX.assign(1, 0);
    for (int w : columnWidth)
        m_columnX.push_back(m_columnX.back() + w);
}

void PivotView::placeChildren()
{
    const PivotLayout &layout = m_grid->layout();
    const int left = rowHeaderWidth();
    const int headers = layout.columnLevels() * m_headerHeight;
    // Example: two column levels, 26 px headers and a 32 px strip put the cells at y 84.
    const int top = m_stripHeight + headers;
    setViewportMargins(left, top, 0, 0);
    const QRect port = viewport()->geometry();
    m_dataArea->setGeometry(0, 0, left, m_stripHeight);
    m_columnArea->setGeometry(left, 0, std::max(0, width() - left), m_stripHeight);
    m_corner->setGeometry(0, m_stripHeight, left, headers);
    // The row field area takes the last header-high band of the corner, just above the row
    // headers.
    m_rowArea->setGeometry(0, headers - m_headerHeight, left, m_headerHeight);
    QList<QPair<int, int>> places;
    // Each row level's x and width, so the row field buttons line up over their levels.
    for (size_t l = 0; l + 1 < m_levelX.size(); ++l)
        places.append({m_levelX[l], m_levelX[l + 1] - m_levelX[l]});
    m_rowArea->setSlots(places);
    m_columnHeader->setGeometry(left, m_stripHeight, port.width(), headers);
    m_rowHeader->setGeometry(0, top, left, port.height());
    // Raising keeps these widgets above the viewport, which sits inside the margins.
    for (QWidget *w : {static_cast<QWidget *>(m_dataArea), static_cast<QWidget *>(m_columnArea), m_corner,
                       static_cast<QWidget *>(m_columnHeader), static_cast<QWidget *>(m_rowHeader)})
        w->raise();
}

void PivotView::updateScrollBars()
{
    const QSize port = viewport()->size();
    const int contentHeight = m_grid->layout().rowCount() * m_lineHeight;
    // Example: 100 rows of 22 px in a 400 px viewport give a maximum of 1800. A short grid gives
    // 0, never a negative value.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - port.height()));
    verticalScrollBar()->setPageStep(port.height());
    verticalScrollBar()->setSingleStep(m_lineHeight);
    horizontalScrollBar()->setRange(0, std::max(0, m_columnX.back() - port.width()));
    horizontalScrollBar()->setPageStep(port.width());
    horizontalScrollBar()->setSingleStep(20);
}

QRect PivotView::headerRect(PivotArea side, const PivotLayout::HeaderCell &cell) const
{
    if (side == PivotArea::Row) {
        // Row headers scroll only vertically and take their x from the level positions. Column
        // headers scroll only horizontally and take their y from the level number times the header
        // height.
        const int y = cell.firstLine * m_lineHeight - verticalScrollBar()->value();
        return QRect(m_levelX[static_cast<size_t>(cell.firstLevel)], y,
                     m_levelX[static_cast<size_t>(cell.lastLevel) + 1] - m_levelX[static_cast<size_t>(cell.firstLevel)],
                     (cell.lastLine - cell.firstLine + 1) * m_lineHeight);
    }
    const int x = m_columnX[static_cast<size_t>(cell.firstLine)] - horizontalScrollBar()->value();
    return QRect(x, cell.firstLevel * m_headerHeight,
                 m_columnX[static_cast<size_t>(cell.lastLine) + 1] - m_columnX[static_cast<size_t>(cell.firstLine)],
                 (cell.lastLevel - cell.firstLevel + 1) * m_headerHeight);
}

QRect PivotView::expandBox(const QRect &headerRect)
{
    const int lineTop = headerRect.top();
    // The box sits 4 px in and 5 px down from the header's top left, so it stays on the first line
    // whatever the header spans.
    return QRect(headerRect.left() + 4, lineTop + 5, BoxSize, BoxSize);
}

QRect PivotView::cellRect(int row, int column) const
{
    return QRect(m_columnX[static_cast<size_t>(column)] - horizontalScrollBar()->value(),
                 row * m_lineHeight - verticalScrollBar()->value(), columnWidth(column), m_lineHeight);
}

void PivotView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const PivotLayout &layout = m_grid->layout();
    const QRect visible = event->rect();
    p.fillRect(visible, CellColour);
    // With no rows or columns only the white fill is left.
    if (layout.rowCount() == 0 || layout.columnCount() == 0)
        return;
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    // Rows are found by dividing the scrolled y by the line height and clipping to the row count.
    // Example: scroll 50 with 22 px lines gives row 2 at the top.
    const int firstRow = std::max(0, (visible.top() + sy) / m_lineHeight);
    const int lastRow = std::min(layout.rowCount() - 1, (visible.bottom() + sy) / m_lineHeight);
    const auto columnAt = [&](int x) {
        // upper_bound finds the first position past x, and one before it is the column holding x.
        // Example: x 95 in 0, 90, 200 gives column 1.
        return static_cast<int>(std::upper_bound(m_columnX.begin(), m_columnX.end(), x) - m_columnX.begin()) - 1;
    };
    const int firstColumn = std::max(0, columnAt(visible.left() + sx));
    const int lastColumn = std::min(layout.columnCount() - 1, columnAt(visible.right() + sx));
    for (int r = firstRow; r <= lastRow; ++r) {
        const PivotLayout::LineKind rowKind = layout.rowLine(r).kind;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const QRect cell = cellRect(r, c);
            const PivotLayout::LineKind columnKind = layout.columnLine(c).kind;
            QColor background = CellColour;
            // A grand total on either side wins over a total, and a total over a plain value.
            if (rowKind == PivotLayout::LineKind::GrandTotal || columnKind == PivotLayout::LineKind::GrandTotal)
                background = CellGrandColour;
            else if (rowKind == PivotLayout::LineKind::Total || columnKind == PivotLayout::LineKind::Total)
                background = CellTotalColour;
            p.fillRect(cell, background);
            p.setPen(CellLineColour);
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
            p.setPen(TextColour);
            p.drawText(cell.adjusted(Padding, 0, -Padding, 0), Qt::AlignRight | Qt::AlignVCenter, layout.text(r, c));
        }
    }
}

void PivotView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize places and scrolls anew but does not measure again, because the widths depend only
    // on the texts.
    placeChildren();
    updateScrollBars();
}

void PivotView::scrollContentsBy(int dx, int dy)
{
    // The viewport's pixels are moved; the header strips are repainted because headerRect reads
    // the scroll values.
    viewport()->scroll(dx, dy);
    if (dx)
        m_columnHeader->update();
    if (dy)
        m_rowHeader->update();
}

bool PivotView::viewportEvent(QEvent *event)
{
    return QAbstractScrollArea::viewportEvent(event);
}
