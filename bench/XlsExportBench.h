#pragma once

#include <QString>

#include <optional>

// Exporting the expense list's grid (all rows loaded, as on screen) to a file of one of the
// export's types (.xls, .xlsx, or its printed pages as .pdf), against LibreOffice converting
// a CSV of the same cells to that type, in one run.
struct XlsExportFigures
{
    int rows = 0;
    double ms = 0;
    std::optional<double> referenceMs;  // none without soffice
    double fileMb = 0;
    double peakMb = 0;                  // peak resident memory of the export above the process at rest
};

// keepFile: where to leave the exported file (empty: nowhere); extension: the type's ("xls").
XlsExportFigures benchXlsExport(int rows, const QString &workFolder, const QString &keepFile,
                                const QString &extension = QStringLiteral("xls"));
