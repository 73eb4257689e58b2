/*
 * Checks Money, an amount held as a qint64 count of ten-thousandths (raw 12345000 is 1234.5). The
 * tests cover parsing typed text, shortest printing, conversion to and from scaled integers and
 * doubles, exact arithmetic that throws MoneyOverflow instead of wrapping, and a round trip
 * through QVariant. Parsing and printing follow the process-wide FormatSettings, so the fixture
 * checks the defaults on entry and restores them after each test.
 */
#include "Formats.h"
#include "Money.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <cmath>
#include <limits>
#include <optional>

// Lets GoogleTest print a Money in failure messages as its raw count with the scale, for example
// 12345000e-4.
void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.raw() << "e-4";
}

namespace {

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

class MoneyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Formats::settings() == FormatSettings{}) << "an earlier test left its settings"; }
    void TearDown() override { Formats::setSettings(FormatSettings{}); }
};

// Beyond four places the amount rounds half away from zero: "1,234567890123456789" is 1.23456… and
// becomes raw 12346. Grouping separators may appear anywhere before the decimal separator, and
// outer spaces and one leading sign are allowed. A value above Max in raw units fails instead of
// wrapping.
TEST_F(MoneyTest, ParsesTypedText)
{
    const struct {
        const char *text;
        std::optional<qint64> raw;
    } cases[] = {
        {"1.234,5", 12345000},
        {"1234,5", 12345000},
        {"-1234,50", -12345000},
        {" 12 ", 120000},
        {"+7", 70000},
        {"0,005", 50},
        {",5", 5000},
        {"5,", 50000},
        {"1.2.3.4", 12340000},              // separators anywhere in the integer part
        {"-1.234,50 ", -12345000},          // the amount editors' display text
        {"0,00005", 1},                     // half away from zero
        {"-0,00005", -1},
        {"0,00004", 0},
        {"0,99995", 10000},
        {"1,234567890123456789", 12346},
        {"922.337.203.685.477,5807", Max},
        {"-922337203685477,5807", -Max},
        {"922337203685477,5808", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2.3", std::nullopt},            // no grouping after the decimal separator
        {"12a", std::nullopt},
        {"1 234", std::nullopt},
        {"--1", std::nullopt},
        {"1-", std::nullopt},
        {"1e5", std::nullopt},
        {"\u0661\u0662", std::nullopt},     // Arabic-Indic digits are not ours
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Money> parsed = Money::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.has_value(), c.raw.has_value());
        if (c.raw) {
            EXPECT_EQ(parsed->raw(), *c.raw);
        }
    }
}

// Printing drops grouping and trailing zeros, and each printed text must parse back to the same
// value.
TEST_F(MoneyTest, ToStringIsShortestAndRoundTrips)
{
    const struct {
        qint64 raw;
        const char *text;
    } cases[] = {
        {12345000, "1234,5"}, {-2500, "-0,25"}, {120000, "12"},   {0, "0"},
        {1, "0,0001"},        {-1, "-0,0001"},  {10, "0,001"},    {12345678, "1234,5678"},
        {Max, "922337203685477,5807"},          {-Max, "-922337203685477,5807"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const Money m = Money::fromRaw(c.raw);
        EXPECT_EQ(m.toString(), QString::fromLatin1(c.text));
        EXPECT_EQ(Money::parse(m.toString()), m);
    }
    // Min is only printed here. Its magnitude is one more than Max, so it has no positive Money.
    EXPECT_EQ(Money::fromRaw(Min).toString(), "-922337203685477,5808");
}

TEST_F(MoneyTest, FollowsTheProcessWideSeparators)
{
    FormatSettings english;
    english.decimalSeparator = u'.';
    english.thousandSeparator = u',';
    Formats::setSettings(english);
    // With '.' as the decimal separator the comma groups, and the default spelling no longer
    // parses.
    EXPECT_EQ(Money::parse("1,234.5"), Money::fromRaw(12345000));
    EXPECT_EQ(Money::parse("1.234,5"), std::nullopt);
    EXPECT_EQ(Money::fromRaw(-2500).toString(), "-0.25");
}

// Scales below four multiply by 10^(4-scale). Scales above four divide by 10^(scale-4), with
// halves rounded away from zero: 123455 at scale 5 is 12345.5, giving 12346, and Max at scale 18
// is 92233.72…, giving 92234. Only scales 0 to 18 are accepted.
TEST_F(MoneyTest, FromScaled)
{
    const struct {
        qint64 value;
        int scale;
        qint64 raw;
    } cases[] = {
        {12345, 2, 1234500},   {5, 0, 50000},         {-5, 0, -50000},    {12345, 4, 12345},
        {123455, 5, 12346},    {-123455, 5, -12346},  {123454, 5, 12345}, {-123454, 5, -12345},
        {1, 18, 0},            {50000000000000, 18, 1},                   {-50000000000000, 18, -1},
        {49999999999999, 18, 0},
        {Max, 18, 92234},      {Min, 18, -92234},     {Max / 10000, 0, Max / 10000 * 10000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "e-" << c.scale);
        EXPECT_EQ(Money::fromScaled(c.value, c.scale).raw(), c.raw);
    }
    // Max / 10000 + 1, multiplied by 10000, exceeds Max, so the conversion throws instead of
    // wrapping.
    EXPECT_THROW(Money::fromScaled(Max / 10000 + 1, 0), MoneyOverflow);
    EXPECT_THROW(Money::fromScaled(Min / 100 - 1, 2), MoneyOverflow);
    EXPECT_THROW(Money::fromScaled(1, -2), std::invalid_argument);
    EXPECT_THROW(Money::fromScaled(1, 19), std::invalid_argument);
}

// Scales below four divide raw by 10^(4-scale) with halves away from zero: 12350 / 100 is 123.5,
// giving 124. Scales above four multiply, so raw 1 at scale 18 is 10^14, and raw 100000 would be
// 10^19, which is beyond qint64.
TEST_F(MoneyTest, ToScaled)
{
    const struct {
        qint64 raw;
        int scale;
        qint64 value;
    } cases[] = {
        {12345000, 2, 123450}, {12345, 2, 123},       {12350, 2, 124},     {-12350, 2, -124},
        {-12349, 2, -123},     {5000, 0, 1},          {-5000, 0, -1},      {4999, 0, 0},
        {12345, 4, 12345},     {12345, 6, 1234500},   {1, 18, 100000000000000},
        {Max, 0, 922337203685478},                    {Min, 0, -922337203685478},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << "e-4 at scale " << c.scale);
        EXPECT_EQ(Money::fromRaw(c.raw).toScaled(c.scale), c.value);
    }
    EXPECT_THROW(Money::fromRaw(Max).toScaled(5), MoneyOverflow);
    EXPECT_THROW(Money::fromRaw(100000).toScaled(18), MoneyOverflow);
    EXPECT_THROW(Money::fromRaw(1).toScaled(-1), std::invalid_argument);
    // A NUMERIC(18,2) column's value survives the trip through Money unchanged.
    for (const qint64 value : {qint64(0), qint64(1), qint64(-99), Max / 100, Min / 100})
        EXPECT_EQ(Money::fromScaled(value, 2).toScaled(2), value);
}

