/*
 * Builds the message and the statement line for a filter period. condition chooses between range,
 * lower-bound and upper-bound forms by which end dates are valid, and dayOfMonth clamps a day to
 * the month's length.
 */
#include "DatePeriod.h"

#include "Formats.h"

#include <algorithm>

namespace DatePeriod {

QString reversedMessage()
{
    return QStringLiteral("İlk tarih son tarihten büyük olamaz.");
}

bool isReversed(const QDate &first, const QDate &last)
{
    // An invalid end is an open side, so it never makes the period reversed.
    return first.isValid() && last.isValid() && first > last;
}

QString condition(const QString &column, const QDate &first, const QDate &last)
{
    const bool hasFirst = first.isValid();
    const bool hasLast = last.isValid();
    if (hasFirst && hasLast)
        return QStringLiteral(" and %1 between '%2' and '%3'")
            .arg(column, Formats::dateToText(first), Formats::dateToText(last));
    if (hasFirst)
        return QStringLiteral(" and %1 >= '%2'").arg(column, Formats::dateToText(first));
    if (hasLast)
        return QStringLiteral(" and %1 <= '%2'").arg(column, Formats::dateToText(last));
    return {};
}

} // namespace DatePeriod

QDate DatePeriod::dayOfMonth(int year, int month, qint64 day)
{
    const QDate first(year, month, 1);
    // For day 31 in a 28-day month, min gives 28, and adding 27 days to the 1st gives the 28th.
    return first.addDays(std::min<qint64>(day, first.daysInMonth()) - 1);
}
