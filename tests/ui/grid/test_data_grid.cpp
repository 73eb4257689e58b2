// The grid widget on the offscreen platform over real datasets: footers, bands, the
// current row, incremental search, check boxes, editing in place, filters and hints.

#include "DataGrid.h"
#include "GridFixture.h"
#include "GridFooter.h"
#include "GridHeader.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

class DataGridTest : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // The size is fixed before showing, so the scroll and column-width tests see the same
        // viewport every run.
        grid.resize(600, 300);
    }

    void TearDown() override
    {
        // gtest evaluates the streamed message only on failure, so last() is read only when a box
        // was recorded. Tests that expect a box must clear dialogs before the end.
        EXPECT_TRUE(dialogs.shown().isEmpty()) << "unexpected box: " << dialogs.last().text.toStdString();
    }

    // Shows the grid and lets it lay itself out and fetch what it shows.
    void show()
    {
        grid.show();
        settle();
    }

    void settle()
    {
        // The grid fetches rows as it lays out. The loop repeats rounds of events until a round
        // leaves rowCount unchanged. Starting at -1 forces at least one round. For example, 0
        // becomes 25 after one round, 25 stays 25 after the next, and the loop stops.
        for (int rows = -1; rows != grid.rowCount();) {
            rows = grid.rowCount();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        }
    }

    // Key clicks carrying any text, Turkish letters included.
    static void type(QWidget *widget, const QString &text)
    {
        // Key_unknown with text lets letters that have no Qt key code, such as ç or İ, still reach
        // the widget as typed text.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QTableView *middle() const { return grid.bandView(GridBand::Middle); }

    QPoint cellCentre(QTableView *view, int row, int column) const
    {
        return view->visualRect(view->model()->index(row, column)).center();
    }

    void click(QTableView *view, int row, int column)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, column));
    }

    // Types into the current cell: the first key opens the editor, the rest go into it.
    QLineEdit *typeInCell(QTableView *view, const QString &text)
    {
        // The first key goes to the view and opens the editor, and its text ends up in the editor
        // too. A later test stores the whole "Kırtasiye". This returns null when no editor opened,
        // and callers assert on that.
        type(view, text.left(1));
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        if (editor)
            type(editor, text.mid(1));
        return editor;
    }

    // This is the row in the middle band's view, after sorting and filtering. ds.currentRow()
    // counts dataset rows, and grid.sourceRow maps the first to the second.
    int currentRow() const { return middle()->currentIndex().row(); }

    ScriptedDialogs dialogs;   // any error box is recorded, never shown
    DataGrid grid;
};

// These are indexes into the list that expenseColumns returns.
constexpr int DateColumn = 0, TextColumn = 1, AmountColumn = 2, PaidColumn = 3;

QList<GridColumn> expenseColumns()
{
    return {
        {.caption = QStringLiteral("Tarih"), .fieldName = QStringLiteral("TARIH"), .width = 80},
        {.caption = QStringLiteral("Açıklama"), .fieldName = QStringLiteral("ACIKLAMA"), .width = 174},
        {.caption = QStringLiteral("Harcama"), .fieldName = QStringLiteral("HARCAMA"), .width = 85},
        {.caption = QStringLiteral("Ödendi"), .fieldName = QStringLiteral("ODENDI"), .width = 39, .checkBox = true},
    };
}

// ID is hidden but bound, so sorting by column 1 orders the rows by key.
const QList<GridColumn> TypeColumns = {
    {.caption = QStringLiteral("Harcama Türü"), .fieldName = QStringLiteral("HARCAMA_TURU"), .width = 200},
    {.caption = QStringLiteral("No"), .fieldName = QStringLiteral("ID"), .visible = false},
};

// The names in Turkish alphabetical order.
const QStringList SortedNames = {
    QStringLiteral("Cem"), QStringLiteral("Çağrı"), QStringLiteral("Dag"), QStringLiteral("Dağ"),
    QStringLiteral("Dah"), QStringLiteral("Irmak"), QStringLiteral("İnci"), QStringLiteral("Ok"),
    QStringLiteral("Zeki"),
};

