#pragma once

#include "XlsWriter.h"

#include <QString>

class DataGrid;
class QWidget;

// Saving a grid as shown into an Excel 97-2003 workbook (.xls): its visible columns in
// their order with their captions and widths, all its rows in its order and filter, and
// its footer totals under their columns, with numbers and dates kept as numbers and dates
// in the columns' display formats.
namespace GridExport {

// The whole of the "Excel'e Aktar >>" button of a list or report window: the save dialog
// (default extension "xls", the filter "Microsoft Excel Belgesi (*.xls)"), the chosen
// name with ".xls" in place of its extension, a progress window with "İptal" for exports
// that take longer than half a second, and the file, replacing one of that name without
// asking. Cancelling the dialog or the progress writes nothing and keeps an existing file
// as it was; a failure shows the standard error box. The grid stays as it was either way
// (but every row of it has been read). True when a file was written.
bool exportToExcel(QWidget *window, DataGrid &grid);

// Writes the grid as shown to the file under the name given, replacing a file of that
// name; reads every row of the grid first. Returns false when the progress stopped it
// (nothing is written then). Throws AppError (XlsError, or the data layer's error when
// the rows could not be read).
bool writeXls(DataGrid &grid, const QString &fileName, const XlsWriter::Progress &progress = {});

// The name the file is saved under: ".xls" in place of the chosen name's extension, or
// added when it has none ("Rapor" and "Rapor.csv" give "Rapor.xls").
QString xlsFileName(const QString &chosen);

} // namespace GridExport
