/*
 * The base for one-line editors bound to a field. Each user edit goes to userEdited. Enter and
 * leaving the editor commit. Escape goes to handleEscape, and arriving by keyboard selects the
 * text.
 */
#include "LineEditor.h"

#include <QKeyEvent>

LineEditor::LineEditor(QWidget *parent)
    : QLineEdit(parent), BoundEditor(this)
{
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
}

void LineEditor::clearField()
{
    // The text is selected only when the empty value was actually written.
    if (!isReadOnly() && writeNow(QVariant()))
        selectAll();
}

bool LineEditor::event(QEvent *event)
{
    // Escape is offered to handleEscape at shortcut-override time too, so the editor can take it
    // before a shortcut on the same key.
    if (event->type() == QEvent::ShortcutOverride && handleEscape(static_cast<QKeyEvent *>(event)))
        return true;
    return QLineEdit::event(event);
}

void LineEditor::keyPressEvent(QKeyEvent *event)
{
    if (handleEscape(event))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A refused text keeps the Enter too: it must not go on to press a default button.
        if (!commit()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void LineEditor::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Mouse and popup focus keep the cursor where it is, for example after a date is picked from
    // the calendar.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void LineEditor::focusOutEvent(QFocusEvent *event)
{
    // The commit runs before the base class handles the focus loss.
    if (commitsWhenLeft(event))
        commit();
    QLineEdit::focusOutEvent(event);
}
