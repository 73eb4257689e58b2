// The schedule of an instalment plan: how the total is split to the cent and on which
// days the instalments fall, as plain data.

#include "AmountLimit.h"
#include "InstalmentSchedule.h"

#include <gtest/gtest.h>

#include <QDate>

using InstalmentSchedule::Input;
using InstalmentSchedule::Instalment;
using InstalmentSchedule::Stop;

namespace {

Money cents(qint64 value)
{
    return Money::fromScaled(value, 2);
}

struct ScheduleCase
{
    const char *name;
    Input input;
    Stop stop;
    // Due dates and amounts in cents, first to last; empty when the step stops.
    QList<std::pair<QDate, qint64>> rows;
};

void PrintTo(const ScheduleCase &c, std::ostream *os)
{
    *os << c.name;
}

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

const ScheduleCase Cases[] = {
    {"HundredInThree", {cents(10000), 3, d(2026, 3, 10), 0, 30}, Stop::None,
     {{d(2026, 3, 10), 3333}, {d(2026, 4, 9), 3333}, {d(2026, 5, 9), 3334}}},
    {"HundredInSixLastIsSmaller", {cents(10000), 6, d(2026, 1, 1), 1, 0}, Stop::None,
     {{d(2026, 1, 1), 1667}, {d(2026, 2, 1), 1667}, {d(2026, 3, 1), 1667}, {d(2026, 4, 1), 1667},
      {d(2026, 5, 1), 1667}, {d(2026, 6, 1), 1665}}},
    {"HalfCentGoesToEven", {cents(25), 2, d(2026, 1, 1), 0, 30}, Stop::None,
     {{d(2026, 1, 1), 12}, {d(2026, 1, 31), 13}}},
    {"OneInstalmentIsTheWholeAmountOnTheFirstDueDate", {cents(123456), 1, d(2026, 7, 19), 5, 30}, Stop::None,
     {{d(2026, 7, 19), 123456}}},
    {"NegativeAmountSplitsTheSameWay", {cents(-10000), 3, d(2026, 3, 10), 0, 30}, Stop::None,
     {{d(2026, 3, 10), -3333}, {d(2026, 4, 9), -3333}, {d(2026, 5, 9), -3334}}},
    {"Day31ClampsToEachMonthWithoutCarrying", {cents(60000), 6, d(2023, 1, 15), 31, 30}, Stop::None,
     {{d(2023, 1, 15), 10000}, {d(2023, 2, 28), 10000}, {d(2023, 3, 31), 10000}, {d(2023, 4, 30), 10000},
      {d(2023, 5, 31), 10000}, {d(2023, 6, 30), 10000}}},
    {"DecemberToJanuaryOfTheNextYear", {cents(50000), 3, d(2025, 12, 10), 5, 30}, Stop::None,
     {{d(2025, 12, 10), 16667}, {d(2026, 1, 5), 16667}, {d(2026, 2, 5), 16666}}},
    // A day no month has is refused rather than taken as each month's last day.
    {"Day32IsRefused", {cents(40000), 4, d(2024, 1, 15), 32, 30}, Stop::DayOfMonthAbove31, {}},
    {"Day40IsRefused", {cents(40000), 4, d(2024, 1, 15), 40, 30}, Stop::DayOfMonthAbove31, {}},
    {"Interval30From31JanuaryDriftsAgainstTheMonths", {cents(40000), 4, d(2023, 1, 31), 0, 30}, Stop::None,
     {{d(2023, 1, 31), 10000}, {d(2023, 3, 2), 10000}, {d(2023, 4, 1), 10000}, {d(2023, 5, 1), 10000}}},
    // Under the interval rule an interval below a day is refused rather than putting every
    // instalment on one day or walking back in time; the other rules do not ask for it.
    {"IntervalZeroIsRefused", {cents(30000), 3, d(2026, 5, 20), 0, 0}, Stop::IntervalBelowOne, {}},
    {"NegativeIntervalIsRefused", {cents(30000), 3, d(2026, 5, 20), 0, -10}, Stop::IntervalBelowOne, {}},
    {"IntervalOfOneDay", {cents(30000), 3, d(2026, 5, 31), 0, 1}, Stop::None,
     {{d(2026, 5, 31), 10000}, {d(2026, 6, 1), 10000}, {d(2026, 6, 2), 10000}}},
    {"TheDayRuleNeedsNoInterval", {cents(30000), 3, d(2026, 5, 20), 5, 0}, Stop::None,
     {{d(2026, 5, 20), 10000}, {d(2026, 6, 5), 10000}, {d(2026, 7, 5), 10000}}},
    {"NegativeDayKeepsTheFirstDueDate", {cents(30000), 3, d(2026, 5, 20), -1, 30}, Stop::None,
     {{d(2026, 5, 20), 10000}, {d(2026, 5, 20), 10000}, {d(2026, 5, 20), 10000}}},
    {"NegativeDayNeedsNoInterval", {cents(30000), 2, d(2026, 5, 20), -5, 0}, Stop::None,
     {{d(2026, 5, 20), 15000}, {d(2026, 5, 20), 15000}}},
    // Every instalment, the last one too, is at least a cent in the direction of the total.
    {"ACentOver360IsRefused", {cents(1), 360, d(2026, 1, 1), 0, 30}, Stop::InstalmentBelowCent, {}},
    {"HalfACentIsRefused", {cents(1), 2, d(2026, 1, 1), 0, 30}, Stop::InstalmentBelowCent, {}},
    {"ANegativeHalfCentIsRefused", {cents(-1), 2, d(2026, 1, 1), 0, 30}, Stop::InstalmentBelowCent, {}},
    {"ALastInstalmentBelowACentIsRefused", {cents(2), 3, d(2026, 1, 1), 0, 30}, Stop::InstalmentBelowCent, {}},
    // 0,16 in ten: nine of 0,02 would leave the last one at -0,02.
    {"ALastInstalmentAgainstTheTotalIsRefused", {cents(16), 10, d(2026, 1, 1), 0, 30},
     Stop::InstalmentBelowCent, {}},
    {"ACentEachIsTheSmallestPlan", {cents(3), 3, d(2026, 1, 1), 0, 30}, Stop::None,
     {{d(2026, 1, 1), 1}, {d(2026, 1, 31), 1}, {d(2026, 3, 2), 1}}},
    {"ANegativeCentEach", {cents(-2), 2, d(2026, 1, 1), 0, 30}, Stop::None,
     {{d(2026, 1, 1), -1}, {d(2026, 1, 31), -1}}},
    // The whole amount is bounded as a record's amount is.
    {"TheLargestAmount", {AmountLimit::largest, 1, d(2026, 1, 1), 0, 30}, Stop::None,
     {{d(2026, 1, 1), AmountLimit::largest.raw() / 100}}},
    {"ACentMoreThanTheLargestAmountIsRefused", {AmountLimit::largest + cents(1), 1, d(2026, 1, 1), 0, 30},
     Stop::AmountTooLarge, {}},
    {"ANegativeAmountBeyondTheLargestIsRefused", {-(AmountLimit::largest + cents(1)), 3, d(2026, 1, 1), 0, 30},
     Stop::AmountTooLarge, {}},
    {"TheLargestMoneyIsRefused", {Money::fromRaw(std::numeric_limits<qint64>::max()), 2, d(2026, 1, 1), 0, 30},
     Stop::AmountTooLarge, {}},
    {"CountZeroStops", {cents(10000), 0, d(2026, 1, 1), 0, 30}, Stop::CountBelowOne, {}},
    {"NegativeCountStops", {cents(10000), -2, d(2026, 1, 1), 0, 30}, Stop::CountBelowOne, {}},
    {"CountIsCheckedBeforeTheAmount", {cents(0), 0, d(2026, 1, 1), 0, 30}, Stop::CountBelowOne, {}},
    {"ZeroAmountStops", {cents(0), 3, d(2026, 1, 1), 0, 30}, Stop::ZeroAmount, {}},
    {"NoFirstDueDateStops", {cents(10000), 3, QDate(), 0, 30}, Stop::NoFirstDueDate, {}},
    {"MoreThanMaxCountStops", {cents(10000), InstalmentSchedule::MaxCount + 1, d(2026, 1, 1), 0, 1},
     Stop::TooManyInstalments, {}},
    {"DayOfMonthPastYear9999Stops", {cents(10000), 3, d(9999, 11, 15), 5, 30}, Stop::DateOutOfRange, {}},
    {"HugeIntervalStops", {cents(10000), 2, d(2026, 1, 1), 0, std::numeric_limits<qint64>::max()},
     Stop::DateOutOfRange, {}},
    {"LastDueDateOnTheLastLedgerDay", {cents(200), 2, d(9999, 11, 30), 31, 0}, Stop::None,
     {{d(9999, 11, 30), 100}, {d(9999, 12, 31), 100}}},
};

class ScheduleTable : public ::testing::TestWithParam<ScheduleCase>
{
};

} // namespace

