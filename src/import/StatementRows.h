#pragma once

#include "CellParsers.h"
#include "StatementLine.h"
#include "StatementTable.h"

#include <QList>

// The rows of a tabular statement below its header, read with a layout (found or chosen
// by the user). Shared by the CSV and spreadsheet readers.
struct StatementRows
{
    QList<StatementLine> lines;
    QList<StatementProblem> problems;
    NumberForm numberForm = NumberForm::Turkish;
};

// Rows that are no transactions (empty, totals, carried-over balances, a header repeated on
// each page, notes below the table) are skipped without a problem; a row with an amount or
// date that does not parse is a problem and never a line.
StatementRows readStatementRows(const Table &table, const TableLayout &layout);
