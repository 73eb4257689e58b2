#pragma once

#include "Money.h"

#include <QDate>
#include <QList>

// The due dates and amounts of an instalment plan, as plain data: what the instalment
// entry previews and what it writes. Nothing here reads a window or the database.
namespace InstalmentSchedule {

struct Input
{
    Money total;                // the whole amount to split
    qint64 count = 0;           // number of instalments
    QDate firstDue;             // due date of the first instalment
    qint64 dayOfMonth = 0;      // 1 to 31: later instalments fall on this day of each
                                // month (the month's last day when it is shorter);
                                // 0: they fall `interval` days apart; < 0: all on firstDue
    qint64 interval = 0;        // days between due dates when dayOfMonth is 0, at least 1
};

struct Instalment
{
    QDate due;
    Money amount;

    friend bool operator==(const Instalment &, const Instalment &) = default;
};

// Why no schedule came out; None when it did.
enum class Stop {
    None,
    CountBelowOne,      // count < 1
    ZeroAmount,         // total == 0
    AmountTooLarge,     // the total is beyond the largest amount a record may carry
    NoFirstDueDate,     // firstDue is null
    TooManyInstalments, // count > MaxCount
    DateOutOfRange,     // a due date would fall outside what a ledger date can hold
    DayOfMonthAbove31,  // dayOfMonth > 31: no month has that day
    IntervalBelowOne,   // dayOfMonth == 0 and interval < 1
    InstalmentBelowCent,// an instalment, the last one too, would be less than a cent in the
                        // direction of the total
};

// More instalments than any real plan has (a century of monthly payments is 1,200):
// a mistyped count must not make the window build millions of rows.
constexpr qint64 MaxCount = 9999;
// The dates a ledger column holds.
QDate earliestDate();
QDate latestDate();

struct Result
{
    Stop stop = Stop::None;
    QList<Instalment> rows;
};

// The checks run in this order: count, amount (not zero, within AmountLimit), first due
// date, size, the rule of the due dates, the instalments' size, dates. Each instalment is
// total / count rounded to the cent, halves to the even cent; the last one also takes
// what that rounding left over, so the rows add up to the total exactly. Every
// instalment, the last one too, must be at least a cent in the direction of the total:
// 0,01 in two would give 0,00, and 0,16 in ten nine of 0,02 and a last one of -0,02.
// The instalment entry and everything else that saves a plan take their checks from here.
Result compute(const Input &input);

// The amount of every instalment but the last (total / count to the cent, halves to
// even); count >= 1.
Money instalmentAmount(Money total, qint64 count);

} // namespace InstalmentSchedule
