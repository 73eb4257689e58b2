#pragma once

#include "StatementRows.h"
#include "TextDecoding.h"

#include <QByteArray>

// What reading a CSV or text statement gave, with everything it guessed, so that a mapping
// window can show the guesses and read again with the user's choices.
struct CsvStatementRead
{
    QList<StatementLine> lines;
    QList<StatementProblem> problems;
    QString error;                  // Turkish; set when the file cannot be read as a statement

    TextEncoding encoding = TextEncoding::Utf8;
    QChar delimiter = u';';
    NumberForm numberForm = NumberForm::Turkish;
    Table table;                    // every row of the file, heading lines included
    TableLayout layout;             // the header row and the role of each column
};

// Reads a CSV or delimited text export of a bank: encoding, delimiter, header row and column
// roles all found from the bytes.
CsvStatementRead readCsvStatement(const QByteArray &bytes);
// The same with the user's choices: an encoding, a delimiter and a layout over the table
// those give (a layout with headerIndex -1 is searched for).
CsvStatementRead readCsvStatement(const QByteArray &bytes, TextEncoding encoding, QChar delimiter,
                                  const TableLayout &layout);
