/*
 * Shows a table in Qt's print preview and prints it. print builds the table once under a wait
 * cursor, chooses the printer's starting layout, adds a checkable fit action to the preview's tool
 * bar, and repaints through paint on each paintRequested. paint builds a fresh TablePages for
 * every painting and throws AppError when printing fails. The fit switch's state goes through
 * PrintOptions::choose and lastChosen, so the next preview starts with it. fitAction finds the
 * switch by its object name, and previewPageCount finds the preview widget by its type.
 */
#include "TablePrint.h"

#include "AppError.h"
#include "ErrorGuard.h"
#include "PdfExport.h"
#include "TablePages.h"
#include "WaitCursor.h"
#include "WindowOpener.h"

#include <QAction>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace {

// The object name that fitAction searches for.
const char FitName[] = "fitWidth";

// What went wrong on the way to the printer, named as the user chose it.
AppError printerError(const QPrinter &printer)
{
    // Names the file by its native path when printing to a file, and the printer otherwise. The
    // details are left empty.
    if (!printer.outputFileName().isEmpty())
        return AppError(QStringLiteral("\"%1\" dosyasına yazdırılamadı. Klasörün var olduğunu, içine yazılabildiğini ve "
                                       "diskte yer olduğunu denetleyin.")
                            .arg(QDir::toNativeSeparators(printer.outputFileName())),
                        {});
    return AppError(QStringLiteral("\"%1\" yazıcısına yazdırılamadı. Yazıcının açık ve bağlı olduğunu denetleyin.")
                        .arg(printer.printerName()),
                    {});
}

} // namespace

QAction *TablePrint::fitAction(QPrintPreviewDialog &preview)
{
    return preview.findChild<QAction *>(QLatin1String(FitName));
}

int TablePrint::previewPageCount(QPrintPreviewDialog &preview)
{
    const auto *widget = preview.findChild<QPrintPreviewWidget *>();
    return widget ? widget->pageCount() : 0;
}

void TablePrint::paint(QPrinter &printer, XlsTableSource &table, const PrintHeading &heading, const PrintOptions &options)
{
    TablePages pages(table, heading, options);
    // Fails when the painter cannot start or the printer reports an error afterwards.
    if (!pages.print(printer) || printer.printerState() == QPrinter::Error)
        throw printerError(printer);
}

void TablePrint::print(QWidget *window, const ExcelExport::TableMaker &makeTable, const PrintHeading &heading)
{
    std::unique_ptr<XlsTableSource> table;
    {
        // The wait cursor lasts only while the table is made.
        WaitCursor wait;
        table = makeTable();
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(heading.title);
    printer.setCreator(QStringLiteral("Nurv Harcama"));
    {
        // Built only to choose the orientation, and discarded before the preview opens.
        const TablePages pages(*table, heading, PrintOptions::lastChosen());
        printer.setPageLayout(pages.pageLayoutFor(PdfExport::defaultPageLayout()));
    }
    auto *preview = new QPrintPreviewDialog(&printer, window);
    auto *fit = new QAction(QStringLiteral("Sığdır"), preview);
    fit->setObjectName(QLatin1String(FitName));
    fit->setCheckable(true);
    fit->setChecked(PrintOptions::lastChosen().fitWidth);
    fit->setToolTip(QStringLiteral("Geniş tabloyu sayfa genişliğine sığdır"));
    // The switch is added only if the preview has a tool bar.
    if (auto *bar = preview->findChild<QToolBar *>())
        bar->addAction(fit);
    // Each painting lays the pages out anew for the printer's page as it is now (the page
    // setup and the orientation buttons change it), and reads the rows of each page as
    // it paints it.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview, [&, fit, preview](QPrinter *target) {
        // The table and heading are captured by reference from this call.
        ErrorGuard::run(preview, [&] { paint(*target, *table, heading, {.fitWidth = fit->isChecked()}); });
    });
    QObject::connect(fit, &QAction::toggled, preview, [preview](bool on) {
        // The choice is stored first, and updatePreview emits paintRequested again, which reads
        // fit->isChecked() for the new layout.
        PrintOptions::choose({.fitWidth = on});
        if (auto *widget = preview->findChild<QPrintPreviewWidget *>())
            widget->updatePreview();
    });
    WindowOpener::runModal(preview);
}
