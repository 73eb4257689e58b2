#include "StatementRows.h"

#include "TurkishText.h"

#include <tuple>

namespace {

QString cellAt(const TableRow &row, int column)
{
    return column >= 0 && column < row.cells.size() ? row.cells[column].trimmed() : QString();
}

// Words of the lines a bank adds to the table that are no transactions: the totals at the
// end and the balance carried over from the previous period or to the next.
bool namesNoTransaction(const TableRow &row)
{
    static const char *const kWords[] = {
        "toplam", "devreden", "devir", "acilis bakiye", "kapanis bakiye", "onceki bakiye",
        "donem sonu bakiye", "donem basi bakiye", "genel toplam",
    };
    for (const QString &cell : row.cells) {
        const QString folded = TurkishText::plain(cell);
        for (const char *word : kWords)
            if (folded.startsWith(QLatin1String(word)))
                return true;
    }
    return false;
}

QString problemText(int row, int column, const QString &caption, const QString &cell, const QString &expected)
{
    // A column without a caption (placed by the user under an empty header cell) is named
    // by its place.
    const QString where = caption.isEmpty() ? QStringLiteral("%1. sütun").arg(column + 1)
                                            : QStringLiteral("\"%1\" sütunu").arg(caption);
    if (cell.isEmpty())
        return QStringLiteral("%1. satır, %2 boş: %3 bekleniyordu").arg(QString::number(row), where, expected);
    return QStringLiteral("%1. satır, %2: \"%3\" %4 değil").arg(QString::number(row), where, cell, expected);
}

} // namespace

StatementRows readStatementRows(const Table &table, const TableLayout &layout)
{
    StatementRows out;
    if (!layout.isValid())
        return out;

    const int dateCol = layout.columnOf(ColumnRole::Date);
    const int valueDateCol = layout.columnOf(ColumnRole::ValueDate);
    const int descriptionCol = layout.columnOf(ColumnRole::Description);
    const int amountCol = layout.columnOf(ColumnRole::Amount);
    const int debitCol = layout.columnOf(ColumnRole::Debit);
    const int creditCol = layout.columnOf(ColumnRole::Credit);
    const int balanceCol = layout.columnOf(ColumnRole::Balance);
    const int referenceCol = layout.columnOf(ColumnRole::Reference);
    const int currencyCol = layout.columnOf(ColumnRole::Currency);
    const auto caption = [&](int column) {
        return column >= 0 && column < layout.captions.size() ? layout.captions[column].trimmed() : QString();
    };

    // One number form for the whole file, from every amount cell under the header.
    QStringList amountCells;
    for (qsizetype i = layout.headerIndex + 1; i < table.size(); ++i)
        for (int column : {amountCol, debitCol, creditCol, balanceCol})
            if (const QString c = cellAt(table[i], column); !c.isEmpty())
                amountCells << c;
    out.numberForm = detectNumberForm(amountCells);

    for (qsizetype i = layout.headerIndex + 1; i < table.size(); ++i) {
        const TableRow &row = table[i];
        const QString dateCell = cellAt(row, dateCol);
        const QString amountCell = cellAt(row, amountCol);
        const QString debitCell = cellAt(row, debitCol);
        const QString creditCell = cellAt(row, creditCol);
        const bool hasAmount = !amountCell.isEmpty() || !debitCell.isEmpty() || !creditCell.isEmpty();
        const std::optional<QDate> date = parseDate(dateCell);

        // Not a transaction: no amount and no date (an empty row, a note below the table, a
        // repeated heading), or a totals or balance line without a date or without an amount.
        if (!hasAmount && !date)
            continue;
        if (namesNoTransaction(row) && (!date || !hasAmount))
            continue;
        // Exports of several pages repeat the header at the top of each.
        if (!date && roleOfCaption(dateCell) == ColumnRole::Date)
            continue;

        const auto problem = [&](int column, const QString &cell, const QString &expected) {
            out.problems << StatementProblem{row.number, caption(column),
                                             problemText(row.number, column, caption(column), cell, expected)};
        };
        bool bad = false;
        if (!date) {
            problem(dateCol, dateCell, QStringLiteral("bir tarih"));
            bad = true;
        }

        StatementLine line;
        if (amountCol >= 0 && !amountCell.isEmpty()) {
            if (const auto a = parseAmount(amountCell, out.numberForm))
                line.amount = *a;
            else {
                problem(amountCol, amountCell, QStringLiteral("bir tutar"));
                bad = true;
            }
        } else if (!debitCell.isEmpty() || !creditCell.isEmpty()) {
            // Borç is money out whatever sign the bank writes it with; Alacak money in.
            Money sum;
            for (auto [column, cell, sign] : {std::tuple{debitCol, debitCell, -1}, std::tuple{creditCol, creditCell, 1}}) {
                if (cell.isEmpty())
                    continue;
                const auto a = parseAmount(cell, out.numberForm);
                if (!a) {
                    problem(column, cell, QStringLiteral("bir tutar"));
                    bad = true;
                    continue;
                }
                const Money magnitude = a->isNegative() ? -*a : *a;
                sum += sign < 0 ? -magnitude : magnitude;
            }
            line.amount = sum;
        } else {
            problem(amountCol >= 0 ? amountCol : debitCol >= 0 ? debitCol : creditCol, QString(),
                    QStringLiteral("bir tutar"));
            bad = true;
        }

        if (valueDateCol >= 0) {
            const QString cell = cellAt(row, valueDateCol);
            if (!cell.isEmpty()) {
                if (const auto v = parseDate(cell))
                    line.valueDate = *v;
                else {
                    problem(valueDateCol, cell, QStringLiteral("bir tarih"));
                    bad = true;
                }
            }
        }
        if (balanceCol >= 0) {
            const QString cell = cellAt(row, balanceCol);
            if (!cell.isEmpty()) {
                if (const auto b = parseAmount(cell, out.numberForm))
                    line.balance = *b;
                else {
                    problem(balanceCol, cell, QStringLiteral("bir tutar"));
                    bad = true;
                }
            }
        }
        if (bad)
            continue;

        line.date = *date;
        line.description = cellAt(row, descriptionCol).simplified();
        if (const QString ref = cellAt(row, referenceCol); !ref.isEmpty())
            line.reference = ref;
        // The currency column first, else a code written beside the amount ("12,50 USD").
        QString currency = currencyOfCell(cellAt(row, currencyCol));
        if (currency.isEmpty())
            currency = currencyOfCell(!amountCell.isEmpty() ? amountCell : !debitCell.isEmpty() ? debitCell : creditCell);
        if (!currency.isEmpty())
            line.currency = currency;
        out.lines << line;
    }
    return out;
}
