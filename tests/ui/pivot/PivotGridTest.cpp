// The pivot grid: what it shows of its records, collapsing and expanding by a click,
// headers dropped on another area, the value filter drop-down, and the work on a worker
// thread: the window answers meanwhile, "Lütfen bekleyin..." covers a long one, and only
// the latest request's result is shown.

#include "PivotFieldArea.h"
#include "PivotFilterPopup.h"
#include "PivotGrid.h"
#include "PivotTestData.h"
#include "PivotView.h"
#include "PivotWaitOverlay.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class PivotGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(900, 600);
        grid.setFields(monthlyFields());
        records = randomRecords(1000, 42u);
        grid.setInput(std::make_shared<const PivotInput>(inputOf(records)));
        grid.show();
        grid.waitForResult();
    }

    void TearDown() override { PivotGrid::setWorkerGate({}); }

    // The row header cell of a group, by its text.
    const PivotLayout::HeaderCell *rowHeader(const QString &text) const
    {
        for (const PivotLayout::HeaderCell &h : grid.layout().rowHeaders())
            if (h.text == text)
                return &h;
        return nullptr;
    }

    // Drops the field's header on the area at x, as a drag would.
    void drop(const QString &field, PivotArea to, int x)
    {
        PivotFieldArea *source = grid.area(grid.field(field).area);
        std::unique_ptr<QMimeData> data(source->button(field)->makeMimeData());
        PivotFieldArea *target = grid.area(to);
        const QPointF at(x, target->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QApplication::processEvents();
        grid.waitForResult();
    }

    Money totalOf(const std::function<bool(const TestRecord &)> &takes = {}) const
    {
        Money total;
        for (const TestRecord &r : records)
            if (!takes || takes(r))
                total += r.amount.value_or(Money());
        return total;
    }

    PivotGrid grid;
    std::vector<TestRecord> records;
};

TEST_F(PivotGridTest, ShowsTheSumsOfItsRecordsWithTheirTotals)
{
    const PivotLayout &layout = grid.layout();
    ASSERT_FALSE(layout.isEmpty());
    const int last = layout.rowCount() - 1;
    EXPECT_EQ(layout.value(last, layout.columnCount() - 1), totalOf());
    // The view is as wide as its columns and draws every header.
    EXPECT_EQ(grid.view()->columnLeft(layout.columnCount()), grid.view()->columnLeft(0) + [&] {
        int w = 0;
        for (int c = 0; c < layout.columnCount(); ++c)
            w += grid.view()->columnWidth(c);
        return w;
    }());
    QStringList headers;
    for (PivotArea a : {PivotArea::Data, PivotArea::Column, PivotArea::Row})
        for (PivotFieldButton *b : grid.area(a)->buttons())
            headers << b->fieldName();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Tutar"), QStringLiteral("Ay"), QStringLiteral("Aylar"), QStringLiteral("Tarih")}));
    EXPECT_FALSE(grid.isFilterAreaVisible());
    // Each cell's text fits its column.
    const QFontMetrics fm(grid.view()->font());
    for (int c = 0; c < layout.columnCount(); ++c)
        EXPECT_LE(fm.horizontalAdvance(layout.text(last, c)), grid.view()->columnWidth(c));
}

TEST_F(PivotGridTest, AClickOnAGroupsBoxCollapsesAndExpandsIt)
{
    const int before = grid.layout().rowCount();
    const PivotLayout::HeaderCell *mart = rowHeader(monthName(3));
    ASSERT_TRUE(mart);
    ASSERT_TRUE(mart->expanded);
    const int dates = static_cast<int>(grid.result()->rows().node(mart->node).children.size());
    const int node = mart->node;
    QWidget *header = grid.view()->rowHeader();
    QTest::mouseClick(header, Qt::LeftButton, {}, PivotView::expandBox(grid.view()->headerRect(PivotArea::Row, *mart)).center());
    EXPECT_EQ(grid.layout().rowCount(), before - dates);
    EXPECT_FALSE(grid.isExpanded(PivotArea::Row, node));
    mart = rowHeader(monthName(3));
    ASSERT_TRUE(mart);
    EXPECT_FALSE(mart->expanded);
    EXPECT_FALSE(grid.isBusy()) << "collapsing lays the sums out anew without adding up";
    // The collapsed line carries the month's totals.
    for (int c = 0; c < grid.layout().columnCount(); ++c)
        EXPECT_EQ(grid.layout().value(mart->firstLine, c), grid.result()->sum(node, grid.layout().columnLine(c).node, 0));

    // A double click on the group's text expands it again.
    QTest::mouseDClick(header, Qt::LeftButton, {}, grid.view()->headerRect(PivotArea::Row, *mart).center());
    EXPECT_EQ(grid.layout().rowCount(), before);

    // Every group of a field at once.
    grid.setFieldExpanded(QStringLiteral("Aylar"), false);
    EXPECT_EQ(grid.layout().rowCount(), static_cast<int>(grid.result()->rows().root().children.size()) + 1);
    grid.setFieldExpanded(QStringLiteral("Aylar"), true);
    EXPECT_EQ(grid.layout().rowCount(), before);
}

