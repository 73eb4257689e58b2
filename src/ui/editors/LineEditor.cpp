#include "LineEditor.h"

#include <QKeyEvent>

LineEditor::LineEditor(QWidget *parent)
    : QLineEdit(parent), BoundEditor(this)
{
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
}

void LineEditor::clearField()
{
    if (!isReadOnly() && writeNow(QVariant()))
        selectAll();
}

void LineEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commit();
    QLineEdit::keyPressEvent(event);
}

void LineEditor::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void LineEditor::focusOutEvent(QFocusEvent *event)
{
    // The calendar drop-down takes the focus for a moment; the date is not finished then.
    if (event->reason() != Qt::PopupFocusReason)
        commit();
    QLineEdit::focusOutEvent(event);
}
