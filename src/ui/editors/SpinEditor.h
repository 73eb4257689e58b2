#pragma once

#include "BoundEditor.h"

#include <QAbstractSpinBox>

// A whole number without bounds that may be empty: typed, or stepped with the arrows and
// the arrow keys (an empty field steps from 0). Delete empties the field; Escape gives up
// what was typed.
class SpinEditor : public QAbstractSpinBox, public BoundEditor
{
    Q_OBJECT
public:
    SpinEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

    void setReadOnly(bool readOnly) override { QAbstractSpinBox::setReadOnly(readOnly); }
    bool isReadOnly() const override { return QAbstractSpinBox::isReadOnly(); }

    void stepBy(int steps) override;

protected:
    void showValue() override;
    std::optional<QVariant> typedValue() const override;
    QString refusal() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    StepEnabled stepEnabled() const override;
    void selectText() override { selectAll(); }
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
