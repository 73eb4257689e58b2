// The frame the report windows share: "Listele" on showing, closing by Escape or "KAPAT",
// what closing closes, and where the window stands; "Yazdır" and the PDF of "Excel'e
// Aktar >>" on the window's table, headed by the company, the caption and the filter.

#include "../export/TestTable.h"
#include "../print/PdfReadBack.h"
#include "AppError.h"
#include "FakePlatform.h"
#include "LedgerWindowFixture.h"
#include "PdfExport.h"
#include "ReportWindow.h"
#include "TablePages.h"
#include "TablePrint.h"
#include "TitleStrip.h"
#include "WindowOpener.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// A report that counts its runs and exports, over the shared report dataset.
class CountingReport : public ReportWindow
{
public:
    // The constructor hands ReportWindow the caption "Deneme", the title "DENEME" that the header
    // strip shows, an icon and the client size; with a size the window is fixed to it, and with
    // none it takes the whole work area, as FixedSizeOrTheWholeWorkArea checks.
    explicit CountingReport(std::optional<QSize> clientSize)
        : ReportWindow({QStringLiteral("Deneme"), QStringLiteral("DENEME"), Pictures::ButtonIcon::PieReport, clientSize})
    {
        // The query table gets its one date field here, before cxButton1Click first opens it.
        Tbl_Sorgu.addField(QStringLiteral("FTARIH"), FieldType::Date);
        // The tests click this button to run the report again, so each click adds one to runs.
        listButton = makeListButton(QSize(180, 44));
    }

    // Each run is counted, opens the query table and reopens the shared report dataset over a
    // count query, so a test can see Tbl_Rapor active while the window shows and closed after it
    // closes.
    void cxButton1Click() override
    {
        ++runs;
        Tbl_Sorgu.open();
        DataSet &report = Frm_DataModule->Tbl_Rapor;
        // Closing first lets the select text change and the dataset open again when an earlier run
        // left it open.
        report.close();
        report.setSelectSql({QStringLiteral("select count(*) from TBL_HARCAMA")});
        report.open();
    }
    // Each press of "Excel'e Aktar >>" is counted; only with realExport set does the base export
    // run and ask for a file through the save-as dialog.
    void cxButton26Click() override
    {
        ++exports;
        if (realExport)
            ReportWindow::cxButton26Click();
    }
    // The maker reads tableRows and tableColumns when it is called, not when table() returns, so a
    // test may change tableColumns after the window shows; tablesMade counts one call per print.
    ExcelExport::TableMaker table() override
    {
        return [this]() -> std::unique_ptr<XlsTableSource> {
            ++tablesMade;
            return std::make_unique<TestTable>(makeTable(tableRows, tableColumns));
        };
    }
    // A fixed filter text that the PDF test looks for on every page.
    QString filterInWords() override { return QStringLiteral("01.12.2026 – 31.12.2026, TL, İşlem Tarihi, Tümü"); }

    // A label column and columns of 85 pixels, each row numbered.
    static TestTable makeTable(int rows, int columns)
    {
        TestTable table;
        // The label column is 150 pixels; each further column adds 85, so 4 columns give 405
        // pixels and 16 give 1,425.
        table.widths = {150};
        TestTable::Row captions{textCell(QStringLiteral("Açıklama"))};
        for (int c = 1; c < columns; ++c) {
            table.widths << 85;
            captions.push_back(textCell(QStringLiteral("Sütun %1").arg(c)));
        }
        table.header = {captions};
        // The money format is registered once and its index is captured by the maker for every
        // number cell.
        const int money = table.look({.numberFormat = QStringLiteral("#,##0.00")});
        table.maker = [money](int row, TestTable::Row &cells) {
            // Rows are numbered from 1, so the last of 120 rows reads "Kalem 120 ğüşıöç", which
            // the PDF test searches for.
            cells[0].setText(QStringLiteral("Kalem %1 ğüşıöç").arg(row + 1), 0);
            for (size_t c = 1; c < cells.size(); ++c)
                cells[c].setNumber(row * 1000.5 + static_cast<double>(c), money);
        };
        // The body is not stored: the maker fills each row as it is read.
        table.makerRows = rows;
        return table;
    }

    QPushButton *listButton;
    int runs = 0;
    int exports = 0;
    // Off by default, so counting an export opens no save dialog.
    bool realExport = false;
    int tableRows = 120;
    int tableColumns = 4;
    int tablesMade = 0;
};

// openModal is given this pointer, and run checks that it is back to null once the window has
// closed.
CountingReport *Frm_Counting = nullptr;

