#pragma once

#include <QString>

// "Ara" over a generated ledger (expenses and a quarter as many collections) for two
// words: when the first results are on the screen, the longest the event loop waited
// after them while the rest was read, and when the count in the footer was complete, against the
// same search done as one plain CONTAINING statement over both tables with their lookup
// names joined in, fetched straight through the Firebird API, in one run.
struct SearchFigures
{
    int rows = 0;           // expenses of the ledger
    QString words;
    int found = 0;          // records the window listed
    int rawFound = 0;       // rows the CONTAINING statement gave
    double firstRowsMs = 0;
    double maxStallMs = 0;
    double completeMs = 0;
    double rawMs = 0;
};

SearchFigures benchSearch(int rows, const QString &words, const QString &workFolder);