QStringList shuffledNames()
{
    QStringList names = SortedNames;
    std::reverse(names.begin(), names.end());
    // Reversed, the list runs Zeki, Ok, İnci, Irmak, Dah, Dağ, Dag, Çağrı, Cem. Rotated by 4, it
    // becomes Dah, Dağ, Dag, Çağrı, Cem, Zeki, Ok, İnci, Irmak. These get IDs 1 to 9, so key order
    // differs from alphabetical order.
    std::rotate(names.begin(), names.begin() + 4, names.end());
    return names;
}

} // namespace

TEST_F(DataGridTest, FooterSumsExactlyAndCountsTheRowsShownAfterPostsAndFilters)
{
    addExpenses({
        {1, "05.03.2023", "Kira", "1234.50", "1"},
        {2, "06.03.2023", "Çay", "0.10", "0"},
        {3, "07.03.2023", "Su", "0.20", nullptr},
        {4, "08.03.2023", "İade", "-5.00", "1"},
        {5, nullptr, "Boş", nullptr, "0"},
    });
    DataSet &ds = openExpenses();
    grid.setColumns(expenseColumns());
    // Each pattern has a positive and a negative section and ends with a space. The count pattern
    // starts with one.
    grid.setSummaries({
        {.column = AmountColumn, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00 ;-,0.00 ")},
        {.column = DateColumn, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(" ,0")},
    });
    grid.setDataSet(&ds);
    show();
    // 1234.50 + 0.10 + 0.20 - 5.00 = 1229.80, and the null amount adds nothing.
    EXPECT_EQ(grid.footerText(AmountColumn), QStringLiteral("1.229,80 ")) << "all rows, fetched for the sum";
    EXPECT_EQ(grid.footerText(TextColumn), QString());

    ds.first();
    ds.edit();
    // The text is parsed with Turkish separators as 2234.50, which raises the sum by 1000 after
    // the post.
    ds.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("2.234,5"));
    ds.post();

    struct Case
    {
        const char *filter;
        const char *sum;
        const char *count;
    };
    // Filtering is case-insensitive and Turkish-aware. "i" matches Kira and İade, giving 2234.50 -
    // 5.00 = 2229.50 over 2 rows. When nothing matches, the sum shows 0,00 and the count shows 0.
    const Case cases[] = {
        {"", "2.229,80 ", " 5"},
        {"i", "2.229,50 ", " 2"},      // "Kira" and "İade"
        {"iade", "-5,00 ", " 1"},
        {"yok", "0,00 ", " 0"},
    };
    for (const Case &c : cases) {
        grid.setColumnFilter(TextColumn, QString::fromUtf8(c.filter));
        EXPECT_EQ(grid.footerText(AmountColumn), QString::fromUtf8(c.sum)) << c.filter;
        EXPECT_EQ(grid.footerText(DateColumn), QString::fromUtf8(c.count)) << c.filter;
    }
}

