/*
 * Fills the combo with items, each a shown text and the value it stores, and calls refresh() after
 * each batch is added.
 */
#include "PictureComboEditor.h"

PictureComboEditor::PictureComboEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : ComboEditor(parent)
{
    bind(set, fieldName);
}

void PictureComboEditor::addValue(const QString &text, const QVariant &value)
{
    addItem(text, value);
    refresh();
}

void PictureComboEditor::addTexts(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text, text);
    refresh();
}
