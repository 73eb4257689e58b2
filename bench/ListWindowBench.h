#pragma once

#include <QString>

// Opening the expense list window on a date range that holds every row of a generated
// ledger: when the first screen of rows is painted, the longest the event loop waited
// while the rest was read, and when the footer's sum and count were complete, against
// fetching the same statement straight through the Firebird API, in one run.
struct ListWindowFigures
{
    int rows = 0;
    double firstPaintMs = 0;
    double maxStallMs = 0;
    double footerMs = 0;
    double rawMs = 0;
};

ListWindowFigures benchListWindow(int rows, const QString &workFolder);
