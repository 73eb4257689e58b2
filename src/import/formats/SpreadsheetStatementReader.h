#pragma once

#include "SpreadsheetFiles.h"
#include "StatementRows.h"

// What reading a spreadsheet statement gave: like the CSV reader's, with the sheet the
// table was found on, so that a mapping window can show it and read again.
struct SpreadsheetStatementRead
{
    QList<StatementLine> lines;
    QList<StatementProblem> problems;
    QString error;                  // Turkish; set when the file cannot be read as a statement
    QString sheetName;
    NumberForm numberForm = NumberForm::Turkish;
    Table table;                    // the sheet's rows, heading lines included
    TableLayout layout;
};

enum class SpreadsheetFormat { Xls, Xlsx, Ods };

// Reads a bank's spreadsheet export: the first sheet with a header row is the statement,
// read as the CSV reader reads its table. A caption over two rows (a "Tutar" cell merged
// above its "Borç" and "Alacak") reads as the lower row's captions.
SpreadsheetStatementRead readSpreadsheetStatement(const QByteArray &bytes, SpreadsheetFormat format);
// The same with a layout the user chose over the named sheet's table.
SpreadsheetStatementRead readSpreadsheetStatement(const QByteArray &bytes, SpreadsheetFormat format,
                                                  const QString &sheetName, const TableLayout &layout);

// Joins a header given over two rows into one: where the row below the header names
// columns (and holds no date), its captions take the place of the header's. Exposed for
// the tests.
void joinTwoRowHeader(Table &table);