TEST_F(PivotGridTest, HeadersDroppedOnAnotherAreaMoveTheirFields)
{
    // The dates across the top, after the month numbers.
    PivotFieldArea *columns = grid.area(PivotArea::Column);
    drop(QStringLiteral("Tarih"), PivotArea::Column, columns->width() - 5);
    EXPECT_EQ(grid.field(QStringLiteral("Tarih")).area, PivotArea::Column);
    EXPECT_EQ(grid.result()->columns().depth(), 2);
    EXPECT_EQ(grid.result()->rows().depth(), 1);
    EXPECT_EQ(grid.area(PivotArea::Column)->buttons().last()->fieldName(), QStringLiteral("Tarih"));
    EXPECT_EQ(grid.layout().value(grid.layout().rowCount() - 1, grid.layout().columnCount() - 1), totalOf());

    // Before the month numbers, dropped left of them.
    drop(QStringLiteral("Tarih"), PivotArea::Column, 2);
    EXPECT_EQ(grid.area(PivotArea::Column)->buttons().first()->fieldName(), QStringLiteral("Tarih"));

    // A data field is not taken by the other areas, nor a grouping field by the data area.
    std::unique_ptr<QMimeData> data(grid.area(PivotArea::Data)->button(QStringLiteral("Tutar"))->makeMimeData());
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.area(PivotArea::Row), &enter);
    EXPECT_FALSE(enter.isAccepted());

    // Into the filter area shown on request; its value filter still applies there.
    grid.setFilterAreaVisible(true);
    drop(QStringLiteral("Aylar"), PivotArea::Filter, 5);
    EXPECT_EQ(grid.field(QStringLiteral("Aylar")).area, PivotArea::Filter);
    grid.setHiddenValues(QStringLiteral("Aylar"), {monthName(1)});
    grid.waitForResult();
    EXPECT_EQ(grid.layout().value(grid.layout().rowCount() - 1, grid.layout().columnCount() - 1),
              totalOf([](const TestRecord &r) { return r.month != 1; }));
}

