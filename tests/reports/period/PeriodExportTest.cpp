// "Excel'e Aktar >>" of the period reports saves the grid, whichever tab is in front.

#include "../print/GridOnPages.h"
#include "DataGrid.h"
#include "DataPieChart.h"
#include "PieDrawing.h"
#include "PeriodFixture.h"
#include "PrintHeading.h"
#include "XlsReadBack.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Runs each test once per twin, expenses and collections, and gives each run a temporary directory
// whose contents are checked after the report window has closed.
class PeriodExportTest : public PeriodFixture, public ::testing::WithParamInterface<Twin>
{
protected:
    const Twin &twin() const { return GetParam(); }
    // The export tests save into this directory, and the directory is removed along with the
    // fixture, so the `filesIn` checks only see what the current test wrote.
    QTemporaryDir dir;
};

INSTANTIATE_TEST_SUITE_P(Twins, PeriodExportTest, ::testing::Values(ExpenseTwin, CollectionTwin),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(PeriodExportTest, TheGridIsSavedWhileTheChartIsInFront)
{
    const bool expenses = twin().table == QLatin1String("TBL_HARCAMA");
    // The dialog is given the name "rapor" with no extension, so this checks that the export adds
    // ".xls" itself. The check after `runReport` also proves no other file was written.
    const QString file = dir.filePath(QStringLiteral("rapor.xls"));
    runReport(twin(), [&](PeriodReport &report) {
        PeriodFilter filter = month(2023, 1);
        // `month` fills in TL, transaction date and the grouping by type; widening the end date
        // turns the period into 01.01.2023 to 31.12.2024.
        filter.lastDate = QDate(2024, 12, 31);
        list(report, filter);
        report.cxPageControl1->setCurrentWidget(report.cxTabSheet2);
        ASSERT_TRUE(report.DBChart2->isVisible());
        dialogs.saveAs(dir.filePath(QStringLiteral("rapor")));
        report.cxButton26->click();
        // An empty list means no message box came up during the save.
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(report.cxPageControl1->currentWidget(), report.cxTabSheet2) << "the chart stays in front";

        const ReadBook book = readXls(file);
        ASSERT_EQ(book.sheets.size(), 1);
        const ReadSheet &sheet = book.sheets.first();
        // The expected groups are worked out record by record from the table by the fixture, not
        // by the report, so the two sources are independent.
        const Figures want = expected(twin(), filter);
        // The sheet has a caption row, one row per group, then the footer. For example, three
        // groups give five rows.
        ASSERT_EQ(sheet.rows, 1 + want.size() + 1) << "captions, a row per group, the footer";
        EXPECT_EQ(sheet.texts(0), (QStringList{expenses ? QStringLiteral("Harcama Türü") : QStringLiteral("Tahsilat Türü"),
                                               expenses ? QStringLiteral("Harcama") : QStringLiteral("Tahsilat")}));
        Money sum;
        for (int row = 1; row <= want.size(); ++row) {
            const ReadCell &amount = sheet.at(row, 1);
            const QString label = sheet.at(row, 0).text();
            ASSERT_TRUE(want.contains(label)) << label.toStdString();
            // A group whose records have no amounts appears as a blank cell and adds nothing to
            // the running sum.
            if (want.value(label).isEmpty()) {
                EXPECT_EQ(amount.kind, QStringLiteral("blank")) << "a group without amounts has an empty sum";
                continue;
            }
            ASSERT_EQ(amount.kind, QStringLiteral("number")) << "amounts are numbers, not text";
            EXPECT_EQ(Formats::formatNumber(QStringLiteral(",0.00"), Money::fromDouble(amount.number())), want.value(label));
            sum += Money::fromDouble(amount.number());
        }
        // The footer comes right after the last group. Its first cell holds the number of groups
        // and its second the sum of the amounts read back from the sheet.
        const int footer = static_cast<int>(want.size()) + 1;
        EXPECT_EQ(sheet.at(footer, 0).number(), want.size());
        EXPECT_EQ(Money::fromDouble(sheet.at(footer, 1).number()), sum);
        EXPECT_EQ(Formats::formatNumber(QStringLiteral(",0.00"), sum), total(want));
    });
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("rapor.xls")});
}

// The PDF: the company, the report's caption and its filter in words on every page, every
// group with its amount as the grid shows it, the count and the total.
TEST_P(PeriodExportTest, ThePdfHoldsTheGridUnderTheFilterInWords)
{
    const QString file = dir.filePath(QStringLiteral("rapor.pdf"));
    // The company and user set here appear in the page headings. They are cleared after the run so
    // that later tests start without them.
    PrintHeading::setSignedIn(QStringLiteral("Deneme Şirketi"), QStringLiteral("ayşe"));
    runReport(twin(), [&](PeriodReport &report) {
        PeriodFilter filter = month(2023, 1);
        filter.lastDate = QDate(2024, 12, 31);
        list(report, filter);
        // Choosing the PDF filter in the save dialog makes the same button write a PDF instead of
        // a spreadsheet.
        dialogs.saveAs(file, QStringLiteral("PDF Belgesi (*.pdf)"));
        report.cxButton26->click();
        EXPECT_TRUE(dialogs.shown().isEmpty());
        const QStringList pages = PdfReadBack::pages(file);
        ASSERT_FALSE(pages.isEmpty());
        const QString display = twin().table == QLatin1String("TBL_HARCAMA") ? QStringLiteral("Harcama Türü")
                                                                           : QStringLiteral("Tahsilat Türü");
        EXPECT_EQ(report.filterInWords(),
                  QStringLiteral("01.01.2023 – 31.12.2024, TL, İşlem Tarihi, Tümü, ") + display);
        GridOnPages::expectHeadedPages(pages, {QStringLiteral("Deneme Şirketi"), report.windowTitle(), report.filterInWords()});
        // The grid, then the pie chart on a page of its own: its slices in their colours,
        // the legend naming each with its amount and share.
        ASSERT_GE(pages.size(), 2);
        // Every page except the last must carry the grid; the last page is kept for the chart.
        GridOnPages::expectGridOnPages(*report.cxGrid1, pages.mid(0, pages.size() - 1));
        const QList<PieSliceData> slices = report.DBChart2->slices();
        ASSERT_FALSE(slices.isEmpty());
        const QImage chart = PdfReadBack::pageImage(file, static_cast<int>(pages.size()));
        for (const PieSliceData &slice : slices) {
            EXPECT_TRUE(pages.last().simplified().contains(slice.hint.simplified())) << slice.hint.toStdString();
            // Each slice's colour must cover more than 20 pixels of the chart page, and its hint
            // text must appear on that page.
            EXPECT_GT(PdfReadBack::pixelsOf(chart, slice.colour), 20) << slice.label.toStdString();
        }
        EXPECT_EQ(PdfReadBack::pageSizes(file).value(0), QStringLiteral("595 x 842 pts (A4)"));
    });
    PrintHeading::setSignedIn({}, {});
}

// Cancelling the dialog writes nothing.
TEST_P(PeriodExportTest, CancellingWritesNothing)
{
    runReport(twin(), [&](PeriodReport &report) {
        // No answer is queued for the dialog, so the save request is recorded and then cancelled.
        report.cxButton26->click();
        EXPECT_EQ(dialogs.saveRequests().size(), 1);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    });
    // After the cancel the directory must still be empty.
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

} // namespace
