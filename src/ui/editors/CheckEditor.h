#pragma once

#include "BoundEditor.h"

#include <QCheckBox>

// A flag stored as "1" (checked) or "0" (unchecked). "1" and "True" read as checked;
// "0", "False" and an empty field read as unchecked.
class CheckEditor : public QCheckBox, public BoundEditor
{
    Q_OBJECT
public:
    CheckEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

    void setReadOnly(bool readOnly) override { m_readOnly = readOnly; }
    bool isReadOnly() const override { return m_readOnly; }

protected:
    void showValue() override;
    void nextCheckState() override;

private:
    bool m_readOnly = false;
};
