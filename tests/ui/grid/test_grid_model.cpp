// The grid's model over a real dataset: fetching on demand, sorting and filtering as row
// permutations, and edits arriving while they are in force.

#include "DataSetRowSource.h"
#include "FilteredRowSource.h"
#include "Formats.h"
#include "GridFixture.h"
#include "GridModel.h"
#include "ScriptedDialogs.h"
#include "TurkishText.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QCoreApplication>

namespace {

// What the model tester found wrong; it reports through the logging category qt.modeltest.
QStringList &modelFaults()
{
    // A function-local static collects the tester's messages across handler calls; each test that
    // installs the handler clears it first, so faults from an earlier test are never counted.
    static QStringList faults;
    return faults;
}

// Keeps only messages logged under the qt.modeltest category and drops every other message, which
// is not passed on to the previously installed handler.
void recordModelFault(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The category pointer may be null for some messages, so it is checked before being compared
    // byte for byte.
    if (context.category && QByteArray(context.category) == "qt.modeltest")
        modelFaults() << message;
}

// Each test gets a fresh fixture, so the model and the dialogs start empty; dialogs is declared
// first, so it is built before the model and destroyed after it.
class GridModelTest : public GridFixture
{
protected:
    // Reads the display text of every row the model currently shows, in the model's order, so the
    // result reflects any filter and sort in force.
    QStringList columnTexts(int column) const
    {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << model.index(r, column).data().toString();
        return texts;
    }

    ScriptedDialogs dialogs;   // an error box would be recorded, never shown
    GridModel model;
};

// The ID column is hidden but can still be addressed by index, and it serves as a sort key; the
// amount column has a number pattern and the paid column is a check box.
const QList<GridColumn> ExpenseColumns = {
    {.caption = QStringLiteral("Tarih"), .fieldName = QStringLiteral("TARIH")},
    {.caption = QStringLiteral("Açıklama"), .fieldName = QStringLiteral("ACIKLAMA")},
    {.caption = QStringLiteral("Harcama"), .fieldName = QStringLiteral("HARCAMA"), .numberPattern = QStringLiteral(",0.00")},
    {.caption = QStringLiteral("Ödendi"), .fieldName = QStringLiteral("ODENDI"), .checkBox = true},
    {.caption = QStringLiteral("No"), .fieldName = QStringLiteral("ID"), .visible = false},
};
// These indices follow the order of ExpenseColumns and must change with it.
constexpr int DateColumn = 0, TextColumn = 1, AmountColumn = 2, PaidColumn = 3, IdColumn = 4;

} // namespace

