#pragma once

#include <QString>

// "Listele" of the expense period report for one whole month of a generated ledger, from
// the click until the grid has painted its rows and its footer holds the count and the
// total, against preparing, running and fetching the same statement text straight
// through the Firebird API, in one run.
struct PeriodReportFigures
{
    int rows = 0;               // records in the ledger
    int groups = 0;             // rows of the report
    double programMs = 0;
    double rawMs = 0;
};

PeriodReportFigures benchPeriodReport(int rows, const QString &workFolder);
