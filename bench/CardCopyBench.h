#pragma once

#include <QString>

// "Kopyala" of the expense list on a generated ledger: the time to prepare the copy of
// the newest record (read by its key), beside the time the same copy takes when the whole
// table is opened and the record found among its rows, in one run. Each copy is rolled
// back.
struct CardCopyFigures
{
    int rows = 0;
    double programMs = 0;
    double wholeTableMs = 0;
};

CardCopyFigures benchCardCopy(int rows, const QString &scratchFolder);
