#pragma once

#include <QString>

// The statement window's "Listele" for one month of a generated ledger, from the click
// until every line is in the grid and the footer's count and sums are complete, against
// fetching that month's expenses and collections straight through the Firebird API by
// their date indexes, with the names of their units, types and instruments joined in
// (what the statement shows), in one run. For the record, also: the same fetch without
// the names, the procedure's lines of the month alone, and the window's statement with
// the period only as a condition on the procedure's lines, as it was before the
// procedure took the period.
struct StatementFigures
{
    int rows = 0;           // expenses of the ledger
    int lines = 0;          // lines of the month
    double programMs = 0;
    double rawMs = 0;
    double rawWithoutNamesMs = 0;
    double procedureMs = 0;
    double conditionOnlyMs = 0;
};

StatementFigures benchStatement(int rows, const QString &workFolder);
