#pragma once

#include "ExcelExport.h"
#include "XlsWriter.h"

#include <QString>

class DataGrid;
class QWidget;

// Saving a grid as shown into an Excel 97-2003 workbook (.xls): its visible columns in
// their order with their captions and widths, all its rows in its order and filter, and
// its footer totals under their columns, with numbers and dates kept as numbers and dates
// in the columns' display formats.
namespace GridExport {

// The whole of the "Excel'e Aktar >>" button of a list or report window (ExcelExport)
// for the grid. The grid stays as it was either way (but every row of it has been read).
// True when a file was written. The heading names the grid on the pages of a PDF.
bool exportToExcel(QWidget *window, DataGrid &grid, const PrintHeading &heading = {});

// The grid as the export and the printed pages read it, made when asked: every row of it
// read first (a list may still be reading its rows in the background).
ExcelExport::TableMaker tableOf(DataGrid &grid);

// Writes the grid as shown to the file under the name given, replacing a file of that
// name; reads every row of the grid first. Returns false when the progress stopped it
// (nothing is written then). Throws AppError (XlsError, or the data layer's error when
// the rows could not be read).
bool writeXls(DataGrid &grid, const QString &fileName, const XlsWriter::Progress &progress = {});

// The name the file is saved under (ExcelExport::xlsFileName).
QString xlsFileName(const QString &chosen);

} // namespace GridExport
