#pragma once

#include <QString>

#include <optional>

// Exporting the expense list's grid (all rows loaded, as on screen) to an .xls file (or
// its printed pages to a PDF file), against LibreOffice converting a CSV of the same cells
// to .xls (or to PDF), in one run.
struct XlsExportFigures
{
    int rows = 0;
    double ms = 0;
    std::optional<double> referenceMs;  // none without soffice
    double fileMb = 0;
    double peakMb = 0;                  // peak resident memory of the export above the process at rest
};

// keepFile: where to leave the exported file (empty: nowhere).
XlsExportFigures benchXlsExport(int rows, const QString &workFolder, const QString &keepFile);
XlsExportFigures benchPdfExport(int rows, const QString &workFolder, const QString &keepFile);
