#include "GridFooter.h"

#include "GridModel.h"

#include <QHeaderView>
#include <QPainter>

GridFooter::GridFooter(GridModel &model, QHeaderView &header, QWidget *parent)
    : QWidget(parent), m_model(model), m_header(header)
{
    connect(&model, &GridModel::footerChanged, this, qOverload<>(&QWidget::update));
    connect(&header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(&header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(&header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
}

QSize GridFooter::sizeHint() const
{
    return QSize(0, fontMetrics().height() + 8);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    // Sections are measured from the header's viewport, which need not start where this
    // widget does.
    const int origin = m_header.viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const int count = m_header.count();
    for (int visual = 0; visual < count; ++visual) {
        const int logical = m_header.logicalIndex(visual);
        if (m_header.isSectionHidden(logical))
            continue;
        const QString text = m_model.shownFooterText(logical);
        if (text.isEmpty())
            continue;
        const QRect cell(origin + m_header.sectionViewportPosition(logical), 2, m_header.sectionSize(logical), height() - 4);
        if (cell.right() < 0 || cell.left() > width())
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(1, 0, -2, -1));
        Qt::Alignment alignment = m_model.alignment(logical) & Qt::AlignHorizontal_Mask;
        for (const GridSummary &s : m_model.summaries())
            if (s.column == logical && (s.alignment & Qt::AlignHorizontal_Mask))
                alignment = s.alignment & Qt::AlignHorizontal_Mask;
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(cell.adjusted(4, 0, -5, 0), static_cast<int>(alignment | Qt::AlignVCenter),
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 9));
    }
}