TEST_P(ScheduleTable, DueDatesAndAmounts)
{
    const ScheduleCase &c = GetParam();
    const InstalmentSchedule::Result result = InstalmentSchedule::compute(c.input);
    EXPECT_EQ(result.stop, c.stop);
    QList<Instalment> expected;
    for (const auto &[due, amount] : c.rows)
        expected.append({due, cents(amount)});
    ASSERT_EQ(result.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.rows[i].due, expected[i].due) << "row " << i + 1;
        EXPECT_EQ(result.rows[i].amount, expected[i].amount) << "row " << i + 1 << ": "
                                                              << result.rows[i].amount.toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, ScheduleTable, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Whatever the total and the count, the instalments add up to the total exactly, and only
// the last one differs from the others, by at most half a cent per instalment; a plan
// with an instalment below a cent (in the direction of the total) is refused, and only
// such a plan.
TEST(InstalmentScheduleSums, RowsAddUpToTheTotalAndOnlyTheLastDiffers)
{
    const qint64 totals[] = {1, 99, 10000, 33333, 100001, -77777, 123456789, 99999999999, -99999999999};
    const qint64 counts[] = {1, 2, 3, 7, 12, 36, 360, 9999};
    int refused = 0;
    for (qint64 total : totals) {
        for (qint64 count : counts) {
            const auto result = InstalmentSchedule::compute({cents(total), count, QDate(2026, 1, 31), 31, 30});
            const Money each = InstalmentSchedule::instalmentAmount(cents(total), count);
            const Money last = cents(total) - each * (count - 1);
            const Money cent = total < 0 ? cents(-1) : cents(1);
            const auto belowCent = [&](Money m) { return total < 0 ? m > cent : m < cent; };
            if (belowCent(each) || belowCent(last)) {
                EXPECT_EQ(result.stop, Stop::InstalmentBelowCent) << total << " in " << count;
                EXPECT_TRUE(result.rows.isEmpty());
                ++refused;
                continue;
            }
            ASSERT_EQ(result.stop, Stop::None) << total << " in " << count;
            ASSERT_EQ(result.rows.size(), count);
            Money sum;
            for (const Instalment &row : result.rows) {
                sum += row.amount;
                EXPECT_EQ(row.amount.raw() % 100, 0) << "whole cents";
                EXPECT_FALSE(belowCent(row.amount)) << total << " in " << count;
            }
            EXPECT_EQ(sum, cents(total)) << total << " in " << count;
            const Money first = result.rows.first().amount;
            for (qsizetype i = 0; i + 1 < result.rows.size(); ++i)
                EXPECT_EQ(result.rows[i].amount, first);
            const qint64 gap = (result.rows.last().amount - first).raw();
            EXPECT_LE(std::abs(gap), count * 50) << total << " in " << count;
        }
    }
    // 0,01 into any count above one; 0,99 into 36 and more; 100,00 and 333,33 into 360,
    // whose last instalment would be negative; -777,77 into 9.999, whose last would be positive.
    EXPECT_EQ(refused, 13);
}
