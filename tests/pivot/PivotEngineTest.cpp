// The pivot engine on its own: its sums against sums made record by record, the order of
// the values, collapsing and expanding, moving fields between areas, value filters.

#include "PivotTestData.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

using Key = std::tuple<QString, QString>;   // a group's texts as the test sees them

// Looks up a node of the side by the texts of its values from the top.
int nodeOf(const PivotAxis &axis, const QStringList &texts)
{
    int node = 0;
    for (const QString &t : texts) {
        int found = -1;
        for (int child : axis.node(node).children)
            if (axis.node(child).text == t)
                found = child;
        if (found < 0)
            return -1;
        node = found;
    }
    return node;
}

QStringList childTexts(const PivotAxis &axis, int node)
{
    QStringList texts;
    for (int child : axis.node(node).children)
        texts << axis.node(child).text;
    return texts;
}

std::shared_ptr<const PivotResult> computed(const std::vector<TestRecord> &records, const PivotFields &fields)
{
    return std::make_shared<const PivotResult>(PivotEngine::compute(inputOf(records), fields));
}

// Everything the pivot shows on the monthly arrangement, record by record: per (name,
// date) and month, per name and month, per month, per name, per (name, date), and the
// grand total; what a record without amount adds is nothing, but it is counted.
void expectMonthlySums(const PivotResult &result, const std::vector<TestRecord> &records,
                       const std::function<bool(const TestRecord &)> &takes)
{
    std::map<std::tuple<QString, QString, int>, Money> leaf;
    std::map<std::pair<QString, int>, Money> byNameAndMonth;
    std::map<int, Money> byMonth;
    std::map<QString, Money> byName;
    std::map<std::pair<QString, QString>, Money> byNameAndDate;
    std::map<std::pair<QString, QString>, qint64> countByNameAndDate;
    Money total;
    qint64 taken = 0;
    for (const TestRecord &r : records) {
        if (!takes(r))
            continue;
        ++taken;
        const Money a = r.amount.value_or(Money());
        const QString name = monthName(r.month);
        const QString date = r.date.isValid() ? r.date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        leaf[{name, date, r.month}] += a;
        byNameAndMonth[{name, r.month}] += a;
        byMonth[r.month] += a;
        byName[name] += a;
        byNameAndDate[{name, date}] += a;
        ++countByNameAndDate[{name, date}];
        total += a;
    }
    ASSERT_EQ(result.recordCount(), taken);
    const PivotAxis &rows = result.rows();
    const PivotAxis &columns = result.columns();
    const auto monthNode = [&](int month) { return nodeOf(columns, {month ? QString::number(month) : QString()}); };
    for (const auto &[key, sum] : leaf) {
        const auto &[name, date, month] = key;
        const int r = nodeOf(rows, {name, date});
        ASSERT_GE(r, 0) << name.toStdString() << date.toStdString();
        EXPECT_EQ(result.sum(r, monthNode(month), 0), sum);
    }
    for (const auto &[key, sum] : byNameAndMonth)
        EXPECT_EQ(result.sum(nodeOf(rows, {key.first}), monthNode(key.second), 0), sum);
    for (const auto &[month, sum] : byMonth)
        EXPECT_EQ(result.sum(0, monthNode(month), 0), sum) << "month " << month;
    for (const auto &[name, sum] : byName)
        EXPECT_EQ(result.sum(nodeOf(rows, {name}), 0, 0), sum) << name.toStdString();
    for (const auto &[key, sum] : byNameAndDate) {
        const int r = nodeOf(rows, {key.first, key.second});
        EXPECT_EQ(result.sum(r, 0, 0), sum);
        EXPECT_EQ(result.count(r, 0), countByNameAndDate[key]);
    }
    EXPECT_EQ(result.sum(0, 0, 0), taken ? std::optional<Money>(total) : std::nullopt);
    // No group the records do not have.
    EXPECT_EQ(rows.root().children.size(), byName.size());
    EXPECT_EQ(columns.root().children.size(), byMonth.size());
}

