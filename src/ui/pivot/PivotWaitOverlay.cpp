/*
 * Paints a stored picture of the parent under a pale wash, with a centred message box; showOver
 * sets the picture and geometry that each paint relies on.
 */
#include "PivotWaitOverlay.h"

#include <QPainter>

PivotWaitOverlay::PivotWaitOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("waitOverlay"));
    setCursor(Qt::WaitCursor);
}

QString PivotWaitOverlay::text()
{
    return QStringLiteral("Lütfen bekleyin...");
}

void PivotWaitOverlay::showOver(const QPixmap &picture)
{
    m_picture = picture;
    // Spans the parent's whole area and is raised above its siblings, so it covers them.
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void PivotWaitOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    p.fillRect(rect(), QColor(255, 255, 255, 90));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics fm(bold);
    // Pads the text by 24 pixels on each side and 12 above and below.
    const QSize box(fm.horizontalAdvance(text()) + 48, fm.height() + 24);
    const QRect r(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.setBrush(QColor(0xf7, 0xf7, 0xf7));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(QColor(0x26, 0x26, 0x26));
    p.drawText(r, Qt::AlignCenter, text());
}
