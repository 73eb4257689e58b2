#include "TextEditor.h"

namespace {
constexpr int UnlimitedLength = 32767;   // QLineEdit's own default
}

TextEditor::TextEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : LineEditor(parent)
{
    bind(set, fieldName);
}

void TextEditor::setPasswordMode(bool on)
{
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void TextEditor::showValue()
{
    // The column is known only once the set is open, so the limit follows every refresh.
    const FieldInfo *info = fieldInfo();
    setMaxLength(info && info->isText() && info->charLength > 0 ? int(info->charLength) : UnlimitedLength);
    setText(fieldText());
}
