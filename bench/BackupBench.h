#pragma once

#include <QString>

struct BackupFigures
{
    int rows = 0;
    double programMs = 0;   // the program's backup (the engine's backup service, in process)
    double gbakMs = 0;      // `gbak -b` of the same ledger file
    double programMb = 0;   // the size of each backup
    double gbakMb = 0;
};

// Backs up a generated ledger of `rows` expenses the way "Yedekle" does, and with the
// gbak tool, in turns; each figure is the best of its runs.
BackupFigures benchBackup(int rows, const QString &folder, int runs);
