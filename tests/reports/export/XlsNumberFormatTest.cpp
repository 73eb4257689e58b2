// The program's number, date and time patterns as Excel format codes.

#include "XlsNumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *pattern;
    const char *code;
};

TEST(XlsNumberFormatTest, ProgramPatternsBecomeExcelCodesThatShowTheSame)
{
    const Case cases[] = {
        {",0.00 ;-,0.00 ", R"(#,##0.00" ";"-"#,##0.00" ")"},
        {",0.00", "#,##0.00"},
        {" ,0", R"(" "#,##0;" -"#,##0)"},
        {"#,##0.00", "#,##0.00"},
        {"Taksit Sayısı : ,0", R"("Taksit Sayısı : "#,##0;"Taksit Sayısı : -"#,##0)"},
        {"0", "0"},
        {"0.00", "0.00"},
        {"#", "#"},
        {"#.##", "#.##"},
        {"0.0#", "0.0#"},
        {".00", ".00"},
        {",0.", "#,##0"},                           // a point without decimals shows none
        {",00", "#,#00"},
        {"000,000", "000,000"},
        {"0000000,", "0,000,000"},
        {"0%", R"(0"%")"},                          // "%" is text here, never Excel's percent
        {"0.00 'TL'", R"(0.00" TL")"},
        {"\"a\"\"b\"0", R"("ab"0;"ab-"0)"},
        {"0\"x\"\"\"", R"(0"x")"},
        {"0 \"inç\"", R"(0" inç")"},
        {"'\"'0", R"(\"0;\""-"0)"},                 // a double quote as text
        {"0;(0)", R"x(0;"("0")")x"},
        {"0 TL", R"(0" TL")"},                      // text after the number only: Excel's own minus
        {"0;", "0"},                                // an empty negative section: the first, with a minus
        {"0;;\"sıfır\"", R"(0;"-"0;"sıfır")"},
        {"Yok;-0", R"("Yok";"-"0)"},
        {"0;-0;", "0;\"-\"0"},
        {"0;-0;0;ignored", R"(0;"-"0;0)"},
        {"Yok", R"("Yok")"},
        {"", ""},
        {";0", ""},                                 // an empty first section: General
    };
    for (const Case &c : cases)
        EXPECT_EQ(XlsNumberFormat::fromPattern(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.code)) << c.pattern;
}

// A currency's sum in a footer: the figure as the footer trims it, then the currency.
TEST(XlsNumberFormatTest, UnitsFollowTheFigureAsTheFooterShowsThem)
{
    const struct {
        const char *pattern;
        const char *unit;
        const char *code;
    } cases[] = {
        {",0.00", "TL", R"(#,##0.00" TL")"},
        {",0.00 ;-,0.00 ", "USD", R"(#,##0.00" USD";"-"#,##0.00" USD")"},
        {" ,0", "EURO", R"(#,##0" EURO")"},
        {",0.00", "(birimsiz)", R"x(#,##0.00" (birimsiz)")x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsNumberFormat::withUnit(QString::fromUtf8(c.pattern), QString::fromUtf8(c.unit)),
                  QString::fromUtf8(c.code))
            << c.pattern;
}

TEST(XlsNumberFormatTest, DateAndTimeFormatsBecomeExcelCodes)
{
    EXPECT_EQ(XlsNumberFormat::fromDateFormat(QStringLiteral("dd/mm/yyyy"), u'.'), QStringLiteral("dd\\.mm\\.yyyy"));
    EXPECT_EQ(XlsNumberFormat::fromDateFormat(QStringLiteral("d/m/yy"), u'/'), QStringLiteral("d\\/m\\/yy"));
    EXPECT_EQ(XlsNumberFormat::fromDateFormat(QStringLiteral("YYYY-MM-DD"), u'.'), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(XlsNumberFormat::fromDateFormat(QStringLiteral("ddd.mmmm.yyy"), u'.'), QStringLiteral("dd\\.mm\\.yyyy"));
    EXPECT_EQ(XlsNumberFormat::fromTimeFormat(QStringLiteral("HH:mm:ss"), u':'), QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(XlsNumberFormat::fromTimeFormat(QStringLiteral("h:nn"), u'.'), QStringLiteral("h\\.mm"));
}

} // namespace

namespace {

// What a code shows a number as, for the CSV writer: days and times by their letters
// (not inside quotes or after a backslash), numbers by their decimal places.
TEST(XlsNumberFormatTest, CodesSayWhetherTheyShowDaysTimesOrNumbers)
{
    using Kind = XlsNumberFormat::Shown::Kind;
    struct ShownCase
    {
        const char *code;
        Kind kind;
        int minDecimals;
        int maxDecimals;
        bool seconds;
    };
    const ShownCase cases[] = {
        {"", Kind::Number, 0, -1, false},
        {"General", Kind::Number, 0, -1, false},
        {"#,##0", Kind::Number, 0, 0, false},
        {"#,##0.00", Kind::Number, 2, 2, false},
        {"0.0##", Kind::Number, 1, 3, false},
        {R"(#,##0.00" ";"-"#,##0.00" ")", Kind::Number, 2, 2, false},
        {R"("Kayıt Sayısı : "#,##0)", Kind::Number, 0, 0, false},
        {R"(#,##0.00" TL")", Kind::Number, 2, 2, false},
        {R"("Evet";"Evet";"Hayır")", Kind::Number, 0, -1, false},
        {R"("day "0)", Kind::Number, 0, 0, false},
        {R"(dd\.mm\.yyyy)", Kind::Date, 0, -1, false},
        {"hh:mm", Kind::Time, 0, -1, false},
        {"hh:mm:ss", Kind::Time, 0, -1, true},
        {R"(dd\.mm\.yyyy hh:mm:ss)", Kind::DateTime, 0, -1, true},
    };
    for (const ShownCase &c : cases) {
        const XlsNumberFormat::Shown shown = XlsNumberFormat::shownAs(QString::fromUtf8(c.code));
        EXPECT_EQ(shown.kind, c.kind) << c.code;
        EXPECT_EQ(shown.minDecimals, c.minDecimals) << c.code;
        EXPECT_EQ(shown.maxDecimals, c.maxDecimals) << c.code;
        EXPECT_EQ(shown.seconds, c.seconds) << c.code;
    }
}

} // namespace
