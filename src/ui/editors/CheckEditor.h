#pragma once

#include "BoundEditor.h"

#include <QCheckBox>

#include <functional>

// A flag stored as "1" (checked) or "0" (unchecked). "1" and "True" read as checked;
// "0", "False" and an empty field read as unchecked. A flag kept in another form (a
// user's right in an older catalogue: "T"/"F", "true"/"false") is given its own texts and
// reading.
class CheckEditor : public QCheckBox, public BoundEditor
{
    Q_OBJECT
public:
    CheckEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

    void setReadOnly(bool readOnly) override { m_readOnly = readOnly; }
    bool isReadOnly() const override { return m_readOnly; }

    // The texts written for checked and unchecked, and which stored texts read as checked.
    void setStoredForm(const QString &checked, const QString &unchecked, std::function<bool(const QString &)> readsChecked);

protected:
    void showValue() override;
    void nextCheckState() override;

private:
    bool m_readOnly = false;
    QString m_checkedText = QStringLiteral("1");
    QString m_uncheckedText = QStringLiteral("0");
    std::function<bool(const QString &)> m_readsChecked;
};