TEST_F(PivotGridTest, TheValueFilterDropDownOffersEveryValueAndKeepsTheTickedOnes)
{
    PivotFilterPopup *popup = grid.openValueFilter(QStringLiteral("Aylar"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->width(), 150);
    QStringList expected = {PivotFilterPopup::emptyText()};
    for (int m = 1; m <= 12; ++m)
        expected << monthName(m);
    EXPECT_EQ(popup->texts(), expected) << "in month order, the empty name first";
    popup->setChecked(monthName(2), false);
    popup->setChecked(PivotFilterPopup::emptyText(), false);
    popup->accept();
    grid.waitForResult();
    const Money kept = totalOf([](const TestRecord &r) { return r.month != 2 && r.month != 0; });
    EXPECT_EQ(grid.layout().value(grid.layout().rowCount() - 1, grid.layout().columnCount() - 1), kept);
    EXPECT_EQ(grid.field(QStringLiteral("Aylar")).hiddenValues.size(), 2);

    // Opened again it shows what is left out; "(Tümünü Göster)" ticks everything again,
    // and with nothing ticked "Tamam" waits.
    popup = grid.openValueFilter(QStringLiteral("Aylar"));
    EXPECT_FALSE(popup->isChecked(monthName(2)));
    EXPECT_TRUE(popup->isChecked(monthName(3)));
    popup->setAllChecked(false);
    EXPECT_FALSE(popup->okButton()->isEnabled());
    popup->setAllChecked(true);
    EXPECT_TRUE(popup->okButton()->isEnabled());
    QTest::mouseClick(popup->okButton(), Qt::LeftButton);
    grid.waitForResult();
    EXPECT_EQ(grid.layout().value(grid.layout().rowCount() - 1, grid.layout().columnCount() - 1), totalOf());

    // "İptal" changes nothing; the data field has no filter.
    popup = grid.openValueFilter(QStringLiteral("Ay"));
    popup->setAllChecked(false);
    QTest::mouseClick(popup->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(grid.field(QStringLiteral("Ay")).hiddenValues.isEmpty());
    EXPECT_FALSE(grid.openValueFilter(QStringLiteral("Tutar")));
}

TEST_F(PivotGridTest, AClickOnAHeaderTurnsTheOrderOfItsValuesRound)
{
    PivotFieldButton *ay = grid.area(PivotArea::Column)->button(QStringLiteral("Ay"));
    QTest::mouseClick(ay, Qt::LeftButton, {}, QPoint(8, ay->height() / 2));
    QApplication::processEvents();
    grid.waitForResult();
    EXPECT_TRUE(grid.field(QStringLiteral("Ay")).descending);
    EXPECT_EQ(grid.layout().columnHeaders().front().text, QStringLiteral("12"));
}

// The worker is held at its gate while the test looks at the window.
class HeldWorker
{
public:
    HeldWorker()
    {
        PivotGrid::setWorkerGate([this] {
            m_arrived.release();
            m_open.acquire();
        });
    }
    ~HeldWorker()
    {
        PivotGrid::setWorkerGate({});
        m_open.release(100);
    }
    // Lets the computations that are waiting (and the next ones) go.
    void release(int count) { m_open.release(count); }
    bool arrived(int count) { return m_arrived.tryAcquire(count, 5000); }

private:
    QSemaphore m_arrived;
    QSemaphore m_open;
};

TEST_F(PivotGridTest, WhileItAddsUpTheWindowAnswersAndALongWaitIsCoveredBelowTheTextPleaseWait)
{
    HeldWorker worker;
    QSignalSpy shown(&grid, &PivotGrid::resultShown);
    const PivotLayout before = grid.layout();
    grid.setHiddenValues(QStringLiteral("Aylar"), {monthName(1)});
    ASSERT_TRUE(worker.arrived(1));
    EXPECT_TRUE(grid.isBusy());

    // The event loop runs: a timer of the window fires while the sums are being made.
    bool answered = false;
    QTimer::singleShot(10, &grid, [&] { answered = true; });
    QTest::qWait(400);
    EXPECT_TRUE(answered);
    // After a quarter second the last picture is covered with the text.
    ASSERT_TRUE(grid.waitOverlay()->isVisible());
    EXPECT_EQ(grid.waitOverlay()->geometry(), grid.rect());
    EXPECT_EQ(shown.count(), 0) << "the last picture stays until the new sums are there";
    EXPECT_EQ(grid.layout().rowCount(), before.rowCount());
    const QImage picture = grid.waitOverlay()->grab().toImage();
    EXPECT_FALSE(picture.isNull());

    // A newer request supersedes the one under way: only its result is shown.
    grid.setHiddenValues(QStringLiteral("Aylar"), {monthName(2)});
    ASSERT_TRUE(worker.arrived(1));
    worker.release(2);
    grid.waitForResult();
    QTest::qWait(50);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(grid.result()->fields().at(PivotEngine::fieldIndex(grid.fields(), QStringLiteral("Aylar"))).hiddenValues,
              QList<QVariant>{monthName(2)});
    EXPECT_EQ(grid.layout().value(grid.layout().rowCount() - 1, grid.layout().columnCount() - 1),
              totalOf([](const TestRecord &r) { return r.month != 2; }));
    EXPECT_FALSE(grid.isBusy());
    EXPECT_FALSE(grid.waitOverlay()->isVisible());
}

TEST_F(PivotGridTest, AQuickComputationShowsNoWaitText)
{
    grid.setHiddenValues(QStringLiteral("Aylar"), {monthName(1)});
    QSignalSpy busy(&grid, &PivotGrid::busyChanged);
    ASSERT_TRUE(busy.wait(5000));
    QTest::qWait(300);
    EXPECT_FALSE(grid.isBusy());
    EXPECT_FALSE(grid.waitOverlay()->isVisible());
}

TEST_F(PivotGridTest, NoRecordsGiveAnEmptyGrid)
{
    grid.setInput(std::make_shared<const PivotInput>(inputOf({})));
    grid.waitForResult();
    EXPECT_TRUE(grid.layout().isEmpty());
    EXPECT_EQ(grid.layout().columnCount(), 0);
    // Still drawn without fault, with the field headers to arrange.
    EXPECT_FALSE(grid.grab().isNull());
    EXPECT_EQ(grid.area(PivotArea::Row)->buttons().size(), 2);
}

} // namespace
