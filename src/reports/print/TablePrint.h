#pragma once

#include "ExcelExport.h"
#include "PrintHeading.h"
#include "TablePages.h"

class QAction;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

// The "Yazdır" button of every list and report window, for any table the export can read:
// Qt's print preview (in Turkish, as Qt's own dialogs are), its page setup and its printer
// dialog, and a "Sığdır" switch in its tool bar that scales a wide table to the page's
// width. The page starts as A4, landscape where the table is wider than a portrait page.
// The preview opens through the modal-window seam, so tests act inside it. A printer that
// fails is told in the standard error box, naming the printer or the file.
namespace TablePrint {

// Makes the table (ExcelExport's table maker, so that the buttons of a window read the
// same table) and shows its preview. The heading's title names the document.
void print(QWidget *window, const ExcelExport::TableMaker &makeTable, const PrintHeading &heading);

// The switch in the preview's tool bar ("Sığdır"); its state is kept for the next preview
// and PDF of the run (PrintOptions::lastChosen).
QAction *fitAction(QPrintPreviewDialog &preview);
// The pages the preview shows now.
int previewPageCount(QPrintPreviewDialog &preview);

// Paints the table's pages on the printer (the preview's, or the one chosen in the printer
// dialog). Throws AppError naming the printer, or the file when it prints to one, when
// the printer cannot start or fails.
void paint(QPrinter &printer, XlsTableSource &table, const PrintHeading &heading, const PrintOptions &options);

} // namespace TablePrint
