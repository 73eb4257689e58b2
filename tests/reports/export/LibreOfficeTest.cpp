// Files read by LibreOffice, a second independent reader, which also shows the cells in
// their formats: what it shows in a Turkish locale must be what the program's grids show.
// Skipped where soffice is not installed.

#include "ExportFixture.h"
#include "Formats.h"
#include "GridExport.h"
#include "TestTable.h"
#include "XlsNumberFormat.h"
#include "XlsReadBack.h"
#include "XlsWriter.h"

namespace {

// Each test here skips before the expense list fixture sets anything up when LibreOffice cannot be
// found.
class LibreOfficeTest : public ExpenseListFixture
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so the base SetUp below never runs for a skipped test.
        if (!hasLibreOffice())
            GTEST_SKIP() << "soffice is not installed";
        ExpenseListFixture::SetUp();
    }
};

TEST_F(LibreOfficeTest, NumbersDatesAndTextsShowAsTheProgramShowsThem)
{
    // Each pattern becomes one column of the sheet. The list mixes the program's own patterns,
    // such as a leading comma for thousands or a caption before the number, with plain Excel
    // patterns and one three-section pattern that has a text for zero.
    const QStringList patterns = {
        QStringLiteral(",0.00 ;-,0.00 "), QStringLiteral(",0.00"), QStringLiteral(" ,0"), QStringLiteral("#,##0.00"),
        QStringLiteral("Taksit Sayısı : ,0"), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0.000;(0.000);\"sıfır\""),
    };
    // Each value becomes one row: an empty Money, whole, negative and four-decimal amounts, so
    // signs, rounding and zero all meet every pattern.
    const QList<Money> values = {
        Money(), Money::fromScaled(12, 0), Money::fromScaled(123450, 2), Money::fromScaled(-123450, 2),
        Money::fromScaled(100000000, 2), Money::fromScaled(125, 3), Money::fromScaled(-9876543211, 4),
    };
    TestTable table;
    // Holds the look index of each pattern in pattern order, so cell c of a row is formatted by
    // patterns[c].
    QList<int> formats;
    for (const QString &pattern : patterns) {
        table.widths << 150;
        formats << table.look({.numberFormat = XlsNumberFormat::fromPattern(pattern)});
    }
    for (const Money &v : values) {
        TestTable::Row row;
        for (const int format : formats)
            row.push_back(numberCell(v.toDouble(), format));
        table.body.append(row);
    }
    // The date look is built from the program's short date format and separator, so LibreOffice's
    // text can be compared with Formats::dateToText.
    const int date = table.look({.numberFormat = XlsNumberFormat::fromDateFormat(Formats::settings().shortDateFormat,
                                                                                Formats::settings().dateSeparator)});
    // A leap day, so the serial number must count 29 February 2024.
    const QDate day(2024, 2, 29);
    table.body.append({numberCell(*XlsWriter::dateSerial(day), date), textCell(QStringLiteral("ğüşıöçĞÜŞİÖÇ"))});
    const QString file = path(QStringLiteral("desenler.xls"));
    ASSERT_TRUE(XlsWriter::write(file, table));

    const QList<QList<QStringList>> sheets = libreOfficeSheets(file);
    ASSERT_EQ(sheets.size(), 1);
    const QList<QStringList> &rows = sheets.first();
    // One row per value, plus the closing row with the date and the Turkish letters.
    ASSERT_EQ(rows.size(), values.size() + 1);
    for (int r = 0; r < values.size(); ++r)
        for (int c = 0; c < patterns.size(); ++c)
            EXPECT_EQ(rows.at(r).value(c), Formats::formatNumber(patterns.at(c), values.at(r)))
                << patterns.at(c).toStdString() << " of " << values.at(r).toString().toStdString();
    EXPECT_EQ(rows.last().value(0), Formats::dateToText(day));
    EXPECT_EQ(rows.last().value(1), QStringLiteral("ğüşıöçĞÜŞİÖÇ"));
}

// The expense list as LibreOffice shows it, cell for cell the grid's texts; the check box
// column reads "Evet" or "Hayır", and the footer's sum of each currency its own row.
TEST_F(LibreOfficeTest, TheExpenseListShowsAsInTheGrid)
{
    const QString file = path(QStringLiteral("liste.xls"));
    ASSERT_TRUE(GridExport::writeXls(*grid, file));
    const QList<QList<QStringList>> sheets = libreOfficeSheets(file);
    ASSERT_EQ(sheets.size(), 1);
    const QList<QStringList> &rows = sheets.first();
    // The captions, the 17 expenses, and a footer row for each of the three currencies.
    ASSERT_EQ(rows.size(), 1 + 17 + 3);
    EXPECT_EQ(rows.first().value(5), QStringLiteral("Harcama Türü"));
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList expected = shownRow(*grid, r);
        // The check box column is expected as the words of its number format, read from the model
        // through the view row's source row.
        expected.last() = grid->model().isChecked(grid->sourceRow(r), 9) ? QStringLiteral("Evet") : QStringLiteral("Hayır");
        EXPECT_EQ(rows.at(r + 1), expected) << "row " << r;
    }
    EXPECT_EQ(rows.at(18).value(0), grid->footerText(0));
    const QStringList sums{rows.at(18).value(2), rows.at(19).value(2), rows.at(20).value(2)};
    // Joined with line breaks, the three footer cells must equal the grid's multi-line footer
    // text.
    EXPECT_EQ(sums.join(u'\n'), grid->footerText(2));
}

// The second sheet of a long export, as LibreOffice reads it.
TEST_F(LibreOfficeTest, ALongGridGoesOnOnTheSecondSheet)
{
    MemoryRows source(70000);
    DataGrid g;
    setUpMemoryColumns(g);
    g.setRowSource(&source);
    const QString file = path(QStringLiteral("uzun.xls"));
    ASSERT_TRUE(GridExport::writeXls(g, file));
    const QList<QList<QStringList>> sheets = libreOfficeSheets(file);
    ASSERT_EQ(sheets.size(), 2);
    // The first sheet is full: 1 caption row plus rows 1 to 65535; the second sheet holds the
    // other 4465 rows, since 65535 + 4465 = 70000.
    EXPECT_EQ(sheets.at(0).size(), 65536);
    ASSERT_EQ(sheets.at(1).size(), 1 + 4465 + 1);
    EXPECT_EQ(sheets.at(1).first(), sheets.at(0).first());
    const QStringList first = sheets.at(1).at(1);
    // Row 65536 opens the second sheet, shown with the Turkish thousands dot.
    EXPECT_EQ(first.value(0), QStringLiteral("65.536"));
    // Grid row 65535 counts from zero, so it is the 65536th row.
    EXPECT_EQ(first.value(2), g.displayText(65535, 2));
    EXPECT_EQ(first.value(3), g.displayText(65535, 3));
    // The footer closes the second sheet with the grid's count and sum.
    EXPECT_EQ(sheets.at(1).last().value(1), g.footerText(1));
    EXPECT_EQ(sheets.at(1).last().value(3), g.footerText(3));
}

} // namespace