TEST_F(GridModelTest, StaysConsistentWhileRowsArriveAndAreSortedFilteredEditedInsertedAndRemoved)
{
    // 600 expenses; every seventh is for tea, the odd ones are paid.
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA, ODENDI, PARA_BIRIMI) "
        "with recursive n(i) as (select 1 from rdb$database union all select i + 1 from n where i < 600) "
        "select i, date '2023-03-05', 'Gider ' || trim(iif(mod(i, 7) = 0, 'çay', 'kira')), 10, mod(i, 2), 'TL' from n"));
    // Restarting the sequence at 600 makes the ID given to an appended record greater than 600,
    // which the test checks after append.
    execute(db.ledgerFile(), QStringLiteral("alter sequence GEN_TBL_HARCAMA_ID restart with 600"));
    DataSet &ds = openExpenses();
    DataSetRowSource source(ds);
    model.setColumns(ExpenseColumns);
    modelFaults().clear();
    // The handler goes in before the tester is built so that its checks of the model from the
    // start are caught; the previous handler is put back at the end.
    const QtMessageHandler previousHandler = qInstallMessageHandler(recordModelFault);
    // In Warning mode the tester logs its faults instead of aborting, so they collect in
    // modelFaults and are all reported at the end.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setRowSource(&source);

    // Rows come as they are asked for, a chunk at a time, never all at opening.
    EXPECT_EQ(model.rowCount(), 1);
    // One turn of the event loop brings a first chunk: more than one row, but fewer than all 600.
    QCoreApplication::processEvents();
    EXPECT_GT(model.rowCount(), 1);
    EXPECT_LT(model.rowCount(), 600);

    // A dataset that fetches on its own (a window counting) is announced once, later.
    EXPECT_EQ(ds.recordCount(), 600);
    // recordCount has read the whole dataset, but the model only learns of the new rows after the
    // event loop runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 600);

    // The filter ignores case, so "ÇAY" matches "Gider çay"; the tea rows are the multiples of 7
    // up to 595, which gives 600 / 7 = 85 rows.
    model.setFilter(TextColumn, QStringLiteral("ÇAY"));
    EXPECT_EQ(model.rowCount(), 600 / 7);
    // Sorting on the hidden ID, descending, puts ID 595 first, the largest multiple of 7 not above
    // 600; the tests read the ID from field 0 of the dataset.
    model.sort(IdColumn, Qt::DescendingOrder);
    EXPECT_EQ(model.index(0, TextColumn).data().toString(), QStringLiteral("Gider çay"));
    EXPECT_EQ(ds.valueAt(model.sourceRow(0), 0).toInt(), 595);

    // A posted change that leaves the filter takes the row away.
    ds.moveTo(model.sourceRow(0));
    ds.edit();
    ds.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Gider su"));
    ds.post();
    // Row 595 now reads "Gider su" and fails the filter, so 84 rows remain.
    EXPECT_EQ(model.rowCount(), 600 / 7 - 1);

    // A new record shows at its place in the order even before it is filled in.
    ds.append();
    const int newId = ds.field(QStringLiteral("ID")).asInteger();
    // The appended record is shown although its empty text cannot match "ÇAY": 84 + 1 = 85.
    EXPECT_EQ(model.rowCount(), 600 / 7);
    EXPECT_EQ(model.sourceRow(0), ds.currentRow()) << "the newest key sorts first, descending";
    EXPECT_GT(newId, 600);
    // Cancelling drops the unposted record, and the count falls back to 84.
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 600 / 7 - 1);

    ds.moveTo(model.sourceRow(2));
    const int removedId = ds.field(QStringLiteral("ID")).asInteger();
    ds.remove();
    // Deleting one more row leaves 83, and the loop below checks that the removed ID appears in no
    // row.
    EXPECT_EQ(model.rowCount(), 600 / 7 - 2);
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_NE(ds.valueAt(model.sourceRow(r), 0).toInt(), removedId);

    model.clearFilter();
    // The edited row comes back once the filter is cleared; only the deleted row is gone, so 599
    // rows remain.
    EXPECT_EQ(model.rowCount(), 599);

    // A posted change moves the row to its place in the order, up or down.
    model.sort(TextColumn, Qt::AscendingOrder);
    // The dataset row shown in the middle of the text order is edited three times, and its
    // position is checked after each edit.
    const int moved = model.sourceRow(300);
    // "Ayran" sorts before every "Gider …", so the row goes to row 0; "Zeytin" sorts after all of
    // them, so it goes to the last row (599 rows, index 598); the return to "Gider kira" lands
    // among many equal texts, so its position there is not checked.
    for (const auto &[text, row] : {std::pair{"Ayran", 0}, std::pair{"Zeytin", 598}, std::pair{"Gider kira", -1}}) {
        ds.moveTo(moved);
        ds.edit();
        ds.field(QStringLiteral("ACIKLAMA")).setValue(QString::fromUtf8(text));
        ds.post();
        if (row >= 0) {
            EXPECT_EQ(model.sourceRow(row), moved) << text;
        }
    }
    // Checks the whole order: neighbours rise by the Turkish collator, and equal texts keep their
    // dataset order, so the sort is stable.
    for (int r = 1; r < model.rowCount(); ++r) {
        const QString before = model.index(r - 1, TextColumn).data().toString();
        const QString here = model.index(r, TextColumn).data().toString();
        const int cmp = TurkishText::collator().compare(before, here);
        ASSERT_TRUE(cmp < 0 || (cmp == 0 && model.sourceRow(r - 1) < model.sourceRow(r)))
            << "rows " << r - 1 << " and " << r << " out of order";
    }
    // A column of -1 removes the sort, so model rows map straight back to dataset rows.
    model.sort(-1);
    EXPECT_EQ(model.sourceRow(598), 598);
    // The count is taken after the refresh and before the event loop runs; the model must reach it
    // once the loop has turned.
    ds.fullRefresh();
    const int count = ds.recordCount();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), count);
    ds.close();
    // A closed dataset leaves the model with no rows.
    EXPECT_EQ(model.rowCount(), 0);
    qInstallMessageHandler(previousHandler);
    // Any faults the tester found are joined, one per line, into the failure message.
    EXPECT_TRUE(modelFaults().isEmpty()) << modelFaults().join(u'\n').toStdString();
    // A dialog shown during the test would have been recorded by ScriptedDialogs; its last text is
    // printed if there is one.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
}

