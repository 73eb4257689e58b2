// The pie chart of the period reports: a slice per row of the report, labelled and sized
// as the grid's rows, drawn when its tab is in front.

#include "PeriodFixture.h"
#include "PieChartDrawing.h"

#include <QChart>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>

namespace {

class PeriodChartTest : public PeriodFixture, public ::testing::WithParamInterface<Twin>
{
protected:
    const Twin &twin() const { return GetParam(); }
    bool expenses() const { return twin().table == QLatin1String("TBL_HARCAMA"); }

    static void showChart(PeriodReport &report)
    {
        report.cxPageControl1->setCurrentWidget(report.cxTabSheet2);
        ASSERT_TRUE(report.DBChart2->isVisible());
    }

    // The drawing as it is on screen now (from the chart module, which the tests link).
    static PieChartDrawing *drawn(PeriodReport &report) { return report.DBChart2->findChild<PieChartDrawing *>(); }
    // The drawing, brought up to date first.
    static PieChartDrawing *upToDate(PeriodReport &report)
    {
        return qobject_cast<PieChartDrawing *>(report.DBChart2->drawing());
    }

    // Label and amount of every slice.
    static Figures slices(PeriodReport &report)
    {
        Figures figures;
        const QStringList labels = report.DBChart2->sliceLabels();
        const QStringList amounts = report.DBChart2->sliceAmounts();
        for (int i = 0; i < labels.size(); ++i)
            figures.insert(labels.at(i), amounts.value(i));
        return figures;
    }
};

INSTANTIATE_TEST_SUITE_P(Twins, PeriodChartTest, ::testing::Values(ExpenseTwin, CollectionTwin),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(PeriodChartTest, ASlicePerRowInTheGridsOrder)
{
    runReport(twin(), [&](PeriodReport &report) {
        PeriodFilter twoMonths = month(2023, 1, 2);
        twoMonths.lastDate = QDate(2023, 2, 28);
        list(report, twoMonths);
        showChart(report);
        PieChartDrawing *drawing = upToDate(report);
        QPieSeries *series = drawing->series();
        DataGrid &grid = *report.cxGrid1;
        grid.footerText(0);   // every row read
        ASSERT_EQ(grid.rowCount(), expenses() ? 2 : 3);
        ASSERT_EQ(series->count(), grid.rowCount()) << "every group of this period has a positive sum";
        for (int row = 0; row < grid.rowCount(); ++row) {
            SCOPED_TRACE(row);
            const QPieSlice *slice = series->slices().at(row);
            const QString label = grid.displayText(row, 0);
            EXPECT_EQ(slice->label(), label.isEmpty() ? QStringLiteral("(Tanımsız)") : label);
            EXPECT_EQ(Formats::formatNumber(QStringLiteral(",0.00"), Money::fromDouble(slice->value())), grid.displayText(row, 1));
            EXPECT_FALSE(slice->isLabelVisible()) << "no marks on the slices";
            if (row > 0) {
                EXPECT_NE(slice->brush().color(), series->slices().at(row - 1)->brush().color());
            }
        }
        EXPECT_TRUE(drawing->sliceHint(series->slices().at(0)).startsWith(series->slices().at(0)->label() + u':'));
    });
}

TEST_P(PeriodChartTest, TitleLegendAndBackground)
{
    runReport(twin(), [&](PeriodReport &report) {
        showChart(report);
        QChart *chart = upToDate(report)->chart();
        EXPECT_EQ(chart->title(), twin().caption);
        EXPECT_TRUE(chart->titleFont().bold());
        EXPECT_EQ(chart->titleFont().pixelSize(), 13);
        EXPECT_EQ(chart->titleFont().families().value(0), QStringLiteral("Tahoma"));
        EXPECT_EQ(chart->legend()->font().families().value(0), QStringLiteral("Tahoma"));
        EXPECT_TRUE(chart->legend()->isVisible());
        EXPECT_EQ(chart->backgroundBrush().color(), report.palette().color(QPalette::Base));
        EXPECT_EQ(chart->backgroundPen().style(), Qt::NoPen);
        EXPECT_EQ(upToDate(report)->frameShape(), QFrame::NoFrame);
        // The palette: the first colours all differ.
        QSet<QRgb> colours;
        for (int i = 0; i < 12; ++i)
            colours.insert(DataPieChart::sliceColour(i).rgb());
        EXPECT_EQ(colours.size(), 12);
    });
}

// Records without a type make a row with an empty label in the grid and a slice named
// "(Tanımsız)" in the chart; a group without amounts or with a negative sum is a row of
// the grid but no slice.
TEST_P(PeriodChartTest, TheEmptyLabelAndSumsThatMakeNoSlice)
{
    runReport(twin(), [&](PeriodReport &report) {
        showChart(report);
        if (expenses()) {
            list(report, month(2023, 3));
            EXPECT_EQ(shown(report), (Figures{{"Kira", "500,00"}, {"", "100,00"}, {"Yemek", ""}}));
            EXPECT_EQ(slices(report), (Figures{{"Kira", "500,00"}, {"(Tanımsız)", "100,00"}}));
            list(report, month(2023, 12));
            EXPECT_EQ(shown(report), (Figures{{"Çay Ocağı", "-30,00"}}));
            EXPECT_TRUE(slices(report).isEmpty());
        } else {
            list(report, month(2023, 2));
            EXPECT_EQ(shown(report), (Figures{{"Vadeli Satış", "0,20"}, {"", "150,00"}}));
            EXPECT_EQ(slices(report), (Figures{{"Vadeli Satış", "0,20"}, {"(Tanımsız)", "150,00"}}));
            list(report, month(2024, 1));
            EXPECT_EQ(shown(report), (Figures{{"Peşin Satış", "-50,00"}}));
            EXPECT_TRUE(slices(report).isEmpty());
        }
        // By instrument, the empty label likewise.
        PeriodFilter byInstrument = month(2023, 1, 2);
        byInstrument.lastDate = QDate(2023, 3, 31);
        list(report, byInstrument);
        const Figures grid = shown(report);
        ASSERT_TRUE(grid.contains(QString()));
        EXPECT_TRUE(slices(report).contains(QStringLiteral("(Tanımsız)")));
        EXPECT_FALSE(slices(report).contains(QString()));
        EXPECT_EQ(slices(report).value(QStringLiteral("(Tanımsız)")), grid.value(QString()));
    });
}

// A period without records: an empty grid with a count of 0 and an empty pie.
TEST_P(PeriodChartTest, APeriodWithoutRecords)
{
    runReport(twin(), [&](PeriodReport &report) {
        list(report, month(2025, 1));
        EXPECT_EQ(report.cxGrid1->rowCount(), 0);
        EXPECT_EQ(report.cxGrid1->footerText(0), QStringLiteral(" 0"));
        EXPECT_EQ(report.cxGrid1->footerText(1), QStringLiteral("0,00"));
        showChart(report);
        EXPECT_EQ(upToDate(report)->series()->count(), 0);
    });
}

// The chart drawn while shown follows each run; run behind the grid, it catches up when
// its tab comes to the front.
TEST_P(PeriodChartTest, TheChartFollowsEachRun)
{
    runReport(twin(), [&](PeriodReport &report) {
        showChart(report);
        list(report, month(2023, 1));
        QCoreApplication::processEvents();
        EXPECT_EQ(drawn(report)->chart()->series().size(), 1);
        const int januarySlices = static_cast<int>(qobject_cast<QPieSeries *>(drawn(report)->chart()->series().at(0))->count());
        EXPECT_EQ(januarySlices, expenses() ? 2 : 1) << "drawn in the next turn of the event loop";

        report.cxPageControl1->setCurrentWidget(report.cxTabSheet1);
        PeriodFilter all = month(2023, 1, 2);
        all.firstDate = {};
        list(report, all);
        showChart(report);
        QStringList labels = report.DBChart2->sliceLabels();
        QStringList rows;
        for (const QString &label : shown(report).keys())
            rows << (label.isEmpty() ? QStringLiteral("(Tanımsız)") : label);
        labels.sort();
        rows.sort();
        EXPECT_EQ(labels, rows);
    });
}

} // namespace