// A grid that names its currency column sums each currency apart when the rows shown hold
// more than one, TL first, a line each; rows of one currency keep the plain sum. A sum too
// large for an amount says so in its own line only.
TEST_F(DataGridTest, FooterSumsEachCurrencyApartWhenTheRowsShownHoldSeveral)
{
    // Six rows span TL, USD, EURO and GP, plus one with no currency. GP's only amount is null.
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA, PARA_BIRIMI) "
        "select 1, date '2023-03-05', 'Kira', 1234.50, 'TL' from rdb$database union all "
        "select 2, date '2023-03-06', 'Çay', 0.10, 'TL' from rdb$database union all "
        "select 3, date '2023-03-07', 'Otel', 50, 'USD' from rdb$database union all "
        "select 4, date '2023-03-08', 'Fuar', 20, 'EURO' from rdb$database union all "
        "select 5, date '2023-03-09', 'Boş', null, 'GP' from rdb$database union all "
        "select 6, date '2023-03-10', 'Eski', 5, null from rdb$database"));
    DataSet &ds = openExpenses();
    QList<GridColumn> columns = expenseColumns();
    columns.append({.caption = QStringLiteral("Para Birimi"), .fieldName = QStringLiteral("PARA_BIRIMI"), .width = 54});
    const int currencyColumn = static_cast<int>(columns.size()) - 1;
    grid.setColumns(columns);
    grid.setSummaries({
        {.column = AmountColumn, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00 ;-,0.00 ")},
        {.column = DateColumn, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(" ,0")},
    });
    grid.setCurrencyColumn(currencyColumn);
    grid.setDataSet(&ds);
    show();

    // The expected order is TL first, then EURO and USD, then rows with no currency. TL is 1234.50
    // + 0.10 = 1234.60. Once only one currency is left, the footer drops the unit.
    const struct {
        const char *filter;
        const char *sum;
    } cases[] = {
        // An amount left empty brings no line of its currency (GP).
        {"", "1.234,60 TL\n20,00 EURO\n50,00 USD\n5,00 (birimsiz)"},
        {"a", "1.234,60 TL\n20,00 EURO"},          // Kira, Çay, Fuar
        {"k", "1.234,50 TL\n5,00 (birimsiz)"},     // Kira, Eski
        {"kira", "1.234,50 "},
        {"otel", "50,00 "},
        {"yok", "0,00 "},
    };
    for (const auto &c : cases) {
        grid.setColumnFilter(TextColumn, QString::fromUtf8(c.filter));
        EXPECT_EQ(grid.footerText(AmountColumn), QString::fromUtf8(c.sum)) << c.filter;
    }
    grid.setColumnFilter(TextColumn, QStringLiteral("a"));
    settle();
    // The footer's height is the tallest visible GridFooter, so it grows with the number of lines.
    const auto footerHeight = [this] {
        int height = 0;
        for (QWidget *footer : grid.findChildren<GridFooter *>())
            if (footer->isVisible())
                height = std::max(height, footer->height());
        return height;
    };
    const int twoLines = footerHeight();
    grid.clearFilter();
    settle();
    EXPECT_GT(footerHeight(), twoLines) << "every line of the footer is shown";

    // Without a currency column: one sum of everything, as before.
    grid.setCurrencyColumn(-1);
    // 1234.60 + 50 + 20 + 5 = 1309.60. Without a currency column, every currency is summed
    // together.
    EXPECT_EQ(grid.footerText(AmountColumn), QStringLiteral("1.309,60 "));
    grid.setCurrencyColumn(currencyColumn);

    // Sums beyond what an amount holds: that currency's line says so, the others stand.
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, ACIKLAMA, HARCAMA, PARA_BIRIMI) "
        "with recursive n(i) as (select 0 from rdb$database union all select i + 1 from n where i < 99) "
        "select 100 + i, 'Büyük', 9999999999999.99, 'USD' from n"));
    // The 100 added USD rows make the USD sum overflow. Only that line turns to Taşma.
    ds.fullRefresh();
    EXPECT_EQ(grid.footerText(AmountColumn), QStringLiteral("1.234,60 TL\n20,00 EURO\nTaşma USD\n5,00 (birimsiz)"));
    grid.setColumnFilter(TextColumn, QStringLiteral("büyük"));
    // Filtered down to those rows, the footer has a single currency, so it shows a plain Taşma.
    // The count still reaches 100.
    EXPECT_EQ(grid.footerText(AmountColumn), QStringLiteral("Taşma"));
    EXPECT_EQ(grid.footerText(DateColumn), QStringLiteral(" 100"));
}

