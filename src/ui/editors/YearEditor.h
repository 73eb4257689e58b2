#pragma once

#include "CurrencyEditor.h"

// The year of a report's filter ("Yıl Seçim"): plain digits, no decimals. Emptied, it asks
// for every year and shows nothing, never the "0" of an empty amount, which would read as
// year 0.
class YearEditor : public CurrencyEditor
{
    Q_OBJECT
public:
    YearEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

protected:
    void showValue() override;
};