TEST(PivotEngineTest, SumsOfAThousandRandomRecordsAgreeWithSumsMadeRecordByRecord)
{
    for (const quint32 seed : {1u, 20240601u, 77u}) {
        const std::vector<TestRecord> records = randomRecords(1000, seed);
        const auto result = computed(records, monthlyFields());
        SCOPED_TRACE(seed);
        expectMonthlySums(*result, records, [](const TestRecord &) { return true; });
        // Every cell of the layout is one of the sums above, and the months of a name
        // have values in their own month's column only.
        const PivotLayout layout(result, PivotExpansion{});
        for (int r = 0; r < layout.rowCount(); ++r)
            for (int c = 0; c < layout.columnCount(); ++c)
                EXPECT_EQ(layout.value(r, c), result->sum(layout.rowLine(r).node, layout.columnLine(c).node, 0));
    }
}

TEST(PivotEngineTest, ValueFiltersLeaveRecordsOutWhereverTheFieldStands)
{
    const std::vector<TestRecord> records = randomRecords(1000, 5u);
    PivotFields fields = monthlyFields();
    const int birim = PivotEngine::fieldIndex(fields, QStringLiteral("Birim"));
    const int aylar = PivotEngine::fieldIndex(fields, QStringLiteral("Aylar"));
    const int tarih = PivotEngine::fieldIndex(fields, QStringLiteral("Tarih"));

    // A filter on a field of the filter area, on a field shown in the rows, and on a null.
    fields[birim].hiddenValues = {QStringLiteral("Şube"), QVariant()};
    expectMonthlySums(*computed(records, fields), records,
                      [](const TestRecord &r) { return r.unit != QStringLiteral("Şube") && !r.unit.isEmpty(); });
    fields[aylar].hiddenValues = {monthName(2), monthName(12)};
    expectMonthlySums(*computed(records, fields), records, [](const TestRecord &r) {
        return r.unit != QStringLiteral("Şube") && !r.unit.isEmpty() && r.month != 2 && r.month != 12;
    });
    fields[tarih].hiddenValues = {QVariant()};
    expectMonthlySums(*computed(records, fields), records, [](const TestRecord &r) {
        return r.unit != QStringLiteral("Şube") && !r.unit.isEmpty() && r.month != 2 && r.month != 12 && r.date.isValid();
    });

    // A hidden field's filter is out of play with the field.
    fields[birim].visible = false;
    fields[aylar].hiddenValues.clear();
    fields[tarih].hiddenValues.clear();
    expectMonthlySums(*computed(records, fields), records, [](const TestRecord &) { return true; });
}

TEST(PivotEngineTest, MonthNamesFollowTheirNumbersAndDatesTheirDays)
{
    std::vector<TestRecord> records;
    for (int month = 12; month >= 1; --month)
        records.push_back({month, QDate(2023, month, 28), {}, Money::fromRaw(month)});
    records.push_back({3, QDate(2023, 3, 2), {}, Money::fromRaw(1)});
    records.push_back({3, QDate(2022, 3, 31), {}, Money::fromRaw(1)});
    records.push_back({3, {}, {}, Money::fromRaw(1)});
    records.push_back({0, {}, {}, Money::fromRaw(1)});   // no month: an empty name

    PivotFields fields = monthlyFields();
    auto result = computed(records, fields);
    QStringList expected = {QString()};
    for (int month = 1; month <= 12; ++month)
        expected << monthName(month);
    EXPECT_EQ(childTexts(result->rows(), 0), expected);
    EXPECT_EQ(childTexts(result->rows(), nodeOf(result->rows(), {monthName(3)})),
              (QStringList{QString(), QStringLiteral("31.03.2022"), QStringLiteral("02.03.2023"), QStringLiteral("28.03.2023")}));
    QStringList months = {QString()};
    for (int month = 1; month <= 12; ++month)
        months << QString::number(month);
    EXPECT_EQ(childTexts(result->columns(), 0), months) << "numbers by value: 10 after 9";

    // By their own text the names would go the Turkish alphabet's way.
    fields[PivotEngine::fieldIndex(fields, QStringLiteral("Aylar"))].sortColumn.clear();
    result = computed(records, fields);
    EXPECT_EQ(childTexts(result->rows(), 0).mid(0, 5),
              (QStringList{QString(), monthName(8), monthName(12), monthName(10), monthName(9)}));

    // Descending turns the order round, nulls and all.
    fields[PivotEngine::fieldIndex(fields, QStringLiteral("Ay"))].descending = true;
    result = computed(records, fields);
    EXPECT_EQ(childTexts(result->columns(), 0).first(), QStringLiteral("12"));
    EXPECT_EQ(childTexts(result->columns(), 0).last(), QString());

    // The filter offers the values in the same order.
    fields = monthlyFields();
    QStringList offered;
    for (const PivotEngine::Value &v : PivotEngine::fieldValues(inputOf(records), fields, PivotEngine::fieldIndex(fields, QStringLiteral("Aylar"))))
        offered << v.text;
    EXPECT_EQ(offered, expected);
}

