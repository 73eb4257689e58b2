/*
 * A currency editor with the pattern "0" that shows a null field as empty text.
 */
#include "YearEditor.h"

YearEditor::YearEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : CurrencyEditor(set, fieldName, parent)
{
    setPattern(QStringLiteral("0"));
}

void YearEditor::showValue()
{
    if (fieldValue().isNull())
        setText(QString());
    else
        CurrencyEditor::showValue();
}
