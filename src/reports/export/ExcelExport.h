#pragma once

#include "PrintHeading.h"
#include "XlsTable.h"
#include "XlsWriter.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The "Excel'e Aktar >>" button of every list and report window, for any table the writers
// can read: the save dialog offering "Microsoft Excel Belgesi (*.xls)" (first, and chosen
// unless the user chose another type last time), "Excel Çalışma Kitabı (*.xlsx)" and
// "CSV (*.csv)"; the chosen name with the chosen type's extension in place of its own; a
// progress window with "İptal" for exports that take longer than half a second; and the
// file. A file of that final name is replaced only when the user says "Evet" to the
// question about it; "Hayır" goes back to the dialog. Cancelling the dialog or the progress
// writes nothing and keeps an existing file as it was; a failure shows the standard error
// box. Every type goes the same way: only the writer differs.
namespace ExcelExport {

// Makes the table once the name is chosen (so that nothing is read when the user
// cancels); may throw the program's errors, which are shown like the writer's.
using TableMaker = std::function<std::unique_ptr<XlsTableSource>()>;

// A file type the dialog offers and the writer of it.
struct FileType
{
    QString filter;         // as the dialog shows it
    QString extension;      // without the dot
    QString progressText;   // the progress window's label
    std::function<bool(const QString &fileName, XlsTableSource &table, const PrintHeading &heading,
                       const XlsWriter::Progress &progress)>
        write;
};
// In the dialog's order; the first is the default.
const QList<FileType> &fileTypes();

// True when a file was written. The heading names the table on the pages of a PDF; none:
// the window's title.
bool exportToExcel(QWidget *window, const TableMaker &makeTable, const PrintHeading &heading = {});

// The name the file is saved under: the extension in place of the chosen name's, or
// added when it has none ("Rapor" and "Rapor.csv" give "Rapor.xls" for "xls"); a name
// already ending in it, in any letter case, stays as it is.
QString fileNameWith(const QString &chosen, const QString &extension);
// The same for ".xls".
QString xlsFileName(const QString &chosen);

// The save dialog until a name is chosen whose file may be written: the name with the
// chosen type's extension (fileNameWith) and the type; an empty name when the user
// cancelled. The type chosen is kept for the user (ExportChoice) and offered first next time.
struct Choice
{
    QString fileName;
    const FileType *type = nullptr;
};
Choice chooseFile(QWidget *window);

// True when nothing of that name is there, or the user agreed to replace the file.
bool mayReplace(QWidget *window, const QString &fileName);

} // namespace ExcelExport