TEST(PivotEngineTest, LinesHeadersAndTotalsOfTheMonthlyArrangement)
{
    const std::vector<TestRecord> records = {
        {1, QDate(2023, 1, 15), {}, Money::fromRaw(10000000)},
        {1, QDate(2023, 1, 20), {}, Money::fromRaw(1000)},
        {1, QDate(2023, 1, 20), {}, Money::fromRaw(2000)},
        {3, QDate(2023, 3, 5), {}, Money::fromRaw(5000000)},
    };
    const auto result = computed(records, monthlyFields());
    const PivotLayout layout(result, PivotExpansion{});
    // Ocak: two dates and its total; Mart: one date and its total; the grand total.
    ASSERT_EQ(layout.rowCount(), 6);
    ASSERT_EQ(layout.columnCount(), 3);   // 1, 3, Genel Toplam
    QStringList texts;
    for (int r = 0; r < layout.rowCount(); ++r) {
        QStringList line;
        for (int c = 0; c < layout.columnCount(); ++c)
            line << layout.text(r, c);
        texts << line.join(u'|');
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1.000,00||1.000,00"), QStringLiteral("0,30||0,30"),
                                  QStringLiteral("1.000,30||1.000,30"), QStringLiteral("|500,00|500,00"),
                                  QStringLiteral("|500,00|500,00"), QStringLiteral("1.000,30|500,00|1.500,30")}));

    // The row headers: the month spans its dates at the first level; its total and the
    // grand total span both levels.
    struct Cell
    {
        int firstLine, lastLine, firstLevel, lastLevel;
        QString text;
        bool expandable;
    };
    std::vector<Cell> cells;
    for (const PivotLayout::HeaderCell &h : layout.rowHeaders())
        cells.push_back({h.firstLine, h.lastLine, h.firstLevel, h.lastLevel, h.text, h.expandable});
    const std::vector<Cell> expected = {
        {0, 1, 0, 0, QStringLiteral(" Ocak "), true},
        {2, 2, 0, 1, QStringLiteral(" Ocak  Toplam"), false},
        {3, 3, 0, 0, QStringLiteral(" Mart "), true},
        {4, 4, 0, 1, QStringLiteral(" Mart  Toplam"), false},
        {5, 5, 0, 1, QStringLiteral("Genel Toplam"), false},
        {0, 0, 1, 1, QStringLiteral("15.01.2023"), false},
        {1, 1, 1, 1, QStringLiteral("20.01.2023"), false},
        {3, 3, 1, 1, QStringLiteral("05.03.2023"), false},
    };
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].firstLine, expected[i].firstLine);
        EXPECT_EQ(cells[i].lastLine, expected[i].lastLine);
        EXPECT_EQ(cells[i].firstLevel, expected[i].firstLevel);
        EXPECT_EQ(cells[i].lastLevel, expected[i].lastLevel);
        EXPECT_EQ(cells[i].text, expected[i].text);
        EXPECT_EQ(cells[i].expandable, expected[i].expandable);
    }
    QStringList columnTexts;
    for (const PivotLayout::HeaderCell &h : layout.columnHeaders())
        columnTexts << h.text;
    EXPECT_EQ(columnTexts, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("Genel Toplam")}));
}