class ReportWindowTest : public LedgerWindowFixture
{
protected:
    // The step runs once the modal window is showing and has been made active, so that key presses
    // reach it. After openModal returns, every scripted step must have run.
    void run(std::optional<QSize> clientSize, const std::function<void(CountingReport &)> &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            QApplication::setActiveWindow(&window);
            // The dialog the script receives is the CountingReport opened below.
            step(static_cast<CountingReport &>(window));
        });
        WindowOpener::openModal(Frm_Counting, clientSize);
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(Frm_Counting, nullptr);
    }

    FakePlatform platform;
};

TEST_F(ReportWindowTest, ListsOnShowingAndClosesByEscapeOrKapatClosingWhatItOpened)
{
    // Each way of closing is checked on a window of its own.
    for (const bool escape : {true, false}) {
        run(QSize(687, 473), [&](CountingReport &w) {
            // Showing alone has already run the report once.
            EXPECT_EQ(w.runs, 1) << "the report never opens empty";
            EXPECT_TRUE(ledger.Tbl_Rapor.isActive());
            EXPECT_EQ(w.headerStrip->titleLabel()->text(), QStringLiteral("DENEME"));
            w.listButton->click();
            w.cxButton26->click();
            EXPECT_EQ(w.runs, 2);
            EXPECT_EQ(w.exports, 1);
            if (escape)
                QTest::keyClick(w.listButton, Qt::Key_Escape, Qt::ShiftModifier);
            else
                w.cxButton5->click();
            EXPECT_FALSE(w.isVisible());
            // Closing the window also closes both the query table and the shared report dataset it
            // opened.
            EXPECT_FALSE(w.Tbl_Sorgu.isActive());
            EXPECT_FALSE(ledger.Tbl_Rapor.isActive());
        });
    }
}

TEST_F(ReportWindowTest, FixedSizeOrTheWholeWorkArea)
{
    run(QSize(687, 473), [](CountingReport &w) {
        EXPECT_EQ(w.size(), QSize(687, 473));
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        w.close();
    });
    // With no size given, the frame, not just the client area, must fill this work area exactly.
    platform.desktop().setWorkArea(QRect(60, 0, 1220, 1024));
    run(std::nullopt, [](CountingReport &w) {
        EXPECT_EQ(w.frameGeometry(), QRect(60, 0, 1220, 1024));
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        w.close();
    });
}

// "Yazdır" opens the print preview through the modal-window seam, on the pages the layout
// plans for the window's table: A4, landscape where the table is wide, "Sığdır" bringing
// the wide table onto fewer pages.
TEST_F(ReportWindowTest, YazdirPreviewsTheWindowsTableOnItsPages)
{
    struct Case
    {
        int columns;
        QPageLayout::Orientation orientation;
    };
    // Four columns (405 pixels) fit upright; sixteen (1,425 pixels) turn the page to landscape.
    for (const Case c : {Case{4, QPageLayout::Portrait}, Case{16, QPageLayout::Landscape}}) {
        run(QSize(687, 473), [&](CountingReport &w) {
            w.tableColumns = c.columns;
            EXPECT_EQ(w.printButton->text(), QStringLiteral("Yazdır"));
            EXPECT_EQ(w.printButton->parentWidget(), w.headerStrip);
            // A plan made apart from the window, over the same table and heading, gives the page
            // counts the preview must show both at full width and with fitWidth.
            TestTable table = CountingReport::makeTable(w.tableRows, c.columns);
            const PrintHeading heading = w.printHeading();
            TablePages plan(table, heading);
            const QPageLayout layout = plan.pageLayoutFor(PdfExport::defaultPageLayout());
            EXPECT_EQ(layout.orientation(), c.orientation);
            plan.layOut(layout.paintRect(QPageLayout::Point).size());
            TestTable fitTable = CountingReport::makeTable(w.tableRows, c.columns);
            TablePages fitPlan(fitTable, heading, {.fitWidth = true});
            fitPlan.layOut(layout.paintRect(QPageLayout::Point).size());
            ModalScript preview;
            preview.then([&](QDialog &dialog) {
                auto *p = qobject_cast<QPrintPreviewDialog *>(&dialog);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->printer()->pageLayout().orientation(), c.orientation);
                EXPECT_EQ(p->printer()->pageLayout().pageSize().id(), QPageSize::A4);
                EXPECT_EQ(TablePrint::previewPageCount(*p), plan.pageCount());
                QAction *fit = TablePrint::fitAction(*p);
                ASSERT_NE(fit, nullptr);
                EXPECT_EQ(fit->text(), QStringLiteral("Sığdır"));
                fit->setChecked(true);
                EXPECT_EQ(TablePrint::previewPageCount(*p), fitPlan.pageCount());
                // Unchecked again before closing, because the PDF export follows the last choice
                // left in the preview.
                fit->setChecked(false);
                dialog.close();
            });
            w.printButton->click();
            EXPECT_EQ(preview.pendingSteps(), 0);
            EXPECT_EQ(preview.opened(), QStringList{QStringLiteral("QPrintPreviewDialog")});
            // A single print builds the table once.
            EXPECT_EQ(w.tablesMade, 1);
            w.close();
        });
    }
    // The wide table takes more pages at full size than fitted.
    TestTable wide = CountingReport::makeTable(120, 16);
    TablePages full(wide, {});
    TablePages fitted(wide, {}, {.fitWidth = true});
    // Swapping width and height turns the default paint area to landscape.
    const QSizeF landscape = PdfExport::defaultPageLayout().paintRect(QPageLayout::Point).transposed().size();
    full.layOut(landscape);
    fitted.layOut(landscape);
    EXPECT_GT(full.pageCount(), fitted.pageCount());
}

