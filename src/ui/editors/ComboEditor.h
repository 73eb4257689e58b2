#pragma once

#include "BoundEditor.h"

#include <QComboBox>

// A drop-down list of items, each standing for a value of the field; choosing an item
// (with the mouse, the arrow keys or by typing the start of its text) writes its value at
// once. An item with a null value empties the field. Delete empties the field when the
// window asks for it. A stored value no item has shows as an empty box.
class ComboEditor : public QComboBox, public BoundEditor
{
    Q_OBJECT
public:
    void setClearOnDelete(bool on) { m_clearOnDelete = on; }
    bool clearOnDelete() const { return m_clearOnDelete; }

    void setReadOnly(bool readOnly) override { m_readOnly = readOnly; }
    bool isReadOnly() const override { return m_readOnly; }

    void showPopup() override;

protected:
    explicit ComboEditor(QWidget *parent);

    void showValue() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_clearOnDelete = false;
    bool m_readOnly = false;
};