// Equal rows fed in a scrambled order must come out in Turkish alphabetical order, both ascending
// and descending.
TEST_F(GridModelTest, SortsTextsByTheTurkishAlphabet)
{
    // Each neighbour pair shows one rule: ç after c, ğ after g, I the capital of ı and
    // both before İ and i, ö after o, ş after s, ü after u.
    const QStringList sorted = {
        QStringLiteral("Cem"), QStringLiteral("Çağrı"), QStringLiteral("Dag"), QStringLiteral("Dağ"),
        QStringLiteral("Dah"), QStringLiteral("Irmak"), QStringLiteral("ıspanak"), QStringLiteral("Işık"),
        QStringLiteral("İnci"), QStringLiteral("inek"), QStringLiteral("Ok"), QStringLiteral("Ol"),
        QStringLiteral("Ök"), QStringLiteral("Su"), QStringLiteral("Sz"), QStringLiteral("Şu"),
        QStringLiteral("Un"), QStringLiteral("Uz"), QStringLiteral("Ün"), QStringLiteral("Zeki"),
    };
    QStringList shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    // After the reverse, a rotation by 7 gives a source order that is neither the sorted list nor
    // its plain reverse, so neither check can pass by leaving the source order as it is.
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    addExpenseTypes(shuffled);
    DataSet &ds = m.Tbl_HarcamaTuru;
    ds.open();
    DataSetRowSource source(ds);
    model.setColumns({{.caption = QStringLiteral("Harcama Türü"), .fieldName = QStringLiteral("HARCAMA_TURU")}});
    model.setRowSource(&source);

    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(columnTexts(0), sorted);
    model.sort(0, Qt::DescendingOrder);
    QStringList descending = sorted;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(columnTexts(0), descending);
}

// If these values were compared as text, "-20.00" < "10.00" < "100.00" < "9.00", and dates in
// dd.MM.yyyy form would order by day, so every case below would fail.
TEST_F(GridModelTest, SortsNumbersDatesAndFlagsByValueNotByText)
{
    addExpenses({
        {1, "02.01.2024", "a", "9.00", "1"},
        {2, "10.12.2023", "b", "100.00", "0"},
        {3, nullptr, "c", "-20.00", nullptr},
        {4, "01.02.2023", "d", "10.00", "1"},
    });
    DataSet &ds = openExpenses();
    DataSetRowSource source(ds);
    model.setColumns(ExpenseColumns);
    model.setRowSource(&source);

    struct Case
    {
        int column;
        Qt::SortOrder order;
        std::vector<int> ids;
    };
    // Amounts -20, 9, 10, 100 give IDs 3, 1, 4, 2. The dates, with the null first, are 01.02.2023,
    // 10.12.2023 and 02.01.2024, which gives 3, 4, 2, 1.
    const Case cases[] = {
        {AmountColumn, Qt::AscendingOrder, {3, 1, 4, 2}},
        {AmountColumn, Qt::DescendingOrder, {2, 4, 1, 3}},
        {DateColumn, Qt::AscendingOrder, {3, 4, 2, 1}},     // empty first
        {PaidColumn, Qt::AscendingOrder, {2, 3, 1, 4}},     // clear (0 and empty) before ticked, ties in source order
    };
    for (const Case &c : cases) {
        model.sort(c.column, c.order);
        std::vector<int> ids;
        for (int r = 0; r < model.rowCount(); ++r)
            ids.push_back(ds.valueAt(model.sourceRow(r), 0).toInt());
        EXPECT_EQ(ids, c.ids) << "column " << c.column << " order " << c.order;
    }
}

