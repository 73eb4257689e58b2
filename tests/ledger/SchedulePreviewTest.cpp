// The schedule's rows in a grid: replaced as a whole, never typed over, and a grid that
// outlives its rows.

#include "DataGrid.h"
#include "GridModel.h"
#include "ScheduleRowSource.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A plan for 100.00 (fromScaled(10000, 2)) in count instalments from 31.01.2026 on day 31; only
// its rows are kept.
QList<InstalmentSchedule::Instalment> plan(int count)
{
    return InstalmentSchedule::compute({Money::fromScaled(10000, 2), count, QDate(2026, 1, 31), 31, 0}).rows;
}

// Builds a two-column grid of due date and amount with a count footer and a sum footer, bound to
// source and owned by parent.
DataGrid *previewOver(ScheduleRowSource &source, QWidget *parent)
{
    auto *grid = new DataGrid(parent);
    grid->setColumns({GridColumn{.caption = QStringLiteral("Vade Tarihi"), .fieldName = QStringLiteral("VADE_TARIHI")},
                      GridColumn{.caption = QStringLiteral("Taksit Tutarı"), .fieldName = QStringLiteral("TAKSIT_TUTARI"),
                                 .numberPattern = QStringLiteral(",0.00 ;-,0.00 ")}});
    grid->setSummaries({GridSummary{.column = 0, .kind = GridSummary::Kind::Count,
                                    .pattern = QStringLiteral("Taksit Sayısı : ,0")},
                        GridSummary{.column = 1, .kind = GridSummary::Kind::Sum,
                                    .pattern = QStringLiteral(",0.00 ;-,0.00 ")}});
    grid->setRowSource(&source);
    return grid;
}

} // namespace

TEST(SchedulePreview, RowsAreReplacedWholeAndNeverTypedOver)
{
    QWidget window;
    ScheduleRowSource source;
    DataGrid *grid = previewOver(source, &window);
    // The tester checks the grid's model after every change in this test and reports failures
    // through QtTest.
    QAbstractItemModelTester tester(&grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->footerText(0), QStringLiteral("Taksit Sayısı : 0"));

    source.setRows(plan(3));
    ASSERT_EQ(grid->rowCount(), 3);
    // Day 31 falls on 28.02.2026 in February.
    EXPECT_EQ(grid->displayText(1, 0), QStringLiteral("28.02.2026"));
    // The third row is 33,34 and the total is 100,00, so the first two rows share 66,66.
    EXPECT_EQ(grid->displayText(2, 1), QStringLiteral("33,34 "));
    EXPECT_EQ(grid->footerText(1), QStringLiteral("100,00 "));

    // The rows are the plan as computed: a value written into them changes nothing.
    source.moveTo(2);
    EXPECT_EQ(source.currentRow(), 2);
    // Both writes to the current row are dropped; the source never enters editing.
    source.setValue(0, QStringLiteral("01.06.2026"));
    source.setValue(1, QStringLiteral("1.000,5"));
    EXPECT_FALSE(source.isEditing());
    source.moveTo(0);
    // Moving off the row posts nothing: the rows still equal a freshly computed plan.
    EXPECT_EQ(source.rows(), plan(3));
    EXPECT_EQ(grid->displayText(2, 0), QStringLiteral("31.03.2026"));
    EXPECT_EQ(grid->displayText(2, 1), QStringLiteral("33,34 "));
    EXPECT_EQ(grid->footerText(1), QStringLiteral("100,00 "));

    // Replacing the rows with twelve updates the count footer, while the total stays 100,00.
    source.setRows(plan(12));
    EXPECT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(grid->footerText(0), QStringLiteral("Taksit Sayısı : 12"));
    EXPECT_EQ(grid->footerText(1), QStringLiteral("100,00 "));
}

TEST(SchedulePreview, AGridWhoseRowsAreFreedFirstShowsNothing)
{
    QWidget window;
    auto *source = new ScheduleRowSource;
    DataGrid *grid = previewOver(*source, &window);
    source->setRows(plan(3));
    window.show();
    QApplication::processEvents();
    // The source is freed while the grid lives; the grid lets go of it, showing no rows and
    // holding a null source.
    delete source;
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->rowSource(), nullptr);
    // A second pass lets any queued paint run against the emptied grid.
    QApplication::processEvents();
}
