// The cell parsers of the statement readers, each against a table of cells as banks write
// them, and the Turkish folding the header search matches captions with.

#include "CellParsers.h"
#include "StatementTable.h"
#include "TurkishText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Tests write amounts as raw ten-thousandths: tl(12345600) is 1234.56, because 1234.56 × 10000 =
// 12345600, and tl(1) is the smallest step, 0.0001.
Money tl(qint64 tenThousandths) { return Money::fromRaw(tenThousandths); }

// Each row gives a cell as a bank might write it and the Money parseAmount must return in the
// Turkish form, or nullopt where the cell must be refused. In this form dots group thousands and a
// comma marks decimals. The sign may lead, trail or be parentheses, and TL, TRY, USD or ₺ may
// stand beside the number.
TEST(CellParsers, AmountsInTheTurkishForm)
{
    // The expected value is an optional, so one EXPECT_EQ checks whether the cell was read at all
    // and, if it was, its value.
    const struct { const char *cell; std::optional<Money> expected; } cases[] = {
        {"1.234,56", tl(12345600)},
        {"-1.234,56", tl(-12345600)},
        {"1.234,56-", tl(-12345600)},
        {"(1.234,56)", tl(-12345600)},
        {"1.234,56 TL", tl(12345600)},
        {"1.234,56TL", tl(12345600)},
        {"₺1.234,56", tl(12345600)},
        {"-₺1.234,56", tl(-12345600)},
        {"1.234,56 TRY", tl(12345600)},
        {"12,50 USD", tl(125000)},
        {"1234", tl(12340000)},
        {"0,5", tl(5000)},
        {",5", tl(5000)},
        {"+7", tl(70000)},
        {" 1 234,56 ", tl(12345600)},          // a space as the thousands separator
        {"1\u00A0234,56", tl(12345600)},        // or a no-break space
        {"1.234.567,891", tl(12345678910)},
        {"0,00005", tl(1)},                      // beyond four decimals rounds half away from zero
        {"12,3a", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12.34", std::nullopt},                 // a Turkish file's dot groups by three
        {"1.23,4", std::nullopt},
        {"1234.567,8", std::nullopt},            // the first group has at most three digits
        {"abc", std::nullopt},
        {"99999999999999999999", std::nullopt},  // beyond what an amount holds
    };
    // SCOPED_TRACE puts the cell into any failure message, which would otherwise show only the two
    // optionals and not which row of the table failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.cell), NumberForm::Turkish), c.expected);
    }
}

// The English form swaps the marks: commas group and the dot is the decimal point. "1.234,56" and
// "12,34", which the Turkish form reads, are refused here, so the form passed in decides which
// mark is the decimal one, not the cell alone.
TEST(CellParsers, AmountsInTheEnglishForm)
{
    const struct { const char *cell; std::optional<Money> expected; } cases[] = {
        {"1,234.56", tl(12345600)},
        {"-1,234.56", tl(-12345600)},
        {"(1,234.56)", tl(-12345600)},
        {"1,234.56-", tl(-12345600)},
        {"0.5", tl(5000)},
        {"1234", tl(12340000)},
        {"1.234,56", std::nullopt},
        {"12,34", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.cell), NumberForm::English), c.expected);
    }
}

// detectNumberForm weighs all of a file's amount cells together. "1,234" fits either form, so
// another cell decides: "5.5" can only be an English decimal and "5,5" only a Turkish one. Two
// commas, as in "1,234,567", can only group, so that cell alone gives English. When nothing
// settles it, as with "100" or an empty list, Turkish is expected.
TEST(CellParsers, TheNumberFormIsDecidedFromAllTheFilesAmounts)
{
    const struct { QStringList cells; NumberForm expected; } cases[] = {
        {{"1.234,56", "12,00"}, NumberForm::Turkish},
        {{"1,234.56", "12.00"}, NumberForm::English},
        {{"1,234", "5.5"}, NumberForm::English},          // the "5.5" shows the English form
        {{"1,234", "5,5"}, NumberForm::Turkish},
        {{"1,234", "100"}, NumberForm::Turkish},          // nothing certain: the Turkish form
        {{"1,234,567"}, NumberForm::English},
        {{"1.234.567"}, NumberForm::Turkish},
        {{}, NumberForm::Turkish},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cells.join(u' ').toStdString());
        EXPECT_EQ(detectNumberForm(c.cells), c.expected);
    }
}