TEST_F(GridModelTest, FilterMatchesShownTextIgnoringCaseTheTurkishWay)
{
    addExpenseTypes({QStringLiteral("Irmak"), QStringLiteral("İnci"), QStringLiteral("ışık faturası"),
                     QStringLiteral("Kira"), QStringLiteral("KİRA ARTIŞI")});
    DataSet &ds = m.Tbl_HarcamaTuru;
    ds.open();
    DataSetRowSource source(ds);
    model.setColumns({{.caption = QStringLiteral("Harcama Türü"), .fieldName = QStringLiteral("HARCAMA_TURU")}});
    model.setRowSource(&source);

    struct Case
    {
        const char *filter;
        QStringList shown;
    };
    // "IŞ" folds to "ış", which occurs in "ışık" and in "ARTIŞI"; "İnci" and "KİRA" match "i"
    // through İ.
    const Case cases[] = {
        {"kira", {QStringLiteral("Kira"), QStringLiteral("KİRA ARTIŞI")}},
        {"IŞ", {QStringLiteral("ışık faturası"), QStringLiteral("KİRA ARTIŞI")}},
        {"i", {QStringLiteral("İnci"), QStringLiteral("Kira"), QStringLiteral("KİRA ARTIŞI")}},   // not "Irmak": its I is ı
        {"yok", {}},
    };
    for (const Case &c : cases) {
        model.setFilter(0, QString::fromUtf8(c.filter));
        EXPECT_EQ(columnTexts(0), c.shown) << c.filter;
        // A filter that matches nothing still counts as a filter in force.
        EXPECT_TRUE(model.isFiltered());
    }
    model.clearFilter();
    EXPECT_FALSE(model.isFiltered());
    EXPECT_EQ(model.rowCount(), 5);
    // Irmak was added first, so it leads again once no filter reorders or hides the rows.
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Irmak")) << "the source's own order is back";
}

