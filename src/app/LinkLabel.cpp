/*
 * A QLabel drawn bold and blue with a hand cursor that emits clicked when the left button is
 * released over it.
 */
#include "LinkLabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, QColor(0x1A, 0x4E, 0x9C));
    setPalette(blue);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the label, so pressing and then dragging off before letting go
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
