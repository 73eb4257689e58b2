#pragma once

#include "../export/TestTable.h"

#include <QString>

#include <ostream>

// Texts in failure messages as they read, not as bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Tables for the page tests: a list of expenses of any length with a total, and a table
// wider than a page.
namespace PrintTables {

inline QString description(int row)
{
    return QStringLiteral("Satır %1 ğüşıöç ĞÜŞİÖÇ").arg(row + 1, 6, 10, QChar(u'0'));
}

inline double amount(int row)
{
    return (row + 1) * 1001.25;
}

// Tarih, Açıklama, Tutar (screen widths 80, 174, 85 pixels) and the total of the amounts.
inline TestTable expenses(int rows, bool total = true)
{
    TestTable table;
    table.widths = {80, 174, 85};
    const int caption = table.look({.bold = true, .align = XlsCellFormat::Align::Left, .lineBelow = true});
    const int date = table.look({.numberFormat = QStringLiteral("dd\\.mm\\.yyyy")});
    const int money = table.look({.numberFormat = QStringLiteral("#,##0.00")});
    const int sum = table.look({.numberFormat = QStringLiteral("#,##0.00"), .bold = true, .lineAbove = true});
    table.header = {{textCell(QStringLiteral("Tarih"), caption), textCell(QStringLiteral("Açıklama"), caption),
                     textCell(QStringLiteral("Tutar"), caption)}};
    table.maker = [date, money](int row, TestTable::Row &cells) {
        cells[0].setNumber(*XlsWriter::dateSerial(QDate(2026, 12, 1).addDays(row % 31)), date);
        cells[1].setText(description(row), 0);
        cells[2].setNumber(amount(row), money);
    };
    table.makerRows = rows;
    if (total && rows > 0) {
        double all = 0;
        for (int r = 0; r < rows; ++r)
            all += amount(r);
        table.footer = {{blankCell(sum), blankCell(sum), numberCell(all, sum)}};
    }
    return table;
}

// A label column and months of 85 pixels: fourteen columns, wider than a portrait A4 and
// than a landscape one at full size.
inline TestTable months(int rows)
{
    TestTable table;
    table.widths = {221};
    const int money = table.look({.numberFormat = QStringLiteral("#,##0.00")});
    TestTable::Row captions{textCell(QStringLiteral("Açıklama"))};
    for (int m = 1; m <= 13; ++m) {
        table.widths << 85;
        captions.push_back(textCell(m <= 12 ? QStringLiteral("Ay %1").arg(m) : QStringLiteral("Toplam")));
    }
    table.header = {captions};
    table.maker = [money](int row, TestTable::Row &cells) {
        cells[0].setText(QStringLiteral("Kalem %1").arg(row + 1), 0);
        for (size_t c = 1; c < cells.size(); ++c)
            cells[c].setNumber((row + 1) * 100 + static_cast<double>(c), money);
    };
    table.makerRows = rows;
    return table;
}

} // namespace PrintTables
