#include "InstalmentSchedule.h"

#include "AmountLimit.h"
#include "DatePeriod.h"

#include <algorithm>

namespace InstalmentSchedule {

QDate earliestDate()
{
    return QDate(1, 1, 1);
}

QDate latestDate()
{
    return QDate(9999, 12, 31);
}

Money instalmentAmount(Money total, qint64 count)
{
    // In ten-thousandths: one cent is 100 of them.
    constexpr qint64 PerCent = Money::Scale / 100;
    const qint64 divisor = count * PerCent;
    const qint64 magnitude = total.raw() < 0 ? -total.raw() : total.raw();
    qint64 cents = magnitude / divisor;
    const qint64 rest = magnitude % divisor;
    // A rest of exactly half a cent goes to the even cent.
    if (rest > divisor - rest || (rest == divisor - rest && cents % 2 != 0))
        ++cents;
    return Money::fromRaw((total.raw() < 0 ? -cents : cents) * PerCent);
}

namespace {

bool inRange(qint64 julianDay)
{
    return julianDay >= earliestDate().toJulianDay() && julianDay <= latestDate().toJulianDay();
}

} // namespace

Result compute(const Input &input)
{
    if (input.count < 1)
        return {Stop::CountBelowOne, {}};
    if (input.total.isZero())
        return {Stop::ZeroAmount, {}};
    // The plan's records add up to the total, so the total is bounded as one record's
    // amount is: whatever the reports add must still fit.
    if (!AmountLimit::allows(input.total))
        return {Stop::AmountTooLarge, {}};
    if (input.firstDue.isNull() || !input.firstDue.isValid())
        return {Stop::NoFirstDueDate, {}};
    if (input.count > MaxCount)
        return {Stop::TooManyInstalments, {}};
    // A day or an interval that cannot be meant is refused rather than taken as something
    // else (day 40 as each month's last day, interval 0 as every instalment on one day).
    if (input.dayOfMonth > 31)
        return {Stop::DayOfMonthAbove31, {}};
    if (input.dayOfMonth == 0 && input.interval < 1)
        return {Stop::IntervalBelowOne, {}};

    const Money amount = instalmentAmount(input.total, input.count);
    const Money last = input.total - amount * (input.count - 1);
    const auto belowCent = [&input](Money instalment) {
        constexpr Money cent = Money::fromRaw(Money::Scale / 100);
        return input.total.isNegative() ? instalment > -cent : instalment < cent;
    };
    if (belowCent(amount) || belowCent(last))
        return {Stop::InstalmentBelowCent, {}};
    if (!inRange(input.firstDue.toJulianDay()))
        return {Stop::DateOutOfRange, {}};

    Result result;
    result.rows.reserve(static_cast<qsizetype>(input.count));
    QDate due = input.firstDue;
    // The month counter moves on by itself: a day clamped to a short month does not
    // shorten the months after it.
    int year = due.year();
    int month = due.month();
    for (qint64 i = 1; i <= input.count; ++i) {
        result.rows.append({due, i == input.count ? last : amount});
        if (i == input.count)
            break;
        if (input.dayOfMonth > 0) {
            if (++month == 13) {
                month = 1;
                ++year;
            }
            if (year > latestDate().year())
                return {Stop::DateOutOfRange, {}};
            due = DatePeriod::dayOfMonth(year, month, input.dayOfMonth);
        } else if (input.dayOfMonth == 0) {
            qint64 next;
            if (__builtin_add_overflow(due.toJulianDay(), input.interval, &next) || !inRange(next))
                return {Stop::DateOutOfRange, {}};
            due = QDate::fromJulianDay(next);
        }
    }
    return result;
}

} // namespace InstalmentSchedule
