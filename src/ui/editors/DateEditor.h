#pragma once

#include "LineEditor.h"

class CalendarPopup;

// A date that may be empty, typed through a mask in the short date format (dd.mm.yyyy)
// or chosen from the drop-down calendar (F4 or Alt+Down opens it). Delete empties the
// field. A date typed only in part, or one that does not exist (31.02.2023), is refused
// when the editor commits.
class DateEditor : public LineEditor
{
    Q_OBJECT
public:
    DateEditor(RecordSet *set, const QString &fieldName, QWidget *parent = nullptr);

    void setReadOnly(bool readOnly) override;
    bool isReadOnly() const override { return QLineEdit::isReadOnly(); }

    void showPopup();
    CalendarPopup *popup() const { return m_popup; }

protected:
    void showValue() override;
    std::optional<QVariant> typedValue() const override;
    QString refusal() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDate fieldDate() const;

    CalendarPopup *m_popup;
    QAction *m_dropDown;
};
