/*
 * A drop-down bound to a field, whose item data hold the field values. Activating an item writes
 * its data at once, and showValue selects the item whose data text equals the stored text. When
 * read-only, the popup, mouse presses, the wheel and most keys are refused.
 */
#include "ComboEditor.h"

#include <QKeyEvent>

ComboEditor::ComboEditor(QWidget *parent)
    : QComboBox(parent), BoundEditor(this)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // The index is -1 when nothing is chosen, and writes are skipped while the field is being
        // shown.
        if (!isLoading() && index >= 0)
            writeNow(itemData(index));
    });
}

void ComboEditor::showValue()
{
    // Compared in text form, so an item of 1 matches an integer, a text or a float field.
    const QString stored = fieldText();
    int found = -1;
    // The first matching item wins; with no match the index stays -1, an empty box.
    for (int i = 0; i < count() && found < 0; ++i)
        if (itemData(i).toString() == stored)
            found = i;
    setCurrentIndex(found);
}

void ComboEditor::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

void ComboEditor::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // Only an unmodified Delete, with clearing on and not read-only, writes a null value;
        // every other Delete or Backspace is ignored, so it goes to the parent and never changes
        // the selection.
        if (key == Qt::Key_Delete && m_clearOnDelete && !m_readOnly && event->modifiers() == Qt::NoModifier)
            writeNow(QVariant());
        else
            event->ignore();
        return;
    }
    // When read-only, Return, Enter and Escape still reach the combo box.
    if (m_readOnly && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboEditor::mousePressEvent(QMouseEvent *event)
{
    if (!m_readOnly)
        QComboBox::mousePressEvent(event);
}

void ComboEditor::wheelEvent(QWheelEvent *event)
{
    if (!m_readOnly)
        QComboBox::wheelEvent(event);
}