TEST(PivotEngineTest, ACollapsedGroupShowsItsTotalsOnOneLineAndStaysCollapsedOverARecomputation)
{
    const std::vector<TestRecord> records = randomRecords(1000, 9u);
    PivotFields fields = monthlyFields();
    auto result = computed(records, fields);
    const PivotLayout open(result, PivotExpansion{});
    const int mart = nodeOf(result->rows(), {monthName(3)});
    const int dates = static_cast<int>(result->rows().node(mart).children.size());

    PivotExpansion expansion;
    expansion.collapsedRows.insert(result->rows().pathKey(mart));
    const PivotLayout collapsed(result, expansion);
    EXPECT_EQ(collapsed.rowCount(), open.rowCount() - dates);   // the dates and the total make one line
    int line = -1;
    for (int r = 0; r < collapsed.rowCount(); ++r)
        if (collapsed.rowLine(r).node == mart)
            line = r;
    ASSERT_GE(line, 0);
    EXPECT_EQ(collapsed.rowLine(line).kind, PivotLayout::LineKind::Value);
    for (int c = 0; c < collapsed.columnCount(); ++c)
        EXPECT_EQ(collapsed.value(line, c), result->sum(mart, collapsed.columnLine(c).node, 0));
    // Its header spans both levels and offers to expand.
    bool seen = false;
    for (const PivotLayout::HeaderCell &h : collapsed.rowHeaders())
        if (h.node == mart && h.kind == PivotLayout::LineKind::Value) {
            seen = true;
            EXPECT_EQ(h.lastLevel, 1);
            EXPECT_TRUE(h.expandable);
            EXPECT_FALSE(h.expanded);
        }
    EXPECT_TRUE(seen);
    // The grand total is the same either way.
    EXPECT_EQ(collapsed.value(collapsed.rowCount() - 1, collapsed.columnCount() - 1),
              open.value(open.rowCount() - 1, open.columnCount() - 1));

    // A filter elsewhere recomputes; March is still collapsed, found by its path.
    fields[PivotEngine::fieldIndex(fields, QStringLiteral("Birim"))].hiddenValues = {QStringLiteral("Merkez")};
    result = computed(records, fields);
    const PivotLayout again(result, expansion);
    const int martAgain = result->rows().findPath(*expansion.collapsedRows.begin());
    EXPECT_EQ(martAgain, nodeOf(result->rows(), {monthName(3)}));
    EXPECT_EQ(again.rowCount(), PivotLayout(result, PivotExpansion{}).rowCount()
                                     - static_cast<int>(result->rows().node(martAgain).children.size()));

    // Every group expanded, whatever the expansion says: what the export writes.
    EXPECT_EQ(PivotLayout::expandedAll(result).rowCount(), PivotLayout(result, PivotExpansion{}).rowCount());
}