TEST_F(GridModelTest, CellsShowPatternsValueTextsMasksAndCheckBoxes)
{
    addExpenses({
        {1, "05.03.2023", "şifre", "1234.50", "1"},
        {2, "06.03.2023", nullptr, "-5.00", "0"},
        {3, nullptr, "x", nullptr, nullptr},
    });
    DataSet &ds = openExpenses();
    DataSetRowSource source(ds);
    // The amount pattern has a positive and a negative section; ID 3 has no entry in valueTexts,
    // and the last column names a field the dataset does not have.
    model.setColumns({
        {.caption = QStringLiteral("Harcama"), .fieldName = QStringLiteral("HARCAMA"), .numberPattern = QStringLiteral(",0.00 ;-,0.00 ")},
        {.caption = QStringLiteral("HT"), .fieldName = QStringLiteral("ID"),
         .valueTexts = {{QStringLiteral("1"), QStringLiteral("H")}, {QStringLiteral("2"), QStringLiteral("T")}}},
        {.caption = QStringLiteral("Şifre"), .fieldName = QStringLiteral("ACIKLAMA"), .masked = true},
        {.caption = QStringLiteral("Ödendi"), .fieldName = QStringLiteral("ODENDI"), .checkBox = true},
        {.caption = QStringLiteral("Tarih"), .fieldName = QStringLiteral("TARIH")},
        {.caption = QStringLiteral("Yok"), .fieldName = QStringLiteral("NO_SUCH_FIELD")},
    });
    model.setRowSource(&source);
    // Fetching under the root index, then letting the event loop run, loads all three rows before
    // any cell is read.
    model.fetchMore({});
    QCoreApplication::processEvents();

    struct Case
    {
        int row, column;
        QVariant display;
    };
    // 1234.50 shows as "1.234,50 " with Turkish separators and the pattern's trailing space. A
    // missing value shows as empty text. "şifre" has five characters and becomes five asterisks.
    // The unknown field shows empty.
    const Case cases[] = {
        {0, 0, QStringLiteral("1.234,50 ")}, {1, 0, QStringLiteral("-5,00 ")}, {2, 0, QString()},
        {0, 1, QStringLiteral("H")}, {1, 1, QStringLiteral("T")}, {2, 1, QStringLiteral("3")},
        {0, 2, QStringLiteral("*****")}, {1, 2, QString()},
        {0, 4, QStringLiteral("05.03.2023")}, {2, 4, QString()},
        {0, 5, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(model.index(c.row, c.column).data().toString(), c.display.toString()) << c.row << "," << c.column;
    // A ticked value of 1 is checked; 0 and null are both unchecked.
    const Qt::CheckState states[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(model.index(r, 3).data(Qt::CheckStateRole).toInt(), states[r]) << r;
    // The numeric column is right-aligned, the text column left-aligned and the check-box column
    // centred.
    EXPECT_EQ(model.alignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(model.alignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(model.alignment(3) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(GridModelTest, CheckBoxesReadTheTrueFalseTextFormToo)
{
    DataSet &ds = m.Tbl_Rapor;
    // The cast to varchar(5) gives the unioned column its text type. The rows hold the texts True,
    // False and NULL, the text 1, and a real null.
    ds.setSelectSql({QStringLiteral("select cast('True' as varchar(5)) F from rdb$database union all "
                                    "select 'False' from rdb$database union all select 'NULL' from rdb$database union all "
                                    "select '1' from rdb$database union all select null from rdb$database")});
    ds.open();
    DataSetRowSource source(ds);
    model.setColumns({{.caption = QStringLiteral("F"), .fieldName = QStringLiteral("F"), .checkBox = true}});
    model.setRowSource(&source);
    model.fetchMore({});
    QCoreApplication::processEvents();
    // Only "True" and "1" are checked; the text "NULL" counts as unchecked, like the real null.
    const Qt::CheckState states[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Checked, Qt::Unchecked};
    ASSERT_EQ(model.rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(model.index(r, 0).data(Qt::CheckStateRole).toInt(), states[r]) << r;
}

// A footer needs every row: they are read a slice at a time from the event loop while the
// footer says it is counting, and an action that needs them all (a sort) reads the rest
// at once.
TEST_F(GridModelTest, FooterCountsInTheBackgroundAndASortFinishesTheReading)
{
    // A 200 × 200 cross join gives 40 000 rows with IDs 1 to 40 000 and amounts from 0.00 to
    // 399.99 in steps of 0.01.
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA, PARA_BIRIMI) "
        "with recursive n(i) as (select 0 from rdb$database union all select i + 1 from n where i < 199) "
        "select a.i * 200 + b.i + 1, date '2023-03-05', 'Gider', cast(a.i * 200 + b.i as numeric(18,2)) / 100, 'TL' from n a cross join n b"));
    // The expected sum comes from the database itself, with its decimal point turned into a comma
    // before parsing, so the check does not depend on the model's own arithmetic.
    const QString total = Formats::formatNumber(QStringLiteral(",0.00"),
        Money::parse(outside(QStringLiteral("select cast(sum(HARCAMA) as varchar(30)) from TBL_HARCAMA")).toString().replace(u'.', u',')).value());
    DataSet &ds = openExpenses();
    DataSetRowSource source(ds);
    model.setColumns(ExpenseColumns);
    // The leading space in the count pattern shows up in the expected " 40.000".
    model.setSummaries({{.column = AmountColumn, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")},
                        {.column = DateColumn, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(" ,0")}});
    QStringList counting;
    // Records the date column's footer text at every change, so both the interim counting text and
    // the final count can be checked.
    QObject::connect(&model, &GridModel::footerChanged, [&] { counting << model.shownFooterText(DateColumn); });
    model.setRowSource(&source);
    EXPECT_FALSE(ds.fetchedAll()) << "nothing waits for the rows";
    // Turns the event loop until the reading ends and at least one footer change has been seen;
    // the cap keeps a stalled reading from hanging the test.
    for (int turns = 0; (model.isReading() || counting.isEmpty()) && turns < 100000; ++turns)
        QCoreApplication::processEvents();
    ASSERT_GE(counting.size(), 2);
    EXPECT_TRUE(counting.first().startsWith(QStringLiteral("Sayılıyor…"))) << counting.first().toStdString();
    EXPECT_EQ(counting.last(), QStringLiteral(" 40.000"));
    EXPECT_EQ(model.shownFooterText(AmountColumn), total);
    EXPECT_EQ(model.rowCount(), 40000);

    ds.close();
    ds.open();
    QCoreApplication::processEvents();
    // A sort needs every row, so it finishes the reading on the spot: fetchedAll is true before
    // the event loop runs again, and the largest amount, 399.99, is first.
    model.sort(AmountColumn, Qt::DescendingOrder);
    EXPECT_TRUE(ds.fetchedAll());
    EXPECT_EQ(model.index(0, AmountColumn).data().toString(), QStringLiteral("399,99"));
    // Once the sort has read everything, the background reading stops and the footers agree with
    // the full data.
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.isReading());
    EXPECT_EQ(model.shownFooterText(DateColumn), QStringLiteral(" 40.000"));
    EXPECT_EQ(model.shownFooterText(AmountColumn), total);
}

// A filtered source shows the rows that pass its test, reading the dataset a page at a
// time as the grid asks: the first ones show before the dataset has been read to its end,
// and the footer's reading brings the rest. Its rows follow the dataset's current record
// both ways.
TEST_F(GridModelTest, FilteredSourceShowsThePassingRowsAsTheyAreRead)
{
    // 1000 expenses; every fiftieth is for tea.
    execute(db.ledgerFile(), QStringLiteral(
        "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA, ODENDI, PARA_BIRIMI) "
        "with recursive n(i) as (select 1 from rdb$database union all select i + 1 from n where i < 1000) "
        "select i, date '2023-03-05', 'Gider ' || trim(iif(mod(i, 50) = 0, 'çay', 'kira')), 10, mod(i, 2), 'TL' from n"));
    DataSet &ds = openExpenses();
    // The field index is looked up once; the predicate counts its calls, so the test can tell how
    // many dataset rows were examined.
    const int text = ds.fieldIndex(QStringLiteral("ACIKLAMA"));
    int tested = 0;
    FilteredRowSource source(ds, [&](int row) {
        ++tested;
        return ds.textAt(row, text).endsWith(QStringLiteral("çay"));
    });
    // Only what the first rows need is read.
    ASSERT_TRUE(source.ensureRow(0));
    EXPECT_EQ(source.dataSetRow(0), 49);
    EXPECT_LT(ds.fetchedCount(), 1000);
    EXPECT_EQ(tested, 50);
    EXPECT_FALSE(source.fetchedAll());

    model.setColumns(ExpenseColumns);
    model.setSummaries({{.column = IdColumn, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(",0")}});
    modelFaults().clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(recordModelFault);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setRowSource(&source);

    // The footer reads the rest; every row is tested once.
    EXPECT_EQ(model.footerText(IdColumn), QStringLiteral("20"));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_TRUE(source.fetchedAll());
    // 1000 calls for 1000 rows: the 50 rows tested earlier by ensureRow were not tested again.
    EXPECT_EQ(tested, 1000);
    // Only filtered rows 0 to 19 exist, so asking for row 20 fails.
    EXPECT_FALSE(source.ensureRow(20));
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_EQ(model.index(r, TextColumn).data().toString(), QStringLiteral("Gider çay"));

    // The current record, both ways; a record that does not pass is no row.
    source.moveTo(2);
    EXPECT_EQ(ds.currentRow(), 149);
    EXPECT_EQ(source.currentRow(), 2);
    // Dataset row 5 holds ID 6, which fails the test, so the filtered source has no current row.
    ds.moveTo(5);
    EXPECT_EQ(source.currentRow(), -1);

    // Read again, it starts over.
    ds.fullRefresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.footerText(IdColumn), QStringLiteral("20"));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 20);

    qInstallMessageHandler(previousHandler);
    EXPECT_TRUE(modelFaults().isEmpty()) << modelFaults().join(u'\n').toStdString();
}
