#pragma once

#include "LineEditor.h"

// An amount shown and edited in a number pattern (",0.00 ;-,0.00 " unless told otherwise;
// "0" for whole numbers; a report's year is a YearEditor, which shows empty when empty).
// The pattern's text stays while editing: the user types over it with "," for decimals
// and "." between thousands, no more decimals than the pattern shows. An empty field
// shows as zero in the pattern; Delete empties the field. Amounts go to the field as
// Money, never through binary floating point.
class CurrencyEditor : public LineEditor
{
    Q_OBJECT
public:
    CurrencyEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

    void setPattern(const QString &pattern);
    const QString &pattern() const { return m_pattern; }
    // The decimals the pattern shows, and so the most the user may type.
    int decimals() const { return m_decimals; }

protected:
    void showValue() override;
    std::optional<QVariant> typedValue() const override;
    QString refusal() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_pattern;
    int m_decimals = 0;
};
