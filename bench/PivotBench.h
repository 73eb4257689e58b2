#pragma once

#include <QString>

struct PivotFigures
{
    int rows = 0;               // records of the year the report adds up
    double programMs = 0;       // "Listele" to the grid shown with its totals
    double rawMs = 0;           // the same statement fetched straight through the Firebird API
    double maxStallMs = 0;      // the longest the window's event loop waited meanwhile
};

// The expense pivot report on a ledger whose one year holds `rows` expenses: "Listele" for
// that year until the pivot grid shows its sums and totals, beside the raw fetch of the
// same statement, best of three alternating runs on a warm page cache.
PivotFigures benchPivot(int rows, const QString &workFolder);