TEST(PivotEngineTest, MovingFieldsBetweenAreas)
{
    PivotFields fields = monthlyFields();
    const int ay = PivotEngine::fieldIndex(fields, QStringLiteral("Ay"));
    const int aylar = PivotEngine::fieldIndex(fields, QStringLiteral("Aylar"));
    const int tarih = PivotEngine::fieldIndex(fields, QStringLiteral("Tarih"));
    const int birim = PivotEngine::fieldIndex(fields, QStringLiteral("Birim"));
    const int tutar = PivotEngine::fieldIndex(fields, QStringLiteral("Tutar"));
    const auto names = [&](PivotArea area) {
        QStringList n;
        for (int f : PivotEngine::fieldsIn(fields, area))
            n << fields.at(f).name;
        return n;
    };

    // Into an area after the fields already there, or before a given one.
    EXPECT_TRUE(PivotEngine::moveField(fields, birim, PivotArea::Row));
    EXPECT_EQ(names(PivotArea::Row), (QStringList{QStringLiteral("Aylar"), QStringLiteral("Tarih"), QStringLiteral("Birim")}));
    EXPECT_EQ(names(PivotArea::Filter), QStringList());
    EXPECT_TRUE(PivotEngine::moveField(fields, tarih, PivotArea::Column, ay));
    EXPECT_EQ(names(PivotArea::Column), (QStringList{QStringLiteral("Tarih"), QStringLiteral("Ay")}));
    EXPECT_EQ(names(PivotArea::Row), (QStringList{QStringLiteral("Aylar"), QStringLiteral("Birim")}));
    EXPECT_EQ(fields[birim].areaIndex, 1) << "the places left behind are numbered anew";
    // Within an area, before a field.
    EXPECT_TRUE(PivotEngine::moveField(fields, birim, PivotArea::Row, aylar));
    EXPECT_EQ(names(PivotArea::Row), (QStringList{QStringLiteral("Birim"), QStringLiteral("Aylar")}));
    // The data field stays a data field; the others never become one.
    EXPECT_FALSE(PivotEngine::moveField(fields, tutar, PivotArea::Row));
    EXPECT_FALSE(PivotEngine::moveField(fields, ay, PivotArea::Data));
    EXPECT_EQ(fields[tutar].area, PivotArea::Data);

    // The sums follow the new arrangement: dates across, units and names down.
    const std::vector<TestRecord> records = randomRecords(1000, 11u);
    const auto result = computed(records, fields);
    ASSERT_EQ(result->columns().depth(), 2);
    ASSERT_EQ(result->rows().depth(), 2);
    std::map<std::pair<QString, QString>, Money> byUnitAndDate;
    for (const TestRecord &r : records)
        byUnitAndDate[{r.unit, r.date.isValid() ? r.date.toString(QStringLiteral("dd.MM.yyyy")) : QString()}] += r.amount.value_or(Money());
    for (const auto &[key, sum] : byUnitAndDate)
        EXPECT_EQ(result->sum(nodeOf(result->rows(), {key.first}), nodeOf(result->columns(), {key.second}), 0), sum);

    // A field moved to the filter area leaves the layout.
    EXPECT_TRUE(PivotEngine::moveField(fields, tarih, PivotArea::Filter));
    EXPECT_EQ(computed(records, fields)->columns().depth(), 1);
}

// A sum beyond what an amount holds (about 922 trillion) is no failure of the whole pivot:
// its cells say "Taşma", every other sum stays. The sums are exact whatever the order of
// the records: a month whose amounts go past the limit on the way and come back under it
// shows its true total.
TEST(PivotEngineTest, ASumTooLargeForAnAmountSaysSoInItsCellsAndTheOtherSumsStay)
{
    const Money half = Money::fromRaw(5'000'000'000'000'000'000);   // 500.000.000.000.000,00
    const Money small = Money::fromRaw(2'500'000);                  // 250,00
    std::vector<TestRecord> records = {
        {1, QDate(2023, 1, 5), {}, half},
        {1, QDate(2023, 1, 5), {}, half},
        {1, QDate(2023, 1, 6), {}, small},
        {2, QDate(2023, 2, 1), {}, half},
        {2, QDate(2023, 2, 2), {}, half},
        {2, QDate(2023, 2, 3), {}, -half},
        {3, QDate(2023, 3, 5), {}, small},
    };
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        std::shared_ptr<const PivotResult> result;
        ASSERT_NO_THROW(result = computed(records, monthlyFields()));
        const PivotAxis &rows = result->rows();
        const PivotAxis &columns = result->columns();
        const int january = nodeOf(columns, {QStringLiteral("1")});
        const int february = nodeOf(columns, {QStringLiteral("2")});
        const int march = nodeOf(columns, {QStringLiteral("3")});
        const auto tooLarge = [&](int row, int column) {
            return result->tooLarge(row, column, 0) && !result->sum(row, column, 0).has_value();
        };
        // January's fifth, January's total, its column, and the grand total are too large.
        EXPECT_TRUE(tooLarge(nodeOf(rows, {monthName(1), QStringLiteral("05.01.2023")}), january));
        EXPECT_TRUE(tooLarge(nodeOf(rows, {monthName(1)}), january));
        EXPECT_TRUE(tooLarge(nodeOf(rows, {monthName(1)}), 0));
        EXPECT_TRUE(tooLarge(0, january));
        EXPECT_TRUE(tooLarge(0, 0));
        // The sums beside them stay.
        EXPECT_EQ(result->sum(nodeOf(rows, {monthName(1), QStringLiteral("06.01.2023")}), january, 0), small);
        EXPECT_FALSE(result->tooLarge(nodeOf(rows, {monthName(1), QStringLiteral("06.01.2023")}), january, 0));
        EXPECT_EQ(result->sum(nodeOf(rows, {monthName(3)}), march, 0), small);
        EXPECT_EQ(result->sum(0, march, 0), small);
        // February passes the limit on the way and ends at half.
        EXPECT_EQ(result->sum(nodeOf(rows, {monthName(2)}), february, 0), half);
        EXPECT_EQ(result->sum(0, february, 0), half);
        EXPECT_FALSE(result->tooLarge(0, february, 0));
        // Where there are no records there is neither a sum nor an overflow.
        EXPECT_FALSE(result->tooLarge(nodeOf(rows, {monthName(3)}), january, 0));

        // As the grid and the file show them.
        const PivotLayout layout(result, PivotExpansion{});
        const int last = layout.rowCount() - 1;
        EXPECT_EQ(layout.text(last, layout.columnCount() - 1), QStringLiteral("Taşma"));
        EXPECT_TRUE(layout.tooLarge(last, layout.columnCount() - 1));
        EXPECT_FALSE(layout.value(last, layout.columnCount() - 1).has_value());
        EXPECT_EQ(layout.text(last, 2), QStringLiteral("250,00")) << "March's column";
        EXPECT_EQ(layout.text(last, 1), QStringLiteral("500.000.000.000.000,00")) << "February's column";
        EXPECT_FALSE(layout.tooLarge(last, 1));
        std::reverse(records.begin(), records.end());
    }
}

