#include "PasswordEditor.h"

#include "PasswordHash.h"

#include <QStyle>

PasswordEditor::PasswordEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : LineEditor(parent)
{
    setEchoMode(QLineEdit::Password);
    // Nothing typed here may leave the field by the clipboard or a drag either.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    bind(set, fieldName);
}

void PasswordEditor::showValue()
{
    // The mask is the placeholder, not the text: typing starts a new password instead of
    // changing a text that stands for the stored one, and the mask cannot be copied or
    // taken for a password.
    clear();
    const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this));
    setPlaceholderText(fieldText().isEmpty() ? QString() : QString(MaskLength, mask));
}

std::optional<QVariant> PasswordEditor::committedValue() const
{
    if (text().isEmpty())
        return fieldValue();
    return PasswordHash::hash(text());
}
