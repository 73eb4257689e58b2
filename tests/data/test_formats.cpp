/*
 * Checks the Formats helpers: number patterns with sections, placeholders, grouping and quoted
 * literals for qint64, double and Money values, and the text and parsing of dates and times. Every
 * formatter reads the process-wide FormatSettings. The fixture therefore asserts the defaults on
 * entry and restores them on exit, and tests change separators or formats only through
 * setSettings. Under the defaults the expected text uses ',' for decimals, '.' for grouping, '.'
 * between date parts and ':' between time parts.
 */
#include "Formats.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>
#include <variant>

namespace {

// qint64 extremes, used both as plain integers and as raw Money values so that grouping and signs
// are checked across the full range.
constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

// Settings are global to the process, so a test that left them changed would alter every later
// expectation. SetUp fails fast when that happened, and TearDown puts the defaults back even after
// a failed test.
class FormatsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Formats::settings() == FormatSettings{}) << "an earlier test left its settings"; }
    void TearDown() override { Formats::setSettings(FormatSettings{}); }
};

// Parses under the settings in force when called and dereferences the result, so the text must be
// valid there. A test that switches separators calls it after setSettings, as with "-1234.5"
// below.
Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

struct PatternCase {
    const char *pattern;
    std::variant<qint64, double, Money> value;
    const char *expected;
};

// std::visit picks the formatNumber overload for the qint64, double or Money the case holds. A
// failure shows the pattern, the variant index (0, 1 or 2 in that order) and the value formatted
// with an empty pattern, so the input is readable whatever its type.
void expectPatterns(std::initializer_list<PatternCase> cases)
{
    for (const PatternCase &c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        const QString shown = std::visit([&](auto v) { return Formats::formatNumber(pattern, v); }, c.value);
        EXPECT_EQ(shown, QString::fromUtf8(c.expected))
            << "pattern \"" << c.pattern << "\", value #" << c.value.index() << " "
            << std::visit([](auto v) { return Formats::formatNumber(QString(), v).toStdString(); }, c.value);
    }
}

