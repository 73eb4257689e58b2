/*
 * A popup window with a month calendar and three buttons that reports one choice through picked.
 * popUp selects the given date, or today, and pages the calendar to it. It then sizes the window
 * and places it under the owner, or above the owner when it would pass the bottom of the screen.
 * Clicking or activating a day and pressing any of the buttons all go through choose, which hides
 * the popup before it emits.
 */
#include "CalendarPopup.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

CalendarPopup::CalendarPopup(QWidget *owner)
    : QFrame(owner, Qt::Popup),
      m_owner(owner),
      m_calendar(new QCalendarWidget(this)),
      m_clear(new QPushButton(QStringLiteral("Temizle"), this)),
      m_now(new QPushButton(QStringLiteral("Şimdi"), this)),
      m_today(new QPushButton(QStringLiteral("Bugün"), this))
{
    setFrameShape(QFrame::Box);
    m_calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    auto *buttons = new QHBoxLayout;
    // Auto-default is off so that none of these buttons acts as a default button for Enter.
    for (QPushButton *b : {m_clear, m_now, m_today}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);

    // A click and an activation (Enter or a double click) both pick the day as a plain QDate.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate d) { choose(d); });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate d) { choose(d); });
    connect(m_clear, &QPushButton::clicked, this, [this] { choose(QVariant()); });
    connect(m_now, &QPushButton::clicked, this, [this] { choose(QDateTime::currentDateTime()); });
    connect(m_today, &QPushButton::clicked, this, [this] { choose(QDate::currentDate()); });
}

void CalendarPopup::popUp(const QDate &date)
{
    const QDate shown = date.isValid() ? date : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    // The size is fixed here first, because the placement below reads height() and width().
    adjustSize();
    QPoint at = m_owner->mapToGlobal(QPoint(0, m_owner->height()));
    if (const QScreen *screen = m_owner->screen()) {
        const QRect area = screen->availableGeometry();
        // For example, with the owner's bottom at y 900, a height of 250 and the screen's bottom
        // at 1040, 1150 passes 1040, so the popup goes to the owner's top minus 250.
        if (at.y() + height() > area.bottom())
            at.setY(m_owner->mapToGlobal(QPoint(0, 0)).y() - height());
        // qMax keeps the upper bound at least area.left() when the popup is wider than the screen,
        // so qBound gets min ≤ max; with a screen from 0 to 1919, a width of 300 and x 1800, x
        // becomes 1619.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width())));
    }
    move(at);
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void CalendarPopup::choose(const QVariant &value)
{
    // The popup is hidden before emitting, so the receiver can move focus back to the editor.
    hide();
    emit picked(value);
}
