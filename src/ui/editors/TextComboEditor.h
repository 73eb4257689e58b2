#pragma once

#include "PictureComboEditor.h"

// A drop-down of fixed texts that stores the chosen text, as the currency codes "TL",
// "USD", "EURO" and "GP".
class TextComboEditor : public PictureComboEditor
{
    Q_OBJECT
public:
    TextComboEditor(RecordSet *set, const QString &fieldName, const QStringList &texts, QWidget *parent = nullptr)
        : PictureComboEditor(set, fieldName, parent)
    {
        addTexts(texts);
    }
};