// A value the data layer cannot hand over as an amount (a report's sum of sums beyond the
// amount's range) shows "Taşma" in its cell and its footer; painting it again and again
// raises no error box.
TEST_F(DataGridTest, AmountsBeyondTheirRangeShowTasmaWithoutAnErrorBox)
{
    DataSet &ds = m.Tbl_Rapor;
    ds.close();
    // This is a report dataset with one value the test's comment calls beyond an amount's range,
    // and one ordinary value.
    ds.setSelectSql({QStringLiteral("select 1 as ID, cast(1000000000000000 as numeric(18,2)) as TUTAR from rdb$database "
                                    "union all select 2, cast(5 as numeric(18,2)) from rdb$database")});
    ds.open();
    grid.setColumns({{.caption = QStringLiteral("No"), .fieldName = QStringLiteral("ID")},
                     {.caption = QStringLiteral("Tutar"), .fieldName = QStringLiteral("TUTAR"),
                      .numberPattern = QStringLiteral(",0.00")}});
    grid.setSummaries({{.column = 1, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")}});
    grid.setDataSet(&ds);
    show();
    grid.sortBy(1);
    // The repeated repaints give the painting code several chances to raise a box. TearDown fails
    // the test if any box was recorded.
    for (int i = 0; i < 3; ++i) {
        grid.repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(grid.displayText(grid.rowCount() - 1, 1), QStringLiteral("Taşma")) << "sorted among the largest";
    EXPECT_EQ(grid.displayText(0, 1), QStringLiteral("5,00"));
    EXPECT_EQ(grid.footerText(1), QStringLiteral("Taşma"));
    ds.close();
}

TEST_F(DataGridTest, FixedBandsStayPutWhileTheMiddleScrollsAndAllBandsScrollDownTogether)
{
    // With 60 rows the bands must scroll down. ODENDI alternates between 1 and 0.
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA, ODENDI, PARA_BIRIMI) "
        "with recursive n(i) as (select 1 from rdb$database union all select i + 1 from n where i < 60) "
        "select i, date '2023-03-05', 'Gider ' || i, i, mod(i, 2), 'TL' from n"));
    DataSet &ds = openExpenses();
    // ODENDI is column 0 in the right band and TARIH is column 1 in the left band. The six middle
    // columns of 150 pixels, 900 in all, exceed the 600-pixel grid, so the middle band scrolls
    // sideways.
    QList<GridColumn> columns = {
        {.caption = QStringLiteral("Ödendi"), .fieldName = QStringLiteral("ODENDI"), .width = 39,
         .band = GridBand::Right, .checkBox = true},
        {.caption = QStringLiteral("Tarih"), .fieldName = QStringLiteral("TARIH"), .width = 80, .band = GridBand::Left},
    };
    for (const char *field : {"ACIKLAMA", "HARCAMA", "PARA_BIRIMI", "ID", "VGUN", "VAY"})
        columns.append({.caption = QString::fromUtf8(field), .fieldName = QString::fromUtf8(field), .width = 150});
    grid.setColumns(columns);
    grid.setSummaries({{.column = 3, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")}});
    grid.setDataSet(&ds);
    show();
    QTableView *left = grid.bandView(GridBand::Left);
    QTableView *right = grid.bandView(GridBand::Right);
    ASSERT_TRUE(left->isVisible());
    ASSERT_TRUE(right->isVisible());
    EXPECT_EQ(left->width(), 80);
    // Display order is left band first, then middle, then right, whatever order the list gives.
    EXPECT_EQ(grid.shownColumns(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 0})) << "left band, middle, right band";
    EXPECT_EQ(middle()->horizontalHeader()->height(), 23);

    const int leftX = left->mapTo(&grid, QPoint()).x();
    const int rightX = right->mapTo(&grid, QPoint()).x();
    const int middleColumnX = middle()->columnViewportPosition(3);
    QScrollBar *sideways = middle()->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    // Only the middle band scrolls. Its column 3 moves left by exactly the scroll amount, while
    // both fixed bands keep their place and show their own column at viewport x 0.
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(middle()->columnViewportPosition(3), middleColumnX - sideways->maximum());
    EXPECT_EQ(left->mapTo(&grid, QPoint()).x(), leftX);
    EXPECT_EQ(right->mapTo(&grid, QPoint()).x(), rightX);
    EXPECT_EQ(left->columnViewportPosition(1), 0);
    EXPECT_EQ(right->columnViewportPosition(0), 0);

    // Scrolling down in any band moves all three.
    left->verticalScrollBar()->setValue(20);
    // Scrolling one band scrolls the others to the same value, so row 1 of every band shows the
    // same record.
    EXPECT_EQ(middle()->verticalScrollBar()->value(), 20);
    EXPECT_EQ(right->verticalScrollBar()->value(), 20);
    EXPECT_EQ(middle()->rowAt(1), left->rowAt(1));

    // One selection: a row picked in a fixed band is the current record everywhere.
    click(left, 22, 1);
    // A click in the left band moves the dataset, and the middle band selects the same row.
    EXPECT_EQ(ds.currentRow(), grid.sourceRow(22));
    EXPECT_TRUE(middle()->selectionModel()->isRowSelected(22, {}));
}

TEST_F(DataGridTest, SelectedRowAndCurrentRecordFollowEachOther)
{
    addExpenseTypes(shuffledNames());
    DataSet &ds = m.Tbl_HarcamaTuru;
    ds.open();
    grid.setColumns(TypeColumns);
    grid.setDataSet(&ds);
    show();
    QSignalSpy doubleClicks(&grid, &DataGrid::rowDoubleClicked);

    // settle has let the grid fetch rows, so view row 3 exists before it is clicked.
    ASSERT_GT(grid.rowCount(), 3) << "the grid fetches what it shows";
    click(middle(), 3, 0);
    EXPECT_EQ(ds.currentRow(), 3);

    // Before any sort, view rows equal dataset rows. Moving the record therefore selects row 7 in
    // the grid.
    ds.moveTo(7);
    EXPECT_EQ(currentRow(), 7);
    EXPECT_TRUE(middle()->selectionModel()->isRowSelected(7, {}));

    // Clicking the header sorts; the selection stays on the record.
    const QString name = ds.field(QStringLiteral("HARCAMA_TURU")).asString();
    QHeaderView *header = middle()->horizontalHeader();
    // The click lands 10 pixels into the first section's header, which sorts by that column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 10, 8));
    EXPECT_EQ(grid.sortColumn(), 0);
    EXPECT_EQ(grid.displayText(currentRow(), 0), name);
    EXPECT_EQ(ds.currentRow(), 7);

    QTest::keyClick(middle(), Qt::Key_Down);
    // After the sort the grid follows SortedNames order, so Down reaches the next name in that
    // list. sourceRow maps it back to a dataset row.
    EXPECT_EQ(ds.currentRow(), grid.sourceRow(SortedNames.indexOf(name) + 1));

    // A double click reports the dataset row of the clicked view row, not the view row itself.
    click(middle(), 2, 0);      // the press and release a double click starts with
    QTest::mouseDClick(middle()->viewport(), Qt::LeftButton, {}, cellCentre(middle(), 2, 0));
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).toInt(), grid.sourceRow(2));

    // A filter that hides the record makes the first row shown the current one.
    grid.setColumnFilter(0, QStringLiteral("d"));
    // Only Dag, Dağ and Dah contain d, and the Turkish sort puts Dag first.
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(ds.field(QStringLiteral("HARCAMA_TURU")).asString(), QStringLiteral("Dag"));
}

TEST_F(DataGridTest, TypingFindsTheFirstRowStartingWithTheTextTheTurkishWay)
{
    addExpenseTypes(shuffledNames());
    DataSet &ds = m.Tbl_HarcamaTuru;
    ds.open();
    grid.setColumns(TypeColumns);
    grid.setDataSet(&ds);
    grid.sortBy(0);
    show();

    struct Case
    {
        const char *typed;
        const char *found;
        const char *searchText;
    };
    const Case cases[] = {
        {"ç", "Çağrı", "ç"},
        {"DAĞ", "Dağ", "DAĞ"},
        {"ı", "Irmak", "ı"},          // I is the capital of ı
        {"is", "İnci", "i"},          // no row starts with "is": the s is not taken
        {"zx", "Zeki", "z"},
    };
    for (const Case &c : cases) {
        // Escape clears the search text left by the previous case.
        QTest::keyClick(middle(), Qt::Key_Escape);
        type(middle(), QString::fromUtf8(c.typed));
        EXPECT_EQ(grid.displayText(currentRow(), 0), QString::fromUtf8(c.found)) << c.typed;
        EXPECT_EQ(grid.searchText(), QString::fromUtf8(c.searchText)) << c.typed;
        EXPECT_EQ(ds.field(QStringLiteral("HARCAMA_TURU")).asString(), QString::fromUtf8(c.found)) << c.typed;
    }
    QTest::keyClick(middle(), Qt::Key_Escape);
    type(middle(), QStringLiteral("dağ"));
    // Backspace shortens the search to "da". The first match then moves back to Dag, which comes
    // before Dağ.
    QTest::keyClick(middle(), Qt::Key_Backspace);
    EXPECT_EQ(grid.searchText(), QStringLiteral("da"));
    EXPECT_EQ(grid.displayText(currentRow(), 0), QStringLiteral("Dag"));
}

TEST_F(DataGridTest, CheckBoxesShowOneAndZeroAndToggleOnlyWhenEditable)
{
    addExpenses({
        {1, "05.03.2023", "a", "1.00", "1"},
        {2, "05.03.2023", "b", "1.00", "0"},
        {3, "05.03.2023", "c", "1.00", nullptr},
    });
    DataSet &ds = openExpenses();
    grid.setColumns(expenseColumns());
    grid.setDataSet(&ds);
    show();
    // A null paid value shows unchecked, the same as 0.
    const Qt::CheckState shown[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(middle()->model()->index(r, PaidColumn).data(Qt::CheckStateRole).toInt(), shown[r]) << r;

    // The grid starts read-only, so a click in the box column neither starts an edit nor changes
    // the value.
    click(middle(), 1, PaidColumn);
    EXPECT_FALSE(ds.isEditing()) << "a read-only grid changes nothing";
    EXPECT_EQ(ds.field(QStringLiteral("ODENDI")).asString(), QStringLiteral("0"));

    grid.setReadOnly(false);
    struct Step
    {
        int row;
        bool byKey;      // Space instead of a click
        const char *paid;
    };
    // A click or a Space toggles between 1 and 0. A click on another row first moves the record
    // there. A null toggles to 1, and the values of rows left behind are kept, as the final 0,1,1
    // shows.
    const Step steps[] = {{1, false, "1"}, {1, true, "0"}, {1, true, "1"}, {2, false, "1"}, {0, false, "0"}};
    for (const Step &s : steps) {
        if (s.byKey)
            QTest::keyClick(middle(), Qt::Key_Space);
        else
            click(middle(), s.row, PaidColumn);
        EXPECT_EQ(ds.currentRow(), s.row);
        EXPECT_EQ(ds.field(QStringLiteral("ODENDI")).asString(), QString::fromUtf8(s.paid)) << s.row;
    }
    QTest::keyClick(middle(), Qt::Key_Return);
    EXPECT_FALSE(ds.isEditing()) << "Enter posts";
    // The expense dataset writes through m.Transaction, which must commit before outside can see
    // the change.
    m.Transaction.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select list(ODENDI, ',') from (select ODENDI from TBL_HARCAMA order by ID)")).toString(),
              QStringLiteral("0,1,1"));
}

TEST_F(DataGridTest, LookupNamesAreEditedInPlacePostedOnEnterAndCancelledOnEscape)
{
    addExpenseTypes({QStringLiteral("Kira"), QStringLiteral("Elektrik")});
    DataSet &ds = m.Tbl_HarcamaTuru;
    ds.open();
    grid.setColumns(TypeColumns);
    grid.setReadOnly(false);
    grid.setEnterMovesToNextCell(true);
    // Sorting by ID in descending order puts the newest key at view row 0.
    grid.sortBy(1, Qt::DescendingOrder);
    grid.setDataSet(&ds);
    show();
    // "Kayıt Ekle": a new empty record, posted at once, on top; the user types its name.
    grid.clearFilter();
    // The record is posted empty at once, so it already has a key and a row before a name is
    // typed.
    ds.append();
    ds.post();
    const int added = ds.currentRow();
    EXPECT_EQ(grid.sourceRow(0), added) << "the newest key first";
    grid.focusCell(QStringLiteral("HARCAMA_TURU"));
    QLineEdit *editor = typeInCell(middle(), QStringLiteral("Kırtasiye"));
    ASSERT_NE(editor, nullptr);
    // With enterMovesToNextCell on, Enter posts the name and moves to the same column of the next
    // row.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ds.isEditing()) << "Enter posts";
    EXPECT_EQ(ds.currentRow(), grid.sourceRow(1)) << "and moves on to the next row's name";
    // The row that Enter moved to is now current, so the test goes back to the added record before
    // reading its name.
    ds.moveTo(added);
    EXPECT_EQ(ds.field(QStringLiteral("HARCAMA_TURU")).asString(), QStringLiteral("Kırtasiye"));

    // Escape drops what was typed.
    grid.focusCell(QStringLiteral("HARCAMA_TURU"));
    editor = typeInCell(middle(), QStringLiteral("Yanlış"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ds.isEditing());
    EXPECT_EQ(ds.field(QStringLiteral("HARCAMA_TURU")).asString(), QStringLiteral("Kırtasiye"));

    // A post the database refuses shows the error box once; the record stays in edit.
    editor = typeInCell(middle(), QString(120, u'x'));
    // The database refuses these 120 characters. The post fails with one box whose details hold
    // the database's message, and the record stays in edit until Escape cancels it.
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_FALSE(dialogs.last().details.isEmpty()) << "the database's own words";
    EXPECT_TRUE(ds.isEditing());
    // The box is cleared so TearDown does not count it as unexpected.
    dialogs.clear();
    QTest::keyClick(middle(), Qt::Key_Escape);
    EXPECT_FALSE(ds.isEditing());

    // The type dataset writes through Transaction2, not Transaction, and only the committed name
    // Kırtasiye is visible from outside.
    m.Transaction2.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select HARCAMA_TURU from TBL_HARCAMA_TURU where ID = %1")
                          .arg(ds.field(QStringLiteral("ID")).asInteger())).toString(),
              QStringLiteral("Kırtasiye"));
}