// A leading ',' turns on grouping, other text such as a space stays literal, and ';' starts the
// negative section. Halves round away from zero: 2.5 under "0" gives 3, and -2.5 gives -3.
TEST_F(FormatsTest, PatternsOfTheWindows)
{
    expectPatterns({
        {",0.00 ;-,0.00 ", 1234.5, "1.234,50 "},
        {",0.00 ;-,0.00 ", -1234.5, "-1.234,50 "},
        {",0.00 ;-,0.00 ", qint64(0), "0,00 "},
        {",0.00 ;-,0.00 ", money("-0,005"), "-0,01 "},
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", qint64(1000000), "1.000.000,00"},
        {",0.00", 1.005, "1,01"},                 // exact decimal: a binary formatter says 1,00
        {",0.00", money("1,2345"), "1,23"},       // rounded for display only
        {",0.00", money("1,235"), "1,24"},
        {",0.00", money("-1,235"), "-1,24"},
        {",0.00", money("999,995"), "1.000,00"},  // the carry reaches a new group
        {" ,0", qint64(12), " 12"},
        {" ,0", qint64(1234567), " 1.234.567"},
        {" ,0", qint64(0), " 0"},
        {"Taksit Sayısı : ,0", qint64(12), "Taksit Sayısı : 12"},
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", qint64(0), "0,00"},
        {"0", qint64(2026), "2026"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
    });
}

// The section is chosen after rounding. Under ",0.00", -0.004 rounds to 0,00 and prints without a
// minus. Under the three-section pattern, 0.001 rounds to zero and takes the third section. Only
// the first three sections count.
TEST_F(FormatsTest, PatternSignsAndZero)
{
    expectPatterns({
        {",0.00", -1234.5, "-1.234,50"},          // one section: a minus of its own
        {" ,0", qint64(-12), " -12"},             // ... in front of the digits, after the text
        {",0.00", -0.004, "0,00"},                // rounds to zero: no "-0,00"
        {",0.00 ;-,0.00 ", -0.004, "0,00 "},
        {"0", -0.4, "0"},
        {"0.00;(0.00)", -1.5, "(1,50)"},          // the negative section writes its own sign
        {"0.00;", -1.5, "-1,50"},                 // a blank section falls back to the first
        {"0.00;(0.00);'sıfır'", qint64(0), "sıfır"},
        {"0.00;(0.00);'sıfır'", 0.001, "sıfır"},
        {"0.00;(0.00);'sıfır'", -0.001, "sıfır"},
        {"0.00;;Z", -1.5, "-1,50"},
        {"0.00;;Z", qint64(0), "Z"},
        {"0.00;-0.00;Z;ignored", qint64(0), "Z"},
    });
}

// '0' always prints a digit and '#' prints only a significant one, so 0 under "#" is empty. Digits
// fill placeholders from the right. An empty pattern prints the shortest decimal that reads back
// as the same double, and NaN and infinities print in capitals.
TEST_F(FormatsTest, PatternPlaceholdersAndLiterals)
{
    expectPatterns({
        {"#", qint64(0), ""},
        {"#", qint64(7), "7"},
        {"#.##", 0.5, ",5"},
        {"0.##", qint64(1), "1"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 1.999, "2"},
        {"0.0#", qint64(1), "1,0"},
        {"0.0#", 1.25, "1,25"},
        {"00000", qint64(42), "00042"},
        {"#0#", qint64(5), "05"},
        {"00-00", qint64(1234), "12-34"},
        {"00-00", qint64(123456), "1234-56"},     // extra digits go to the first placeholder
        {"0.00.0", 1.5, "1,500"},                 // only the first "." is the decimal point
        {"'#'0", qint64(5), "#5"},
        {"0\" adet\"", qint64(5), "5 adet"},
        {"0' ;x'", qint64(5), "5 ;x"},            // a quoted ";" does not start a section
        {"adet", qint64(5), "adet"},
        {"", 1234.5, "1234,5"},
        {"", money("-0,25"), "-0,25"},
        {"", 0.1 + 0.2, "0,30000000000000004"},
        {"0", std::nan(""), "NAN"},
        {"0", -HUGE_VAL, "-INF"},
    });
}

// Money::fromRaw(Max) is 922337203685477.5807, and at two places .5807 rounds to .58. The double
// 99999999999999.995 rounds up into a new digit and a new group.
TEST_F(FormatsTest, PatternLargeValues)
{
    expectPatterns({
        {",0.00", Money::fromRaw(Max), "922.337.203.685.477,58"},
        {",0.00", Money::fromRaw(Min), "-922.337.203.685.477,58"},
        {",0.0000", Money::fromRaw(Min), "-922.337.203.685.477,5808"},
        {",0", Max, "9.223.372.036.854.775.807"},
        {",0", Min, "-9.223.372.036.854.775.808"},
        {"0", Min, "-9223372036854775808"},
        {",0", 1e20, "100.000.000.000.000.000.000"},
        {",0.00", 99999999999999.995, "100.000.000.000.000,00"},
    });
}

// The separators come from the settings, not from the pattern, so the same ",0.00" prints
// "1,234.50" here.
TEST_F(FormatsTest, NumbersFollowTheProcessWideSeparators)
{
    FormatSettings english;
    english.decimalSeparator = u'.';
    english.thousandSeparator = u',';
    Formats::setSettings(english);
    expectPatterns({
        {",0.00", 1234.5, "1,234.50"},
        {",0.00 ;-,0.00 ", money("-1234.5"), "-1,234.50 "},
    });
}

// The year is padded to four digits. A null date and an impossible one such as 31 February both
// give empty text.
TEST_F(FormatsTest, DateToText)
{
    EXPECT_EQ(Formats::dateToText(QDate(2023, 3, 5)), "05.03.2023");
    EXPECT_EQ(Formats::dateToText(QDate(2024, 2, 29)), "29.02.2024");
    EXPECT_EQ(Formats::dateToText(QDate(1999, 12, 31)), "31.12.1999");
    EXPECT_EQ(Formats::dateToText(QDate(5, 1, 1)), "01.01.0005");
    EXPECT_EQ(Formats::dateToText(QDate()), "");
    EXPECT_EQ(Formats::dateToText(QDate(2023, 2, 31)), "");
}

// All three values are taken while the default QLocale is Arabic (Egypt) and compared after it is
// restored. Each must equal its text under the default settings.
TEST_F(FormatsTest, DateTextIgnoresTheMachineLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString date = Formats::dateToText(QDate(2023, 3, 5));
    const QString time = Formats::timeToText(QTime(14, 5, 9));
    const QString amount = Formats::formatNumber(QStringLiteral(",0.00"), money("1234,5"));
    QLocale::setDefault(saved);
    EXPECT_EQ(date, "05.03.2023");
    EXPECT_EQ(time, "14:05:09");
    EXPECT_EQ(amount, "1.234,50");
}

// Day and month take one or two digits and the year two or four. Outer whitespace is ignored, but
// inner whitespace is not. Two-digit years 00 to 49 map to 2000 to 2049, and 50 to 99 map to 1950
// to 1999. 1900 is no leap year, so 29.02.1900 fails.
TEST_F(FormatsTest, TextToDate)
{
    const struct {
        const char *text;
        std::optional<QDate> date;
    } cases[] = {
        {"05.03.2023", QDate(2023, 3, 5)},
        {"5.3.2023", QDate(2023, 3, 5)},
        {"  05.03.2023 ", QDate(2023, 3, 5)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2000", QDate(2000, 2, 29)},
        {"05.03.23", QDate(2023, 3, 5)},
        {"05.03.00", QDate(2000, 3, 5)},
        {"05.03.49", QDate(2049, 3, 5)},
        {"05.03.50", QDate(1950, 3, 5)},
        {"05.03.99", QDate(1999, 3, 5)},
        {"29.02.2023", std::nullopt},
        {"29.02.1900", std::nullopt},
        {"31.02.2023", std::nullopt},
        {"31.04.2023", std::nullopt},
        {"32.01.2023", std::nullopt},
        {"12.13.2023", std::nullopt},
        {"0.3.2023", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"05.03", std::nullopt},
        {"05.03.2023.1", std::nullopt},
        {"05.03.202", std::nullopt},
        {"05.03.20233", std::nullopt},
        {"005.03.2023", std::nullopt},
        {"05/03/2023", std::nullopt},
        {"05..2023", std::nullopt},
        {"a5.03.2023", std::nullopt},
        {"-5.03.2023", std::nullopt},
        {"05. 03.2023", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Formats::textToDate(QString::fromLatin1(c.text)), c.date);
    }
}

// The range covers the turn of the century and 29 February 2000. ASSERT stops at the first failing
// day instead of reporting every later one.
TEST_F(FormatsTest, DatesRoundTripThroughText)
{
    for (QDate d(1999, 12, 1); d <= QDate(2001, 3, 31); d = d.addDays(1))
        ASSERT_EQ(Formats::textToDate(Formats::dateToText(d)), d) << Formats::dateToText(d).toStdString();
}

// In shortDateFormat, '/' stands for dateSeparator, so "yyyy/mm/dd" with '-' gives 2023-03-05, and
// parsing then accepts only that order and separator. The second settings keep the default
// separator, so "d/M/yy" prints dots with an unpadded day and month.
TEST_F(FormatsTest, DateFollowsTheShortDateFormat)
{
    FormatSettings iso;
    iso.shortDateFormat = QStringLiteral("yyyy/mm/dd");
    iso.dateSeparator = u'-';
    Formats::setSettings(iso);
    EXPECT_EQ(Formats::dateToText(QDate(2023, 3, 5)), "2023-03-05");
    EXPECT_EQ(Formats::textToDate(QStringLiteral("2023-3-5")), QDate(2023, 3, 5));
    EXPECT_EQ(Formats::textToDate(QStringLiteral("05.03.2023")), std::nullopt);

    FormatSettings shortForm;
    shortForm.shortDateFormat = QStringLiteral("d/M/yy");
    Formats::setSettings(shortForm);
    EXPECT_EQ(Formats::dateToText(QDate(2023, 3, 5)), "5.3.23");
    EXPECT_EQ(Formats::dateToText(QDate(2009, 11, 25)), "25.11.09");
}

// Milliseconds are dropped and a null time gives empty text. In longTimeFormat, ':' stands for
// timeSeparator, and "h:n:s" prints hour, minute and second without padding.
TEST_F(FormatsTest, TimeToText)
{
    EXPECT_EQ(Formats::timeToText(QTime(14, 5, 9)), "14:05:09");
    EXPECT_EQ(Formats::timeToText(QTime(0, 0)), "00:00:00");
    EXPECT_EQ(Formats::timeToText(QTime(23, 59, 59, 999)), "23:59:59");
    EXPECT_EQ(Formats::timeToText(QTime()), "");

    FormatSettings underscore;
    underscore.timeSeparator = u'_';   // how the company window names a new ledger file
    Formats::setSettings(underscore);
    EXPECT_EQ(Formats::timeToText(QTime(14, 5, 9)), "14_05_09");

    FormatSettings shortForm;
    shortForm.longTimeFormat = QStringLiteral("h:n:s");
    Formats::setSettings(shortForm);
    EXPECT_EQ(Formats::timeToText(QTime(9, 5, 7)), "9:5:7");
}

// Only exactly 00:00:00.000 is left out. One millisecond later the time is shown, and because
// milliseconds are not printed it reads 00:00:00.
TEST_F(FormatsTest, DateTimeLeavesOutExactMidnight)
{
    const QDate day(2023, 3, 5);
    EXPECT_EQ(Formats::dateTimeToText(QDateTime(day, QTime(14, 5, 9))), "05.03.2023 14:05:09");
    EXPECT_EQ(Formats::dateTimeToText(QDateTime(day, QTime(0, 0))), "05.03.2023");
    EXPECT_EQ(Formats::dateTimeToText(QDateTime(day, QTime(0, 0, 0, 1))), "05.03.2023 00:00:00");
    EXPECT_EQ(Formats::dateTimeToText(QDateTime()), "");
}

} // namespace
