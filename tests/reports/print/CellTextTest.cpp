// Cells as the printed page shows them: numbers in the grids' formats with the program's
// separators, dates in its date format, the yes/no of a check box.

#include "CellText.h"
#include "XlsWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NumberCase
{
    const char *code;
    double value;
    const char *shown;
};

const NumberCase numberCases[] = {
    {"#,##0.00", 1234.5, "1.234,50"},
    {"#,##0.00", -1234.5, "-1.234,50"},
    {"#,##0.00", 1234567.891, "1.234.567,89"},
    {"#,##0.00", 0, "0,00"},
    {"#,##0.00", -0.001, "0,00"},          // nothing left to be negative
    {"#,##0.00", 0.5, "0,50"},
    {"\" \"#,##0;\" -\"#,##0", 12, " 12"},   // the grid's count pattern " ,0"
    {"\" \"#,##0;\" -\"#,##0", -1200, " -1.200"},
    {"#,##0.00\" TL\"", 1234, "1.234,00 TL"},
    {"#,##0.00\\ \"USD\"", 5.5, "5,50 USD"},
    {"\"Evet\";\"Evet\";\"Hayır\"", 1, "Evet"},
    {"\"Evet\";\"Evet\";\"Hayır\"", 0, "Hayır"},
    {"#,##0.##", 3, "3"},
    {"#,##0.##", 3.25, "3,25"},
    {"0", 1234567, "1234567"},
    {"", 2.5, "2,5"},
    {"", -1234567, "-1234567"},
    {"General", 0.125, "0,125"},
};

// NaN is the one case outside the table: under any code it gives an empty string rather than a
// figure.
TEST(CellTextTest, NumbersShowInTheirFormats)
{
    // The failure message names the format code and the value, so a broken case can be found among
    // the eighteen.
    for (const NumberCase &c : numberCases)
        EXPECT_EQ(CellText::number(c.value, QString::fromUtf8(c.code)), QString::fromUtf8(c.shown))
            << c.code << " " << c.value;
    EXPECT_EQ(CellText::number(std::nan(""), QStringLiteral("#,##0.00")), QString());
}

TEST(CellTextTest, CellsShowAsTheGridShowsThem)
{
    XlsCell cell;
    // The cell keeps only a serial number; the date comes from the format given to shown(), whose
    // backslash-escaped dots print as plain dots.
    cell.setNumber(*XlsWriter::dateSerial(QDate(2026, 12, 1)), 0);
    EXPECT_EQ(CellText::shown(cell, {.numberFormat = QStringLiteral("dd\\.mm\\.yyyy")}), QStringLiteral("01.12.2026"));
    cell.setNumber(*XlsWriter::dateTimeSerial(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9))), 0);
    EXPECT_EQ(CellText::shown(cell, {.numberFormat = QStringLiteral("dd\\.mm\\.yyyy hh:mm:ss")}),
              QStringLiteral("05.03.2026 14:05:09"));
    // timeSerial returns a plain number, while the date serials above come back as optionals and
    // are dereferenced.
    cell.setNumber(XlsWriter::timeSerial(QTime(8, 30)), 0);
    EXPECT_EQ(CellText::shown(cell, {.numberFormat = QStringLiteral("hh:mm:ss")}), QStringLiteral("08:30:00"));
    // Text goes through untouched even when a number format is given.
    cell.setText(QStringLiteral("Kırtasiye ğüşıöç"), 0);
    EXPECT_EQ(CellText::shown(cell, {.numberFormat = QStringLiteral("#,##0.00")}), QStringLiteral("Kırtasiye ğüşıöç"));
    // A blank cell with no format at all gives an empty string.
    cell.setBlank(0);
    EXPECT_EQ(CellText::shown(cell, {}), QString());
}

} // namespace
