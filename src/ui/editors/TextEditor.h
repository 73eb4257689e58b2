#pragma once

#include "LineEditor.h"

// Free text in one line. Takes no more characters than the column holds; in password mode
// every character shows as a mask character.
class TextEditor : public LineEditor
{
    Q_OBJECT
public:
    TextEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

    void setPasswordMode(bool on);
    bool isPasswordMode() const { return echoMode() == QLineEdit::Password; }

protected:
    void showValue() override;
    std::optional<QVariant> typedValue() const override { return text(); }
};
