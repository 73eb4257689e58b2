#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// When a recurring entry falls due: every month on a day, every so many days, or every
// year on the day it started; from a start date on, until an end date, for a number of
// occurrences, or for ever. Plain data: the definitions window checks a rule with it and
// the posting lists the occurrences with it.
namespace RecurrenceRule {

enum class Kind {
    Monthly = 1,    // every month on `day` (the month's last day when it is shorter)
    EveryDays = 2,  // every `interval` days from the start
    Yearly = 3,     // every year on the start's day and month (28 February in a year
                    // without a 29th, for a start on 29 February)
};

struct Rule
{
    Kind kind = Kind::Monthly;
    int day = 1;                    // Monthly: 1 to 31
    int interval = 1;               // EveryDays: at least 1
    QDate start;                    // the first day an occurrence may fall on
    QDate end;                      // null: no end date; otherwise the last such day
    std::optional<int> count;       // the number of occurrences, when limited so
    bool workdaysOnly = false;      // an occurrence on a Saturday or Sunday is moved to Monday
};

// Why a rule can never fall due, or is not a rule; None when it is sound. The
// definitions window refuses a rule with a problem, naming the field (problemText).
enum class Problem { None, NoStart, DayOutOfRange, IntervalBelowOne, CountBelowOne, EndBeforeStart };
Problem check(const Rule &rule);
QString problemText(Problem problem);

struct Occurrence
{
    QDate due;      // the day the rule gives: the occurrence's identity, whatever the
                    // moving to a working day does
    QDate date;     // the day the record is dated on (due, or the Monday after it)

    friend bool operator==(const Occurrence &, const Occurrence &) = default;
};

// Every occurrence whose record date is on or before `upTo`, in order. A rule with a
// problem has none.
QList<Occurrence> occurrencesUpTo(const Rule &rule, const QDate &upTo);

// The first occurrence whose record date is after `after`, if the rule has one.
std::optional<Occurrence> nextAfter(const Rule &rule, const QDate &after);

} // namespace RecurrenceRule
