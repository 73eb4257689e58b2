#pragma once

#include <QFrame>
#include <QVariant>

class QCalendarWidget;
class QPushButton;

// The drop-down of the date editor: a month calendar and the buttons "Temizle" (empty the
// date), "Şimdi" (the current date and time) and "Bugün" (today). A choice closes it.
class CalendarPopup : public QFrame
{
    Q_OBJECT
public:
    explicit CalendarPopup(QWidget *owner);

    // Shows the month of the date (today when it is null) under the owner.
    void popUp(const QDate &date);

    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *nowButton() const { return m_now; }
    QPushButton *todayButton() const { return m_today; }

signals:
    // A QDate, a QDateTime, or a null QVariant for "Temizle".
    void picked(const QVariant &value);

private:
    void choose(const QVariant &value);

    QWidget *m_owner;
    QCalendarWidget *m_calendar;
    QPushButton *m_clear;
    QPushButton *m_now;
    QPushButton *m_today;
};