TEST(PivotEngineTest, EdgeCasesOfTheInputAndTheArrangement)
{
    // No records: nothing shown, not even a grand total.
    const auto empty = computed({}, monthlyFields());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(PivotLayout(empty, PivotExpansion{}).rowCount(), 0);

    const std::vector<TestRecord> records = randomRecords(200, 3u);
    PivotFields fields = monthlyFields();
    // A field whose column the input lacks takes no part (the payment date of the other
    // display mode); so does a hidden one.
    PivotField missing{.name = QStringLiteral("Odeme"), .column = QStringLiteral("ODEME_TARIHI"), .caption = QStringLiteral("Ödeme Tarihi"),
                       .area = PivotArea::Row, .areaIndex = 5};
    fields << missing;
    fields[PivotEngine::fieldIndex(fields, QStringLiteral("Tarih"))].visible = false;
    const auto result = computed(records, fields);
    EXPECT_EQ(result->rows().depth(), 1);
    Money total;
    for (const TestRecord &r : records)
        total += r.amount.value_or(Money());
    EXPECT_EQ(result->sum(0, 0, 0), total);

    // No fields on a side: the grand total alone; two data fields: two columns a line.
    fields = monthlyFields();
    PivotEngine::moveField(fields, PivotEngine::fieldIndex(fields, QStringLiteral("Ay")), PivotArea::Filter);
    PivotField twice = fields.last();
    twice.name = QStringLiteral("Tutar2");
    twice.caption = QStringLiteral("Tutar 2");
    twice.areaIndex = 1;
    fields << twice;
    const auto two = computed(records, fields);
    const PivotLayout layout(two, PivotExpansion{});
    EXPECT_EQ(layout.columnCount(), 2);
    EXPECT_EQ(layout.columnLevels(), 2);
    EXPECT_EQ(layout.value(layout.rowCount() - 1, 0), total);
    EXPECT_EQ(layout.value(layout.rowCount() - 1, 1), total);

    // Asked to stop, it stops.
    EXPECT_THROW(PivotEngine::compute(inputOf(records), monthlyFields(), [] { return true; }), PivotEngine::Stopped);
}

} // namespace
