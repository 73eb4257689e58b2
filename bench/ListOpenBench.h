#pragma once

#include <QString>

// Opening the expense list over every row of a generated ledger, against fetching the
// same statement straight through the Firebird API into plain vectors, in one run.
struct ListOpenFigures
{
    int rows = 0;
    double programMs = 0;
    double rawMs = 0;
    double rssMb = 0;      // resident memory the open list adds to the process at rest
    double bytesPerRow = 0;
    double storeBytesPerRow = 0; // what the dataset's own row storage holds
};

ListOpenFigures benchListOpen(int rows, const QString &workFolder);