// currencyOfCell maps TL in either case and ₺ to TRY and passes other codes through. It also finds
// a code written beside an amount. A cell that names no currency gives an empty string rather than
// a failure.
TEST(CellParsers, CurrencyOfACell)
{
    const struct { const char *cell; const char *expected; } cases[] = {
        {"TL", "TRY"}, {"tl", "TRY"}, {"₺", "TRY"}, {"TRY", "TRY"}, {"USD", "USD"}, {"EUR", "EUR"},
        {"12,50 USD", "USD"}, {"1.234,56 TL", "TRY"}, {"₺1.234,56", "TRY"}, {"1.234,56", ""}, {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(currencyOfCell(QString::fromUtf8(c.cell)), QString::fromUtf8(c.expected));
    }
}

// parseDate takes day-first dates with dot, slash or dash, and year-first dates. Two-digit years
// and one-digit days and months are allowed. A trailing time must be valid but is dropped. A bare
// number, with or without a fraction, is a spreadsheet serial. "29.02.2026" is refused because
// 2026 has no 29 February, and "13.12/2026" because it mixes separators.
TEST(CellParsers, Dates)
{
    const QDate d(2026, 12, 13);
    const struct { const char *cell; std::optional<QDate> expected; } cases[] = {
        {"13.12.2026", d},
        {"13/12/2026", d},
        {"13-12-2026", d},
        {"2026-12-13", d},
        {"2026.12.13", d},
        {"13.12.2026 14:05", d},
        {"13.12.2026 14:05:33", d},
        {"13/12/2026 9:05", d},
        {"2026-12-13 14:05:33", d},
        {"2026-12-13T14:05:33", d},
        {"13.12.26", d},
        {"3.1.2026", QDate(2026, 1, 3)},
        {" 13.12.2026 ", d},
        {"46369", d},                             // a spreadsheet serial
        {"46369,5833", d},                        // with the time as a fraction
        {"46369.5833", d},
        {"32.12.2026", std::nullopt},
        {"13.13.2026", std::nullopt},
        {"29.02.2026", std::nullopt},
        {"13.12.2026 25:00", std::nullopt},
        {"13.12.2026 öğle", std::nullopt},
        {"13.12/2026", std::nullopt},
        {"13.12", std::nullopt},
        {"12", std::nullopt},
        {"", std::nullopt},
        {"Tarih", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(parseDate(QString::fromUtf8(c.cell)), c.expected);
    }
}

// dateOfSerial counts a 29 February 1900 that the calendar lacks, so serial 60 is refused. From 61
// on, each serial is one ahead of a plain day count: a plain count from 1 January 1900 would make
// 61 fall on 2 March, and here it is 1 March. Serials below 1 or past 31 December 9999 give
// nullopt.
TEST(CellParsers, SerialNumbersCountAsTheXlsWriterCounts)
{
    // The spreadsheet writer's days: 1 is 1 January 1900, 59 is 28 February, 60 the 29
    // February that never was, 61 is 1 March.
    const struct { qint64 serial; std::optional<QDate> expected; } cases[] = {
        {1, QDate(1900, 1, 1)},
        {59, QDate(1900, 2, 28)},
        {60, std::nullopt},
        {61, QDate(1900, 3, 1)},
        {25569, QDate(1970, 1, 1)},
        {46369, QDate(2026, 12, 13)},
        {2958465, QDate(9999, 12, 31)},
        {0, std::nullopt},
        {2958466, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(dateOfSerial(c.serial), c.expected);
    }
}

// plain lowers case by the Turkish rules and then drops the marks, so ç, ğ, ı, ö, ş and ü become
// c, g, i, o, s and u. It also trims the ends and shrinks inner runs of spaces to one, so a
// caption written either way folds to the same text.
TEST(TurkishFold, FoldsCaseAndMarksTheTurkishWay)
{
    const struct { const char *text; const char *expected; } cases[] = {
        {"AÇIKLAMA", "aciklama"},
        {"Açıklama", "aciklama"},
        {"İŞLEM TARİHİ", "islem tarihi"},
        {"İşlem  Tarihi ", "islem tarihi"},
        {"BORÇ", "borc"},
        {"Valör", "valor"},
        {"DÖVİZ", "doviz"},
        {"ĞÜŞ", "gus"},
        {"I", "i"},                 // I is the capital of ı, which folds to i as well
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TurkishText::plain(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

// roleOfCaption matches folded captions, so "BORC" finds Debit just as "Borç" does. Extra words
// are allowed, as in "İşlem Tutarı (TL)". Yet "Bakiye Tutarı" must give Balance, not Amount, so no
// single word a caption contains settles its role. Unknown or empty captions give None.
TEST(HeaderSearch, RolesFromCaptions)
{
    const struct { const char *caption; ColumnRole expected; } cases[] = {
        {"Tarih", ColumnRole::Date},
        {"İŞLEM TARİHİ", ColumnRole::Date},
        {"Islem Tarihi", ColumnRole::Date},
        {"Valör", ColumnRole::ValueDate},
        {"Valör Tarihi", ColumnRole::ValueDate},
        {"VALOR", ColumnRole::ValueDate},
        {"Açıklama", ColumnRole::Description},
        {"İşlem Açıklaması", ColumnRole::Description},
        {"Tutar", ColumnRole::Amount},
        {"İşlem Tutarı (TL)", ColumnRole::Amount},
        {"Borç", ColumnRole::Debit},
        {"BORC", ColumnRole::Debit},
        {"Alacak", ColumnRole::Credit},
        {"Bakiye", ColumnRole::Balance},
        {"Bakiye Tutarı", ColumnRole::Balance},
        {"Dekont No", ColumnRole::Reference},
        {"Referans No.", ColumnRole::Reference},
        {"Para Birimi", ColumnRole::Currency},
        {"Döviz", ColumnRole::Currency},
        {"Kanal", ColumnRole::None},
        {"", ColumnRole::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(roleOfCaption(QString::fromUtf8(c.caption)), c.expected);
    }
}

} // namespace
