// Where the pages break, computed from the row counts alone on a fixed page: every row on
// exactly one page in order, no page fuller than its room, the totals after the last row
// and never cut from it, the label column repeated where the columns go on, landscape and
// "sığdır" for wide tables. The pages are painted on a PDF of that page and read back to
// see each row where the plan put it.

#include "PdfExport.h"
#include "PdfReadBack.h"
#include "PrintTables.h"
#include "TablePages.h"

#include <QRectF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QSizeF SmallPage(400, 500);   // printable points

PrintHeading heading()
{
    return {QStringLiteral("Örnek Şirket"), QStringLiteral("Harcamalar"), QStringLiteral("01.12.2026 – 31.12.2026"),
            QStringLiteral("ayşe"), QDateTime(QDate(2026, 12, 14), QTime(9, 30))};
}

int perPage()
{
    TestTable table = PrintTables::expenses(1);
    TablePages pages(table, heading());
    pages.layOut(SmallPage);
    return pages.rowsPerPage();
}

TEST(TablePagesTest, RowsBreakIntoPagesWithTheTotalsAfterTheLast)
{
    const int room = perPage();
    ASSERT_GT(room, 10);
    struct Case
    {
        int rows;
        int pages;
        int rowsOnLast;
    };
    const Case cases[] = {
        {1, 1, 1},
        {room - 1, 1, room - 1},            // the totals fit under the rows
        {room, 2, 0},                       // a full page: the totals on one of their own
        {room + 1, 2, 1},
        {2 * room + 5, 3, 5},
    };
    for (const Case &c : cases) {
        TestTable table = PrintTables::expenses(c.rows);
        TablePages pages(table, heading());
        pages.layOut(SmallPage);
        ASSERT_EQ(pages.pageCount(), c.pages) << c.rows;
        int next = 0;
        for (int p = 0; p < pages.pageCount(); ++p) {
            const TablePages::Page page = pages.page(p);
            EXPECT_EQ(page.firstRow, next) << c.rows << " page " << p;
            EXPECT_LE(page.rows, room);
            EXPECT_EQ(page.totals, p == pages.pageCount() - 1);
            EXPECT_FALSE(page.noRecords);
            next += page.rows;
        }
        EXPECT_EQ(next, c.rows);
        EXPECT_EQ(pages.page(pages.pageCount() - 1).rows, c.rowsOnLast) << c.rows;
        // Nothing is read to know it.
        EXPECT_EQ(table.bodyReads, 0);
        // What the page holds fits on it: heading, captions, rows, totals, foot.
        EXPECT_LE((room + 1) * pages.rowHeight(), SmallPage.height());
    }
}

TEST(TablePagesTest, AnEmptyTableIsOnePageSayingSo)
{
    TestTable table = PrintTables::expenses(0);
    TablePages pages(table, heading());
    pages.layOut(SmallPage);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_TRUE(pages.page(0).noRecords);
    EXPECT_EQ(pages.page(0).rows, 0);
}

TEST(TablePagesTest, WideTablesTurnTheColumnsOntoFurtherPagesWithTheLabelColumn)
{
    TestTable table = PrintTables::months(10);
    TablePages pages(table, heading());
    // Portrait A4 is too narrow: landscape.
    const QPageLayout layout = pages.pageLayoutFor(PdfExport::defaultPageLayout());
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    pages.layOut(layout.paintRect(QPageLayout::Point).size());
    ASSERT_EQ(pages.slices().size(), 2);
    EXPECT_EQ(pages.pageCount(), 2);
    QList<int> seen;
    for (const QList<int> &slice : pages.slices()) {
        EXPECT_EQ(slice.first(), 0);
        seen << slice.mid(1);
        qreal width = 0;
        for (const int c : slice)
            width += table.widths.at(c) * 0.75;
        EXPECT_LE(width, layout.paintRect(QPageLayout::Point).width() + 0.01);
    }
    QList<int> all;
    for (int c = 1; c < 14; ++c)
        all << c;
    EXPECT_EQ(seen, all);

    // A narrow table stays portrait.
    TestTable narrow = PrintTables::expenses(3);
    EXPECT_EQ(TablePages(narrow, heading()).pageLayoutFor(PdfExport::defaultPageLayout()).orientation(),
              QPageLayout::Portrait);
}

TEST(TablePagesTest, FittingScalesDownToSixPointsAndNoFurther)
{
    TestTable table = PrintTables::months(10);
    // A little too wide: scaled to fit, one group of columns.
    const qreal width = table.widths.size() > 0 ? 0.75 * (221 + 13 * 85) : 0;
    {
        TablePages pages(table, heading(), {.fitWidth = true});
        pages.layOut(QSizeF(width * 0.9, 500));
        EXPECT_NEAR(pages.scale(), 0.9, 0.001);
        EXPECT_EQ(pages.slices().size(), 1);
    }
    // Far too wide: 6 points (a scale of 3/4), and the rest on further pages.
    {
        TablePages pages(table, heading(), {.fitWidth = true});
        pages.layOut(QSizeF(width * 0.5, 500));
        EXPECT_NEAR(pages.scale(), 0.75, 0.001);
        EXPECT_GT(pages.slices().size(), 1);
    }
    // Without the choice nothing is scaled.
    TablePages pages(table, heading());
    pages.layOut(QSizeF(width * 0.9, 500));
    EXPECT_EQ(pages.scale(), 1);
    EXPECT_EQ(pages.slices().size(), 2);
}

// The plan and the paper agree: each row on the page the plan gives it, the captions and
// the heading on every page, "Sayfa N / M" at every foot.
TEST(TablePagesTest, ThePrintedPagesFollowThePlan)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int room = perPage();
    const int rows = 2 * room + 7;
    TestTable table = PrintTables::expenses(rows);
    const QString file = dir.filePath(QStringLiteral("sayfalar.pdf"));
    const QPageLayout small(QPageSize(SmallPage + QSizeF(40, 40), QPageSize::Point), QPageLayout::Portrait,
                            QMarginsF(20, 20, 20, 20), QPageLayout::Point);
    ASSERT_TRUE(PdfExport::write(file, table, heading(), {}, {}, small));
    const QStringList pages = PdfReadBack::pages(file);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QString &text = pages.at(p);
        EXPECT_TRUE(text.contains(QStringLiteral("Örnek Şirket"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("01.12.2026 – 31.12.2026"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Açıklama"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Sayfa %1 / 3").arg(p + 1))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("14.12.2026 09:30:00"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("ayşe"))) << p;
    }
    for (int r = 0; r < rows; ++r) {
        const int page = r / room;
        EXPECT_TRUE(pages.at(page).contains(PrintTables::description(r))) << r;
        EXPECT_FALSE(pages.at((page + 1) % 3).contains(PrintTables::description(r))) << r;
    }
}

} // namespace
