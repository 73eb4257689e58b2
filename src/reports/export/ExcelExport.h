#pragma once

#include "XlsTable.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The "Excel'e Aktar >>" button of every list and report window, for any table the writer
// can read: the save dialog (default extension "xls", the filter "Microsoft Excel Belgesi
// (*.xls)"), the chosen name with ".xls" in place of its extension, a progress window with
// "İptal" for exports that take longer than half a second, and the file. A file of that
// final name is replaced only when the user says "Evet" to the question about it; "Hayır"
// goes back to the dialog. Cancelling the dialog or the progress writes nothing and keeps
// an existing file as it was; a failure shows the standard error box.
namespace ExcelExport {

// Makes the table once the name is chosen (so that nothing is read when the user
// cancels); may throw the program's errors, which are shown like the writer's.
using TableMaker = std::function<std::unique_ptr<XlsTableSource>()>;

// True when a file was written.
bool exportToExcel(QWidget *window, const TableMaker &makeTable);

// The name the file is saved under: ".xls" in place of the chosen name's extension, or
// added when it has none ("Rapor" and "Rapor.csv" give "Rapor.xls").
QString xlsFileName(const QString &chosen);

// The save dialog until a name is chosen whose file may be written: the name with ".xls"
// (xlsFileName), empty when the user cancelled.
QString chooseFileName(QWidget *window);

// True when nothing of that name is there, or the user agreed to replace the file.
bool mayReplace(QWidget *window, const QString &fileName);

} // namespace ExcelExport
