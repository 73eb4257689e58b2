// When a recurring entry falls due: the rules as a table of cases.

#include "RecurrenceRule.h"

#include <gtest/gtest.h>

namespace {

using RecurrenceRule::Kind;
using RecurrenceRule::Problem;
using RecurrenceRule::Rule;

// Renders each occurrence up to upTo as dd.MM.yyyy, separated by spaces; one moved off its due day
// is written due>date, e.g. 01.02.2026>02.02.2026 for a Sunday moved to Monday; no occurrences
// give an empty string.
QString dates(const Rule &rule, const QDate &upTo)
{
    QStringList list;
    for (const RecurrenceRule::Occurrence &o : RecurrenceRule::occurrencesUpTo(rule, upTo))
        list << (o.date == o.due ? o.date.toString(QStringLiteral("dd.MM.yyyy"))
                                 : o.due.toString(QStringLiteral("dd.MM.yyyy")) + u'>' + o.date.toString(QStringLiteral("dd.MM.yyyy")));
    return list.join(u' ');
}

// A monthly rule on the given day of the month from start, every other field left at its default.
Rule monthly(int day, QDate start)
{
    Rule r;
    r.kind = Kind::Monthly;
    r.day = day;
    r.start = start;
    return r;
}

} // namespace

TEST(RecurrenceRule, OccurrencesAsATable)
{
    Rule leapYearly;
    leapYearly.kind = Kind::Yearly;
    leapYearly.start = QDate(2024, 2, 29);
    Rule everyTen;
    everyTen.kind = Kind::EveryDays;
    everyTen.interval = 10;
    everyTen.start = QDate(2026, 1, 25);
    Rule counted = monthly(15, QDate(2026, 1, 1));
    counted.count = 3;
    Rule ended = monthly(10, QDate(2026, 1, 1));
    ended.end = QDate(2026, 3, 10);
    Rule workdays = monthly(1, QDate(2026, 2, 1));    // 1 Feb 2026 is a Sunday, 1 Aug a Saturday
    workdays.workdaysOnly = true;
    Rule dayOne = monthly(1, QDate(2026, 1, 1));

    struct Case
    {
        const char *name;
        Rule rule;
        QDate upTo;
        const char *expected;
    };
    // Further cases: a yearly rule starting 29 February 2024 falls on 28 February in other years
    // and 29 February again in 2028; every ten days from 25 January crosses into February on the
    // 4th; count 3 stops after 15 March; an end date of 10 March still includes 10 March.
    const Case cases[] = {
        // The 31st clamps to the month's end and does not carry into the next month.
        {"31st", monthly(31, QDate(2026, 1, 1)), QDate(2026, 5, 31),
         "31.01.2026 28.02.2026 31.03.2026 30.04.2026 31.05.2026"},
        {"31st in a leap year", monthly(31, QDate(2028, 1, 31)), QDate(2028, 3, 31), "31.01.2028 29.02.2028 31.03.2028"},
        {"30th", monthly(30, QDate(2026, 1, 15)), QDate(2026, 3, 30), "30.01.2026 28.02.2026 30.03.2026"},
        // A start after the month's day begins with the next month.
        {"start after the day", monthly(5, QDate(2026, 1, 6)), QDate(2026, 3, 31), "05.02.2026 05.03.2026"},
        {"start on the day", monthly(5, QDate(2026, 1, 5)), QDate(2026, 2, 4), "05.01.2026"},
        {"29 February start", leapYearly, QDate(2028, 12, 31), "29.02.2024 28.02.2025 28.02.2026 28.02.2027 29.02.2028"},
        {"every ten days", everyTen, QDate(2026, 2, 24), "25.01.2026 04.02.2026 14.02.2026 24.02.2026"},
        {"count", counted, QDate(2027, 1, 1), "15.01.2026 15.02.2026 15.03.2026"},
        {"end date inclusive", ended, QDate(2027, 1, 1), "10.01.2026 10.02.2026 10.03.2026"},
        {"weekend moved to Monday", workdays, QDate(2026, 8, 3),
         "01.02.2026>02.02.2026 01.03.2026>02.03.2026 01.04.2026 01.05.2026 01.06.2026 01.07.2026 01.08.2026>03.08.2026"},
        // A clock set back lists fewer, never others: the identity of each stays its due day.
        {"up to before the start", dayOne, QDate(2025, 12, 31), ""},
        {"up to a day of the month", dayOne, QDate(2026, 3, 1), "01.01.2026 01.02.2026 01.03.2026"},
    };
    // The case name is added to the failure message so a failing row can be told apart.
    for (const Case &c : cases)
        EXPECT_EQ(dates(c.rule, c.upTo), QString::fromUtf8(c.expected)) << c.name;

    // A moved occurrence past the day asked for waits for its Monday.
    EXPECT_EQ(dates(workdays, QDate(2026, 2, 1)), QString());
    // The next occurrence after 15 July is 1 August 2026, a Saturday: its due day stays 1 August
    // while its date moves to Monday 3 August.
    const auto next = RecurrenceRule::nextAfter(workdays, QDate(2026, 7, 15));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->due, QDate(2026, 8, 1));
    EXPECT_EQ(next->date, QDate(2026, 8, 3));
    // With count 3 the last occurrence is 15 March, so nothing follows 15 March.
    EXPECT_FALSE(RecurrenceRule::nextAfter(counted, QDate(2026, 3, 15)));
}

TEST(RecurrenceRule, ARuleThatCanNeverFallDueIsRefusedWithTheReason)
{
    Rule noStart = monthly(1, QDate());
    Rule dayZero = monthly(0, QDate(2026, 1, 1));
    Rule day32 = monthly(32, QDate(2026, 1, 1));
    Rule intervalZero;
    intervalZero.kind = Kind::EveryDays;
    intervalZero.interval = 0;
    intervalZero.start = QDate(2026, 1, 1);
    Rule countZero = monthly(1, QDate(2026, 1, 1));
    countZero.count = 0;
    Rule endBefore = monthly(1, QDate(2026, 1, 1));
    endBefore.end = QDate(2025, 12, 31);
    Rule sameDay = monthly(1, QDate(2026, 1, 1));
    sameDay.end = QDate(2026, 1, 1);

    // Each rule breaks a single constraint, and the expected Problem names it; sameDay shows that
    // an end equal to the start is allowed.
    const std::pair<Rule, Problem> cases[] = {
        {noStart, Problem::NoStart},           {dayZero, Problem::DayOutOfRange},   {day32, Problem::DayOutOfRange},
        {intervalZero, Problem::IntervalBelowOne}, {countZero, Problem::CountBelowOne}, {endBefore, Problem::EndBeforeStart},
        {sameDay, Problem::None},
    };
    for (const auto &[rule, problem] : cases) {
        EXPECT_EQ(RecurrenceRule::check(rule), problem);
        // problemText is empty exactly when there is no problem, so every refused rule comes with
        // a reason to show.
        EXPECT_EQ(RecurrenceRule::problemText(problem).isEmpty(), problem == Problem::None);
        if (problem != Problem::None) {
            // A refused rule yields no occurrences at all, even over four years.
            EXPECT_TRUE(RecurrenceRule::occurrencesUpTo(rule, QDate(2030, 1, 1)).isEmpty());
        }
    }
    // A start and end on the same day give exactly that one day.
    EXPECT_EQ(dates(sameDay, QDate(2030, 1, 1)), QStringLiteral("01.01.2026"));
}
