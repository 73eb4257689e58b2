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
    qint64 dayOfMonth = 0;      // > 0: later instalments fall on this day of each month
                                // (the month's last day when it is shorter);
                                // 0: they fall `interval` days apart; < 0: all on firstDue
    qint64 interval = 0;        // days between due dates when dayOfMonth is 0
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
    NoFirstDueDate,     // firstDue is null
    TooManyInstalments, // count > MaxCount
    DateOutOfRange,     // a due date would fall outside what a ledger date can hold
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

// The checks run in this order: count, amount, first due date, size, dates. Each
// instalment is total / count rounded to the cent, halves to the even cent; the last one
// also takes what that rounding left over (which may be negative), so the rows add up to
// the total exactly.
Result compute(const Input &input);

// The amount of every instalment but the last (total / count to the cent, halves to
// even); count >= 1.
Money instalmentAmount(Money total, qint64 count);

} // namespace InstalmentSchedule
