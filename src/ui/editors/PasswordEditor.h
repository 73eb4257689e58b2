#pragma once

#include "LineEditor.h"

// A password field over a column that keeps the password's argon2id hash. Neither the
// stored hash nor its length is ever shown: a set password shows as a fixed row of mask
// characters, none as an empty field. What the user types (masked) stays in the editor
// and reaches the field only as the hash of the whole text, made when the editor commits
// (Enter, leaving it, a window's save); an empty text leaves the stored hash as it is, so
// a stored hash is never hashed again.
class PasswordEditor : public LineEditor
{
    Q_OBJECT
public:
    static constexpr int MaskLength = 8;

    PasswordEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

    // The fixed mask a set password shows; empty for none.
    QString shownMask() const { return placeholderText(); }

protected:
    void showValue() override;
    // Never written while typing: only commit() hashes the whole text.
    std::optional<QVariant> typedValue() const override { return std::nullopt; }
    std::optional<QVariant> committedValue() const override;
};
