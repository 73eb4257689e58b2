#pragma once

#include "ComboEditor.h"

// A fixed list of items, each a shown text and the value it stores; an item may store
// nothing (its choice empties the field), as "TÜMÜ" does in the report filters.
class PictureComboEditor : public ComboEditor
{
    Q_OBJECT
public:
    PictureComboEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

    // A null value makes the item store nothing.
    void addValue(const QString &text, const QVariant &value);
    // Items whose shown text is what they store.
    void addTexts(const QStringList &texts);
};