// The PDF of "Excel'e Aktar >>" carries the company and user of the login, the window's
// caption and its filter in words.
TEST_F(ReportWindowTest, ThePdfIsHeadedByTheCompanyCaptionAndFilter)
{
    QTemporaryDir folder;
    // The heading takes the company and user from here; they are cleared after the run so later
    // tests print no heading from them.
    PrintHeading::setSignedIn(QStringLiteral("Güneş Işık Ltd."), QStringLiteral("çağrı"));
    const QString file = folder.filePath(QStringLiteral("rapor.pdf"));
    run(QSize(687, 473), [&](CountingReport &w) {
        w.realExport = true;
        // The next save-as dialog answers with this file and the PDF filter, so the export writes
        // a PDF.
        dialogs.saveAs(file, QStringLiteral("PDF Belgesi (*.pdf)"));
        w.cxButton26->click();
        w.close();
    });
    PrintHeading::setSignedIn({}, {});
    const QStringList pages = PdfReadBack::pages(file);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Güneş Işık Ltd.")));
        EXPECT_TRUE(page.contains(QStringLiteral("Deneme")));
        EXPECT_TRUE(page.contains(QStringLiteral("01.12.2026 – 31.12.2026, TL, İşlem Tarihi, Tümü")));
        EXPECT_TRUE(page.contains(QStringLiteral("çağrı")));
    }
    // The last row is looked for in all pages joined, since the body may run over more than one
    // page.
    EXPECT_TRUE(pages.join(u'\n').contains(QStringLiteral("Kalem 120 ğüşıöç")));
    EXPECT_EQ(PdfReadBack::info(file, QStringLiteral("Author")), QStringLiteral("Güneş Işık Ltd."));
    EXPECT_EQ(PdfReadBack::info(file, QStringLiteral("Title")), QStringLiteral("Deneme"));
}

// A printer that cannot print is named in the error: here one printing to a file in a
// folder that is not there.
TEST(TablePrintTest, APrinterThatFailsIsNamed)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("yok/baski.pdf"));
    // A high-resolution PDF printer aimed at a file in a folder that does not exist.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    TestTable table = CountingReport::makeTable(10, 4);
    try {
        TablePrint::paint(printer, table, {}, {});
        ADD_FAILURE() << "printed";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("yazdırılamadı"))) << e.message().toStdString();
    }
    // The same printer to a folder that is there prints every page.
    printer.setOutputFileName(folder.filePath(QStringLiteral("baski.pdf")));
    TablePrint::paint(printer, table, {}, {});
    // Ten rows of four columns fit on one page.
    EXPECT_EQ(PdfReadBack::pages(folder.filePath(QStringLiteral("baski.pdf"))).size(), 1);
}

// The PDF follows "Sığdır" as the user left it last in the preview.
TEST_F(ReportWindowTest, ThePdfFollowsTheLastSigdirChoice)
{
    QTemporaryDir folder;
    QList<int> pages;
    for (const bool fit : {false, true}) {
        const QString file = folder.filePath(QStringLiteral("rapor%1.pdf").arg(fit));
        run(QSize(687, 473), [&](CountingReport &w) {
            w.tableColumns = 16;
            ModalScript preview;
            preview.then([&](QDialog &dialog) {
                // Closing the preview only records the Sığdır choice; the export that follows uses
                // it.
                TablePrint::fitAction(static_cast<QPrintPreviewDialog &>(dialog))->setChecked(fit);
                dialog.close();
            });
            w.printButton->click();
            w.realExport = true;
            dialogs.saveAs(file, QStringLiteral("PDF Belgesi (*.pdf)"));
            w.cxButton26->click();
            w.close();
        });
        pages << static_cast<int>(PdfReadBack::pages(file).size());
    }
    // The remembered choice is reset so later tests start without one.
    PrintOptions::choose({});
    // Unfitted, the 16-column table takes more pages than fitted.
    EXPECT_GT(pages.at(0), pages.at(1));
}

} // namespace
