#pragma once

#include <QString>

// The posting of the recurring entries at login: `definitions` monthly entries that started
// `months` months ago, every occurrence overdue, posted through the program's runner (on
// its own thread and connection, as after a login) against the same records and occurrence
// rows inserted straight through the Firebird API with one commit. Best of alternating runs.
struct RecurringFigures
{
    int definitions = 0;
    int occurrences = 0;
    double programMs = 0;
    double rawMs = 0;
    double maxStallMs = 0;      // the longest the interface thread's event loop waited meanwhile
};

RecurringFigures benchRecurringPosting(int definitions, int months, const QString &scratchFolder);