// The double is first turned into the shortest decimal that reads back as it, then rounded to four
// places. 1.00375 is stored just below in binary, but its shortest text rounds up to raw 10038.
// 1e15 would be raw 10^19, so it throws, as do NaN and infinities.
TEST_F(MoneyTest, FromDoubleUsesTheShortestDecimal)
{
    double tenTenths = 0;
    for (int i = 0; i < 10; ++i)
        tenTenths += 0.1;   // 0.9999999999999999
    const struct {
        double value;
        qint64 raw;
    } cases[] = {
        {0.1 + 0.2, 3000},
        {tenTenths, 10000},
        {1.005, 10050},
        {1.00375, 10038},   // binary 1.0037499999…, typed 1.00375
        {-1.00375, -10038},
        {1.00005, 10001},
        {0.00005, 1},
        {0.00004999, 0},
        {2.5, 25000},
        {-0.0, 0},
        {1e-300, 0},
        {1234.5, 12345000},
        {922337203685477.5, 9223372036854775000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Money::fromDouble(c.value).raw(), c.raw);
    }
    for (const double bad : {1e15, -1e15, std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_THROW(Money::fromDouble(bad), MoneyOverflow) << bad;
    EXPECT_EQ(Money::fromRaw(12345000).toDouble(), 1234.5);
    EXPECT_EQ(Money::fromRaw(-1).toDouble(), -0.0001);
}

// Sums work on raw counts, so a thousand steps of 0,01 land exactly on 10, and 0,1 + 0,2 equals
// 0,3.
TEST_F(MoneyTest, SumsAreExact)
{
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += *Money::parse("0,01");
    EXPECT_EQ(sum, *Money::parse("10"));
    EXPECT_EQ(*Money::parse("0,1") + *Money::parse("0,2"), *Money::parse("0,3"));
    EXPECT_EQ(*Money::parse("1.000") - *Money::parse("0,0001"), *Money::parse("999,9999"));
    EXPECT_EQ(*Money::parse("12,5") * 3, *Money::parse("37,5"));
    EXPECT_EQ(-4 * *Money::parse("12,5"), *Money::parse("-50"));
    EXPECT_EQ(-Money::fromRaw(5), Money::fromRaw(-5));
}

// A throwing compound assignment leaves its left operand unchanged. Min cannot be negated. Max / 2
// * 2 is Max - 1 because Max is odd, so it fits.
TEST_F(MoneyTest, ArithmeticOverflowThrowsAndKeepsTheOperand)
{
    Money top = Money::fromRaw(Max);
    EXPECT_THROW(top += Money::fromRaw(1), MoneyOverflow);
    EXPECT_EQ(top, Money::fromRaw(Max));
    Money bottom = Money::fromRaw(Min);
    EXPECT_THROW(bottom -= Money::fromRaw(1), MoneyOverflow);
    EXPECT_EQ(bottom, Money::fromRaw(Min));
    EXPECT_THROW(-Money::fromRaw(Min), MoneyOverflow);
    EXPECT_THROW(Money::fromRaw(Max / 2 + 1) * 2, MoneyOverflow);
    EXPECT_THROW(Money::fromRaw(-1) * Min, MoneyOverflow);
    EXPECT_EQ(Money::fromRaw(Max / 2) * 2, Money::fromRaw(Max - 1));
}

TEST_F(MoneyTest, ComparesAndTravelsInAVariant)
{
    const Money small = *Money::parse("1,5");
    const Money large = *Money::parse("2");
    EXPECT_LT(small, large);
    EXPECT_GT(large, small);
    EXPECT_LT(*Money::parse("-3"), Money());
    EXPECT_TRUE(Money().isZero());
    EXPECT_TRUE(Money::fromRaw(-1).isNegative());
    EXPECT_FALSE(Money().isNegative());

    // A QVariant must hold a Money and give back the same value.
    const QVariant variant = QVariant::fromValue(small);
    ASSERT_TRUE(variant.canConvert<Money>());
    EXPECT_EQ(variant.value<Money>(), small);
}

} // namespace