TEST_F(DataGridTest, FilterRowAndProgramKeepTheFilterInStep)
{
    addExpenseTypes(shuffledNames());
    DataSet &ds = m.Tbl_HarcamaTuru;
    ds.open();
    grid.setColumns(TypeColumns);
    grid.setFilterRowVisible(true);
    grid.setDataSet(&ds);
    show();
    auto *header = qobject_cast<GridHeader *>(middle()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    // The filter row gives each column its own line edit in the header.
    QLineEdit *box = header->filterEditor(0);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->placeholderText(), QStringLiteral("Filtre..."));

    // Return applies the box's text as the column filter, and it matches case-insensitively. "DA"
    // leaves Dag, Dağ and Dah, and the current record moves onto one of them.
    type(box, QStringLiteral("DA"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid.columnFilter(0), QStringLiteral("DA"));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(ds.field(QStringLiteral("HARCAMA_TURU")).asString().left(2), QStringLiteral("Da"))
        << "the current record is one of the rows shown";

    // Clearing by program also empties the box, so the two never disagree.
    grid.clearFilter();
    EXPECT_FALSE(grid.isFiltered());
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(grid.rowCount(), SortedNames.size());
}

TEST_F(DataGridTest, HintsShowTheWholeTextOfCutOffCellsOnly)
{
    addExpenses({
        {1, "05.03.2023", "Ofis için yıllık yazılım lisansı yenilemesi", "1.00", "1"},
        {2, "05.03.2023", "Su", "1.00", "0"},
    });
    DataSet &ds = openExpenses();
    QList<GridColumn> columns = expenseColumns();
    // At 60 pixels the first description is cut off, while "Su" fits.
    columns[TextColumn].width = 60;
    grid.setColumns(columns);
    grid.setDataSet(&ds);
    show();
    QCoreApplication::processEvents();
    // Only cut-off text gets a hint. A cell that fits, or a check-box cell, gives an empty one.
    EXPECT_EQ(grid.cellHint(0, TextColumn), QStringLiteral("Ofis için yıllık yazılım lisansı yenilemesi"));
    EXPECT_EQ(grid.cellHint(1, TextColumn), QString());
    EXPECT_EQ(grid.cellHint(0, PaidColumn), QString());
}

TEST_F(DataGridTest, CellStylerColoursTheCellsItChooses)
{
    addExpenses({
        {1, "05.03.2023", "a", "250.00", "1"},
        {2, "05.03.2023", "b", "0.00", "0"},
        {3, "05.03.2023", "c", "-3.00", "0"},
    });
    DataSet &ds = openExpenses();
    grid.setColumns(expenseColumns());
    const QColor red(238, 49, 36);
    grid.setCellStyler([&](int row, int column, const QVariant &value) -> std::optional<GridCellStyle> {
        // The styler colours every amount cell except one that is not null and whose text is "0".
        // The other columns never get a style.
        if (column != AmountColumn || (!value.isNull() && ds.textAt(row, ds.fieldIndex(QStringLiteral("HARCAMA"))) == QLatin1String("0")))
            return std::nullopt;
        return GridCellStyle{red, Qt::white, true};
    });
    grid.setDataSet(&ds);
    show();
    const QImage image = middle()->viewport()->grab().toImage();
    const auto background = [&](int row, int column) {
        const QRect cell = middle()->visualRect(middle()->model()->index(row, column));
        // The colour is sampled 3 pixels inside the cell's top-left corner, away from the grid
        // lines and the text.
        return image.pixelColor(cell.left() + 3, cell.top() + 3);
    };
    EXPECT_EQ(background(2, AmountColumn), red) << "a negative amount is coloured";
    EXPECT_NE(background(1, AmountColumn), red) << "zero is not";
    EXPECT_NE(background(2, TextColumn), red) << "only the amount cell";
}

TEST_F(DataGridTest, ColumnsFillTheWidthInProportionAndPicturesNeverTakeTheCurrentCell)
{
    addExpenseTypes(shuffledNames());
    DataSet &ds = m.Tbl_HarcamaTuru;
    ds.open();
    // A plain filled pixmap is enough for the picture, since the test only checks that a
    // decoration is present.
    QPixmap house(16, 16);
    house.fill(Qt::darkGreen);
    grid.setColumns({
        {.caption = QString(), .width = 23, .picture = QIcon(house), .focusable = false},
        {.caption = QStringLiteral("Harcama Türü"), .fieldName = QStringLiteral("HARCAMA_TURU"), .width = 316},
        {.caption = QStringLiteral("No"), .fieldName = QStringLiteral("ID"), .width = 133},
    });
    // The declared widths, 23 + 316 + 133 = 472, are scaled to the viewport. For a 590-pixel
    // viewport, column 1 gets 316 × 590 / 472 = 395. The widths always sum to the viewport width.
    grid.setColumnsFillWidth(true);
    grid.setDataSet(&ds);
    show();
    const int room = middle()->viewport()->width();
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), room);
    EXPECT_NEAR(grid.columnWidth(1), 316 * room / 472, 1);

    // A click on the picture column still moves the record to row 2. The current cell passes to
    // column 1 because the picture column is not focusable.
    click(middle(), 2, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_EQ(middle()->currentIndex().column(), 1) << "the picture column hands the cell on";
    // The picture column has no field, so it has no text, only the icon as decoration.
    EXPECT_TRUE(middle()->model()->index(2, 0).data().toString().isEmpty());
    EXPECT_FALSE(middle()->model()->index(2, 0).data(Qt::DecorationRole).isNull());

    // A report rebinds a column on every run.
    grid.setColumn(1, {.caption = QStringLiteral("Kayıt No"), .fieldName = QStringLiteral("ID"), .width = 316});
    // setColumn replaces column 1 whole: its caption and its binding both change to ID.
    EXPECT_EQ(middle()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kayıt No"));
    EXPECT_EQ(grid.displayText(2, 1), ds.field(QStringLiteral("ID")).asString());
}

TEST_F(DataGridTest, EscapeReachesTheWindowUnlessItCancelsAnEdit)
{
    addExpenseTypes({QStringLiteral("Kira"), QStringLiteral("Su")});
    DataSet &ds = m.Tbl_HarcamaTuru;
    ds.open();
    // A QDialog closes on Escape, which shows whether a key got past the grid to the window.
    QDialog window;
    auto *inWindow = new DataGrid(&window);
    inWindow->setColumns(TypeColumns);
    inWindow->setDataSet(&ds);
    window.show();
    QCoreApplication::processEvents();
    QTableView *view = inWindow->bandView(GridBand::Middle);

    // An editable grid whose record is being edited takes the first Escape for itself.
    inWindow->setReadOnly(false);
    ds.edit();
    ds.field(QStringLiteral("HARCAMA_TURU")).setValue(QStringLiteral("Kiracı"));
    // The first Escape cancels the edit, restores Kira and is consumed, so the window stays open.
    // The second has nothing to cancel and reaches the dialog.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(ds.isEditing());
    EXPECT_EQ(ds.field(QStringLiteral("HARCAMA_TURU")).asString(), QStringLiteral("Kira"));
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->viewport()->findChild<QLineEdit *>()) << "Escape opens no editor";
    EXPECT_FALSE(window.isVisible());

    window.show();
    // The grid is read-only now, so a letter starts an incremental search instead of an editor.
    inWindow->setReadOnly(true);
    type(view, QStringLiteral("s"));
    EXPECT_EQ(inWindow->searchText(), QStringLiteral("s"));
    // A single Escape both clears the search and closes the window.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(inWindow->searchText(), QString());
    EXPECT_FALSE(window.isVisible()) << "lists close on Escape";
}
