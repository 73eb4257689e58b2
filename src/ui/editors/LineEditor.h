#pragma once

#include "BoundEditor.h"

#include <QLineEdit>

// The one-line text editors (text, amount, date): typing writes through, Enter and leaving
// the editor commit, Escape gives up what was typed, and arriving by keyboard selects the
// whole text so that typing replaces it.
class LineEditor : public QLineEdit, public BoundEditor
{
    Q_OBJECT
public:
    void setReadOnly(bool readOnly) override { QLineEdit::setReadOnly(readOnly); }
    bool isReadOnly() const override { return QLineEdit::isReadOnly(); }

protected:
    explicit LineEditor(QWidget *parent);

    // Empties the field, for the editors whose Delete key does that.
    void clearField();

    void selectText() override { selectAll(); }

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
