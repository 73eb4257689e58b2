#pragma once

#include <QString>

// "Kaydet" of the instalment entry for a plan of many instalments on a generated ledger,
// against the same inserts and one commit made straight through the Firebird API, in one
// run: best of several alternating runs of each.
struct InstalmentsFigures
{
    int rows = 0;           // records in the ledger before the first run
    int instalments = 0;
    double programMs = 0;
    double rawMs = 0;
};

InstalmentsFigures benchInstalments(int rows, int instalments, const QString &scratchFolder);
