#include "RecurrenceRule.h"

#include "DatePeriod.h"

namespace RecurrenceRule {

namespace {

// The latest date a ledger column takes; no rule walks beyond it.
const QDate LastDate(9999, 12, 31);

QDate movedToWorkday(const QDate &date)
{
    switch (date.dayOfWeek()) {
    case Qt::Saturday:
        return date.addDays(2);
    case Qt::Sunday:
        return date.addDays(1);
    default:
        return date;
    }
}

// The n-th due day of the rule (n from 0), before the end date and the count are looked at.
QDate nthDue(const Rule &rule, qint64 n)
{
    switch (rule.kind) {
    case Kind::Monthly: {
        // The first month whose day is not before the start, then month by month.
        qint64 months = rule.start.year() * 12LL + (rule.start.month() - 1);
        if (DatePeriod::dayOfMonth(rule.start.year(), rule.start.month(), rule.day) < rule.start)
            ++months;
        months += n;
        if (months / 12 > LastDate.year())
            return {};
        return DatePeriod::dayOfMonth(static_cast<int>(months / 12), static_cast<int>(months % 12) + 1, rule.day);
    }
    case Kind::EveryDays: {
        const qint64 day = rule.start.toJulianDay() + n * rule.interval;
        return day > LastDate.toJulianDay() ? QDate() : QDate::fromJulianDay(day);
    }
    case Kind::Yearly: {
        const qint64 year = rule.start.year() + n;
        if (year > LastDate.year())
            return {};
        return DatePeriod::dayOfMonth(static_cast<int>(year), rule.start.month(), rule.start.day());
    }
    }
    return {};
}

// Walks the occurrences in order until `stop` says so or the rule ends.
template <class Stop>
void walk(const Rule &rule, Stop stop)
{
    if (check(rule) != Problem::None)
        return;
    for (qint64 n = 0; !rule.count || n < *rule.count; ++n) {
        const QDate due = nthDue(rule, n);
        if (!due.isValid() || (rule.end.isValid() && due > rule.end))
            return;
        const QDate date = rule.workdaysOnly ? movedToWorkday(due) : due;
        if (stop(Occurrence{due, date}))
            return;
    }
}

} // namespace

Problem check(const Rule &rule)
{
    if (!rule.start.isValid())
        return Problem::NoStart;
    if (rule.kind == Kind::Monthly && (rule.day < 1 || rule.day > 31))
        return Problem::DayOutOfRange;
    if (rule.kind == Kind::EveryDays && rule.interval < 1)
        return Problem::IntervalBelowOne;
    if (rule.count && *rule.count < 1)
        return Problem::CountBelowOne;
    if (rule.end.isValid() && rule.end < rule.start)
        return Problem::EndBeforeStart;
    return Problem::None;
}

QString problemText(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::NoStart:
        return QStringLiteral("Başlangıç tarihini girin.");
    case Problem::DayOutOfRange:
        return QStringLiteral("Ayın günü 1 ile 31 arasında olmalıdır.");
    case Problem::IntervalBelowOne:
        return QStringLiteral("Gün aralığı en az 1 olmalıdır.");
    case Problem::CountBelowOne:
        return QStringLiteral("Tekrar sayısı en az 1 olmalıdır.");
    case Problem::EndBeforeStart:
        return QStringLiteral("Bitiş tarihi başlangıç tarihinden önce olamaz.");
    }
    return {};
}

QList<Occurrence> occurrencesUpTo(const Rule &rule, const QDate &upTo)
{
    QList<Occurrence> list;
    walk(rule, [&](const Occurrence &occurrence) {
        // Dates only grow, moved or not (a move never passes the next due day by more
        // than the two days of a weekend): the first one past `upTo` ends the list.
        if (occurrence.date > upTo)
            return true;
        list << occurrence;
        return false;
    });
    return list;
}

std::optional<Occurrence> nextAfter(const Rule &rule, const QDate &after)
{
    std::optional<Occurrence> next;
    walk(rule, [&](const Occurrence &occurrence) {
        if (occurrence.date <= after)
            return false;
        next = occurrence;
        return true;
    });
    return next;
}

} // namespace RecurrenceRule
