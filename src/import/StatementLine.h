#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Where a line comes from: a bank's statement, or a supplier's invoice (a return invoice
// brings money back, so it is a credit).
enum class LineKind { BankLine, Invoice, ReturnInvoice };

// The VAT of one rate on an invoice: 20 % → rate 20, amount the tax of that rate.
struct VatAmount
{
    Money rate;
    Money amount;
    friend bool operator==(const VatAmount &, const VatAmount &) = default;
};

// One line of a bank statement as every reader gives it, whatever the file's format. The
// sign decides where it goes: debits (and invoices) are expenses, credits (and returns)
// collections.
struct StatementLine
{
    QDate date;
    std::optional<QDate> valueDate;
    QString description;
    Money amount;                    // debits negative, credits positive
    QString currency = QStringLiteral("TRY");   // ISO code; "TL" and no currency mean TRY
    std::optional<Money> balance;
    // The file's own identity for the line: the bank's number (dekont, referans), the OFX
    // FITID, or the invoice's ETTN.
    std::optional<QString> reference;

    LineKind kind = LineKind::BankLine;
    // Invoices only: the supplier, its tax number (VKN, or TCKN for a person), the
    // invoice's number and its VAT per rate.
    QString counterparty;
    QString taxNumber;
    QString invoiceNumber;
    QList<VatAmount> vat;
};

// A row that looks like a transaction but a cell of it could not be read. It never becomes a
// line; the review shows it with the reason so the user can correct the file.
struct StatementProblem
{
    int row = 0;          // 1-based row (line) of the file where the record begins
    QString column;       // the column's caption as the file writes it (an XML element or an MT940 field)
    QString reason;       // Turkish, naming the row, the column, the cell and what was expected
};

// What a reader of a whole statement (MT940, CAMT.053, OFX, e-invoices) gives back.
struct StatementRead
{
    QList<StatementLine> lines;
    QList<StatementProblem> problems;
    QString error;                    // Turkish; set (and no lines) when the file cannot be read at all
    QString account;                  // IBAN or account number when the file names it
    std::optional<Money> openingBalance;
    std::optional<Money> closingBalance;
};
