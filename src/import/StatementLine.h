#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

#include <optional>

// One line of a bank statement as every reader gives it, whatever the file's format.
struct StatementLine
{
    QDate date;
    std::optional<QDate> valueDate;
    QString description;
    Money amount;                    // debits negative, credits positive
    QString currency = QStringLiteral("TRY");   // ISO code; "TL" and no currency mean TRY
    std::optional<Money> balance;
    std::optional<QString> reference;   // the bank's own number for the line (dekont, referans)
};

// A row that looks like a transaction but a cell of it could not be read. It never becomes a
// line; the review shows it with the reason so the user can correct the file.
struct StatementProblem
{
    int row = 0;          // 1-based row (line) of the file where the record begins
    QString column;       // the column's caption as the file writes it
    QString reason;       // Turkish, naming the row, the column, the cell and what was expected
};
