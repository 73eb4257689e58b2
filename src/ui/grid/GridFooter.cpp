/*
 * Paints one band's footer: the model's footer text for each column, framed in a box under that
 * column's section. Box positions come from the header. The paint pass gathers the shown sections
 * in screen order. It then lets each box spread over empty neighbours and shortens whatever still
 * does not fit. The widget's height follows the most lines any text has: the model's footerChanged
 * recounts lines and repaints, while header resizes, moves and geometry changes only repaint.
 */
#include "GridFooter.h"

#include "GridModel.h"

#include <QHeaderView>
#include <QPainter>

#include <QStringList>

#include <algorithm>
#include <vector>

GridFooter::GridFooter(GridModel &model, QHeaderView &header, QWidget *parent)
    : QWidget(parent), m_model(model), m_header(header)
{
    // A change in the model's texts may change the line count, and so the height; the header's
    // signals below only move boxes, so a repaint is enough for them.
    connect(&model, &GridModel::footerChanged, this, &GridFooter::footerChanged);
    connect(&header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(&header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(&header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
}

QSize GridFooter::sizeHint() const
{
    // Example: a font 15 pixels high and two-line texts give 15 * 2 + 8 = 38 pixels; width 0
    // leaves the width to the layout.
    return QSize(0, fontMetrics().height() * m_lines + 8);
}

int GridFooter::lineCount() const
{
    // Starts at one, so a footer with no texts still keeps one line of height; a text "a\nb"
    // counts one newline and gives 2.
    int lines = 1;
    for (int logical = 0; logical < m_header.count(); ++logical)
        lines = std::max(lines, static_cast<int>(m_model.shownFooterText(logical).count(u'\n')) + 1);
    return lines;
}

void GridFooter::footerChanged()
{
    const int lines = lineCount();
    // updateGeometry is asked for only when the height really changes, since it makes the layout
    // redo the band; the repaint happens every time.
    if (lines != m_lines) {
        m_lines = lines;
        updateGeometry();
    }
    update();
}

// A total wider than its column (a sum over a million records, "Sayılıyor… 120.000")
// runs on over the neighbouring columns that have no total of their own, towards where
// its alignment points away from, as a spreadsheet lets a long cell run on; only what
// still does not fit is cut.
void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    // Sections are measured from the header's viewport, which need not start where this
    // widget does.
    const int origin = m_header.viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    // The shown sections in screen order, with their texts.
    struct Cell {
        int logical;
        int left;
        int width;
        QString text;
    };
    std::vector<Cell> cells;
    for (int visual = 0; visual < m_header.count(); ++visual) {
        const int logical = m_header.logicalIndex(visual);
        if (m_header.isSectionHidden(logical))
            continue;
        // Section positions are relative to the header's viewport; adding origin puts them in this
        // widget's coordinates.
        cells.push_back({logical, origin + m_header.sectionViewportPosition(logical), m_header.sectionSize(logical),
                         m_model.shownFooterText(logical)});
    }
    const QFontMetrics metrics = painter.fontMetrics();
    const auto widest = [&](const QStringList &lines) {
        int width = 0;
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        return width;
    };
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells[i];
        if (cell.text.isEmpty())
            continue;
        // The column's own horizontal alignment, replaced by that of the last summary for this
        // column that sets one.
        Qt::Alignment alignment = m_model.alignment(cell.logical) & Qt::AlignHorizontal_Mask;
        for (const GridSummary &s : m_model.summaries())
            if (s.column == cell.logical && (s.alignment & Qt::AlignHorizontal_Mask))
                alignment = s.alignment & Qt::AlignHorizontal_Mask;
        QStringList lines = cell.text.split(u'\n');
        int left = cell.left;
        int right = cell.left + cell.width;
        const int wanted = widest(lines) + 9;
        // Right-aligned text runs on to the left; left-aligned or centred text runs on to the
        // right.
        const bool towardsLeft = alignment & Qt::AlignRight;
        // Example: a right-aligned total 180 wide in a 100-wide column wants 189. An empty 80-wide
        // column on its left makes the box 180. If the next column to the left has a text, the
        // loop stops there and the line is elided to fit.
        for (size_t j = i; right - left < wanted;) {
            if (towardsLeft ? j == 0 : j + 1 >= cells.size())
                break;
            j = towardsLeft ? j - 1 : j + 1;
            if (!cells[j].text.isEmpty())
                break;
            if (towardsLeft)
                left = cells[j].left;
            else
                right = cells[j].left + cells[j].width;
        }
        const QRect box(left, 2, right - left, height() - 4);
        // Boxes that lie wholly outside the widget after sideways scrolling are not drawn.
        if (box.right() < 0 || box.left() > width())
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(box.adjusted(1, 0, -2, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        for (QString &line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, box.width() - 9);
        painter.drawText(box.adjusted(4, 0, -5, 0), static_cast<int>(alignment | Qt::AlignVCenter), lines.join(u'\n'));
    }
}
