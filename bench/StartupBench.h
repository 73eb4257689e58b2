#pragma once

#include <QString>

struct StartupFigures
{
    double programMs = 0;    // median, start of the process to the login window painted
    double referenceMs = 0;  // median, start to the reference program's dialog painted
    double textReferenceMs = 0; // the same with one line of text in the dialog
    int runs = 0;
};

// Starts the program (a copy beside its own settings, over a fresh database folder in the
// scratch folder) and the reference program in turns, each `runs` times, on the offscreen
// platform, and takes the median of each. Throws AppError when a start fails.
StartupFigures benchStartup(const QString &programPath, const QString &referencePath, const QString &scratchFolder,
                            int runs);
