#pragma once

#include "LineEditor.h"

class CalendarPopup;

// A date that may be empty, typed through a mask in the short date format (dd.mm.yyyy)
// or chosen from the drop-down calendar (F4 or Alt+Down opens it). Delete empties the
// field. The separator key (or ",", "/", "-") ends the day or the month typed so far and
// goes on to the next part, so "5.3.26" is typed as it is read. A year of two digits is
// read as Formats reads it everywhere (00-49 as 2000-2049, 50-99 as 1950-1999), and a day
// and month without a year are a date of this year.
// A date typed only in part, or one that does not exist (31.02.2023), is refused when the
// editor commits.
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
    // The text of each part of the format, in its order, without the mask's blanks.
    QStringList typedParts() const;
    // Closes the part the cursor is in (a day "5" becomes "05") and moves to the next one.
    void endPart();

    CalendarPopup *m_popup;
    QAction *m_dropDown;
};
