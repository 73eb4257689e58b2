#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A table of cells as any tabular reader gives it (CSV, spreadsheet): each row with the
// number it has in the file, so that problems can name it.
struct TableRow
{
    int number = 0;       // 1-based line or sheet row where the row begins
    QStringList cells;
};
using Table = QList<TableRow>;

// What a column of a statement holds.
enum class ColumnRole {
    None,
    Date,
    ValueDate,
    Description,
    Amount,       // one signed column
    Debit,        // Borç: money out, made negative
    Credit,       // Alacak: money in
    Balance,
    Reference,
    Currency,
};

// The role a header caption names ("İşlem Tarihi" → Date, "BORÇ" → Debit), None for a
// caption that names no known role.
ColumnRole roleOfCaption(const QString &caption);

// The row that names the table's columns and the roles it gives them. Kept apart from the
// reading so that a mapping window can show the guess and change it.
struct TableLayout
{
    int headerIndex = -1;             // index into the table, -1 when none was found
    QList<ColumnRole> roles;          // one per column of the header row
    QStringList captions;

    bool isValid() const;             // a date column and an amount (or Borç/Alacak) column
    int columnOf(ColumnRole role) const;   // -1 when no column has it
};

// The first row, below any number of heading lines (account, IBAN, period), whose captions
// name a date and an amount. An invalid layout when no row does.
TableLayout findHeaderRow(const Table &table);
