// The period reports on a small hand-made ledger: the window as it opens, the figures
// against the records read one by one, and what each filter does, for both reports.

#include "DateEditor.h"
#include "LookupComboEditor.h"
#include "PeriodFixture.h"
#include "PictureComboEditor.h"
#include "TitleStrip.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QPushButton>

namespace {

class PeriodReportTest : public PeriodFixture, public ::testing::WithParamInterface<Twin>
{
protected:
    // The parameter of the running instantiation. Every query and expectation that differs between
    // the two reports goes through it.
    const Twin &twin() const { return GetParam(); }
    // True only for the twin whose table is TBL_HARCAMA. Any other table takes the collection
    // texts in the checks below.
    bool expenses() const { return twin().table == QLatin1String("TBL_HARCAMA"); }

    // The shown texts and stored values of a picker's items.
    static QList<std::pair<QString, QString>> items(const QComboBox &combo)
    {
        QList<std::pair<QString, QString>> list;
        for (int i = 0; i < combo.count(); ++i)
            list.append({combo.itemText(i), combo.itemData(i).toString()});
        return list;
    }

    // Column 0 of the footer carries the count and column 1 the sum. The count is compared with a
    // leading space, for example " 2".
    static QString footerCount(PeriodReport &report) { return report.cxGrid1->footerText(0); }
    static QString footerSum(PeriodReport &report) { return report.cxGrid1->footerText(1); }
};

// The name generator uses the twin's name field, so each test name shows which report it ran
// against.
INSTANTIATE_TEST_SUITE_P(Twins, PeriodReportTest, ::testing::Values(ExpenseTwin, CollectionTwin),
                         [](const auto &info) { return std::string(info.param.name); });

// The filter record starts on the current month, Turkish lira, transaction date, grouped
// by type, with unit and paid state empty; the window lists that at once.
TEST_P(PeriodReportTest, OpensOnTheCurrentMonthInLiraByType)
{
    // The month's bounds are worked out at run time from today's date. daysInMonth gives the last
    // day, for example 29 in the February of a leap year.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate last(today.year(), today.month(), today.daysInMonth());
    // Records of this month on its first and last day, one in another currency, and one
    // the day after the month.
    const QString insert = QStringLiteral("insert into %1 (ID, TARIH, %2, PARA_BIRIMI, %3, ODENDI) values (%4, '%5', %6, '%7', %8, 1)");
    // The first arg call fills %1 to %3 with table, type column and amount; the chained calls fill
    // %4 to %8 in order. ODENDI is 1 for every inserted row.
    const auto add = [&](int id, const QDate &d, int type, const char *currency, const char *amount) {
        outsideExecute(insert.arg(twin().table, twin().typeColumn, twin().amount)
                           .arg(id)
                           .arg(Formats::dateToText(d))
                           .arg(type)
                           .arg(QLatin1String(currency), QLatin1String(amount)));
    };
    // Only rows 200 and 201 fit the default filter. Type 1 sums to 10.25 and type 2 to 1000, which
    // gives two groups and a footer of 1010.25. Row 202 is left out by currency and row 203 by
    // date.
    add(200, first, 1, "TL", "10.25");
    add(201, last, 2, "TL", "1000");
    add(202, first, 1, "USD", "7");
    add(203, last.addDays(1), 1, "TL", "3");

    runReport(twin(), [&](PeriodReport &report) {
        // Tbl_Sorgu is the one-record filter dataset. Browse state means its defaults are already
        // posted, not left in edit.
        MemDataSet &f = report.Tbl_Sorgu;
        EXPECT_EQ(f.state(), RecordSet::State::Browse);
        EXPECT_EQ(f.field(QStringLiteral("FTARIH")).asDate(), first);
        EXPECT_EQ(f.field(QStringLiteral("STARIH")).asDate(), last);
        EXPECT_EQ(f.field(QStringLiteral("PARA_BIRIMI")).asString(), QStringLiteral("TL"));
        EXPECT_EQ(f.field(QStringLiteral("TARIH")).value(), QVariant(qint64(1)));
        EXPECT_EQ(f.field(QStringLiteral("GOSTERIM")).value(), QVariant(qint64(1)));
        EXPECT_TRUE(f.field(twin().unitColumn).isNull());
        EXPECT_TRUE(f.field(QStringLiteral("ODEME")).isNull());
        // The currency field of the filter record is checked to be 10 characters long.
        EXPECT_EQ(f.fieldInfo(f.fieldIndex(QStringLiteral("PARA_BIRIMI"))).charLength, 10u);

        // Tbl_Rapor belongs to the ledger fixture, not to the window, so its open state can be
        // checked from outside the report.
        EXPECT_TRUE(ledger.Tbl_Rapor.isActive());
        const Figures figures = shown(report);
        // expected() reads the records one by one for the same filter that month() builds. The
        // size check then confirms that only the two inserted rows matched.
        EXPECT_EQ(figures, expected(twin(), month(today.year(), today.month())));
        EXPECT_EQ(figures.size(), 2);
        // The sum uses a dot for thousands and a comma for decimals: 10.25 + 1000 = 1010.25 is
        // shown as "1.010,25".
        EXPECT_EQ(footerCount(report), QStringLiteral(" 2"));
        EXPECT_EQ(footerSum(report), QStringLiteral("1.010,25"));
    });
    EXPECT_FALSE(ledger.Tbl_Rapor.isActive()) << "the next report finds the shared dataset closed";
}

TEST_P(PeriodReportTest, TheWindowAndItsFilterPanel)
{
    runReport(twin(), [&](PeriodReport &report) {
        const PeriodReportDescription &d = report.description();
        EXPECT_EQ(report.windowTitle(), twin().caption);
        EXPECT_EQ(report.headerStrip->titleLabel()->text(), expenses() ? QStringLiteral("HARCAMALAR") : QStringLiteral("TAHSİLATLAR"));
        // Minimum and maximum sizes equal to each other mean the window cannot be resized away
        // from 687×473.
        EXPECT_EQ(report.size(), QSize(687, 473));
        EXPECT_EQ(report.minimumSize(), report.maximumSize());

        // The panel is found by object name. ASSERT_NE ends the callback at once if it is absent,
        // so the geometry checks never touch a null pointer.
        QWidget *panel = report.findChild<QWidget *>(QStringLiteral("filterPanel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->width(), 195);
        EXPECT_EQ(panel->geometry().left(), 0);
        // The panel paints with the window's Base colour, not its own default background role
        // colour.
        EXPECT_EQ(panel->palette().color(panel->backgroundRole()), report.palette().color(QPalette::Base));
        EXPECT_EQ(report.cxButton1->text(), QStringLiteral("Listele"));
        EXPECT_EQ(report.cxButton1->size(), QSize(180, 44));
        EXPECT_FALSE(report.cxButton1->icon().isNull());

        // Top to bottom: five filters beside their labels, two under theirs, then "Listele".
        const struct {
            QString label;
            QWidget *editor;
            bool beside;
        } order[] = {
            {QStringLiteral("Tarih Seçim"), report.dateKindEditor, true},
            {QStringLiteral("İlk Tarih"), report.firstDateEditor, true},
            {QStringLiteral("Son Tarih"), report.lastDateEditor, true},
            {QStringLiteral("Para Birimi"), report.currencyEditor, true},
            {QStringLiteral("Ödeme"), report.paidEditor, true},
            {expenses() ? QStringLiteral("Harcama Birimi") : QStringLiteral("Tahsilat Birimi"), report.unitEditor, false},
            {QStringLiteral("Gösterim"), report.displayEditor, false},
        };
        // previousBottom is the bottom of the editor before. Each row's label and editor must
        // start at or below it, so rows never overlap.
        int previousBottom = 0;
        for (const auto &o : order) {
            SCOPED_TRACE(o.label.toStdString());
            QLabel *label = nullptr;
            // The label is found by its buddy, not by its text. If two labels name the same buddy,
            // the last one found wins.
            for (QLabel *l : panel->findChildren<QLabel *>())
                if (l->buddy() == o.editor)
                    label = l;
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), o.label);
            const QRect e = o.editor->geometry();
            // The smaller of the two tops is checked, so neither the label nor the editor may
            // reach up into the row before.
            EXPECT_GE(std::min(label->geometry().top(), e.top()), previousBottom);
            if (o.beside) {
                EXPECT_LT(label->geometry().right(), e.left());
                // The two vertical centres may differ by at most 2 pixels.
                EXPECT_LE(std::abs(label->geometry().center().y() - e.center().y()), 2);
            } else {
                EXPECT_LT(label->geometry().bottom(), e.top());
                EXPECT_GE(e.width(), 175) << "the whole width of the panel";
            }
            // QRect::right is left + width - 1, so 195 allows one pixel beyond the panel's last
            // column.
            EXPECT_LE(e.right(), 195);
            previousBottom = e.bottom();
        }
        // The "Listele" button must start strictly below the last editor.
        EXPECT_GT(report.cxButton1->geometry().top(), previousBottom);

        // The stored values are strings "1" and "2". Only the second item's text differs between
        // the two twins.
        EXPECT_EQ(items(*report.dateKindEditor),
                  (QList<std::pair<QString, QString>>{{QStringLiteral("İŞLEM TARİHİ"), QStringLiteral("1")},
                                                      {expenses() ? QStringLiteral("ÖDEME TARİHİ") : QStringLiteral("TAHSİLAT TARİHİ"),
                                                       QStringLiteral("2")}}));
        EXPECT_EQ(items(*report.currencyEditor),
                  (QList<std::pair<QString, QString>>{{QStringLiteral("TL"), QStringLiteral("TL")},
                                                      {QStringLiteral("USD"), QStringLiteral("USD")},
                                                      {QStringLiteral("EURO"), QStringLiteral("EURO")},
                                                      {QStringLiteral("GP"), QStringLiteral("GP")}}));
        // TÜMÜ carries no data, so choosing it leaves the paid filter empty rather than setting it
        // to 0 or 1.
        EXPECT_EQ(items(*report.paidEditor), (QList<std::pair<QString, QString>>{{QStringLiteral("TÜMÜ"), QString()},
                                                                                {QStringLiteral("ÖDENDİ"), QStringLiteral("1")},
                                                                                {QStringLiteral("ÖDENMEDİ"), QStringLiteral("0")}}));
        EXPECT_TRUE(report.paidEditor->itemData(0).isNull()) << "TÜMÜ stores nothing";
        EXPECT_EQ(items(*report.displayEditor),
                  (QList<std::pair<QString, QString>>{{expenses() ? QStringLiteral("Harcama Türü") : QStringLiteral("TAHSİLAT TÜRÜ"),
                                                       QStringLiteral("1")},
                                                      {QStringLiteral("ÖDEME ARACI"), QStringLiteral("2")}}));
        // The pickers show the filter record's defaults: date kind 1, and the null paid value
        // shown as TÜMÜ.
        EXPECT_EQ(report.dateKindEditor->currentText(), QStringLiteral("İŞLEM TARİHİ"));
        EXPECT_EQ(report.paidEditor->currentText(), QStringLiteral("TÜMÜ"));
        // The unit list offers the units of the ledger by name.
        const QStringList units = expenses() ? QStringList{QStringLiteral("Merkez"), QStringLiteral("Şube")}
                                             : QStringList{QStringLiteral("Satış"), QStringLiteral("Servis")};
        EXPECT_EQ(items(*report.unitEditor),
                  (QList<std::pair<QString, QString>>{{units.at(0), QStringLiteral("1")}, {units.at(1), QStringLiteral("2")}}));
        // Addresses are compared, so the unit editor uses the very list object that the
        // description's member pointer selects on the ledger.
        EXPECT_EQ(report.unitEditor->list(), &(ledger.*d.unitList));

        // The grid in front, the chart behind it.
        QTabWidget &pages = *report.cxPageControl1;
        // ASSERT, because tabText(1) on a control with fewer tabs would check nothing useful.
        ASSERT_EQ(pages.count(), 2);
        EXPECT_EQ(pages.tabText(0), twin().caption);
        EXPECT_EQ(pages.tabText(1), QStringLiteral("Grafik Gösterim"));
        EXPECT_EQ(pages.currentIndex(), 0);
        EXPECT_TRUE(report.cxGrid1->isVisible());
        // The tab control starts at x 195, where the filter panel ends, and reaches the window's
        // last pixel column (width - 1).
        EXPECT_EQ(pages.geometry().left(), 195);
        EXPECT_EQ(pages.geometry().right(), report.width() - 1);

        DataGrid &grid = *report.cxGrid1;
        ASSERT_EQ(grid.columns().size(), 2);
        EXPECT_EQ(grid.columns().at(0).caption, expenses() ? QStringLiteral("Harcama Türü") : QStringLiteral("Tahsilat Türü"));
        EXPECT_EQ(grid.columns().at(1).caption, expenses() ? QStringLiteral("Harcama") : QStringLiteral("Tahsilat"));
        EXPECT_EQ(grid.columns().at(1).fieldName, twin().amount);
        EXPECT_TRUE(grid.isReadOnly());
        // Two summaries back the two footer cells read by footerCount and footerSum.
        EXPECT_EQ(grid.model().summaries().size(), 2);
    });
}

// The figures of the grid and its footer against the records of the table read one by
// one, for a filter of every kind.
TEST_P(PeriodReportTest, FiguresAgreeWithTheRecords)
{
    // Each case names itself for SCOPED_TRACE and changes a January 2023 month filter in place.
    struct Case
    {
        const char *what;
        std::function<void(PeriodFilter &)> change;
    };
    // The cases cover each filter left empty or set, a unit with no records (77), and a month with
    // none (January 2025).
    const Case cases[] = {
        {"a month", [](PeriodFilter &) {}},
        {"first and last day of a period", [](PeriodFilter &f) { f.firstDate = QDate(2023, 1, 15); f.lastDate = QDate(2023, 1, 31); }},
        {"first and last day of another", [](PeriodFilter &f) { f.firstDate = QDate(2023, 1, 5); f.lastDate = QDate(2023, 1, 25); }},
        {"no first date: up to the last", [](PeriodFilter &f) { f.firstDate = {}; }},
        {"no last date: from the first on", [](PeriodFilter &f) { f.lastDate = {}; }},
        {"neither date", [](PeriodFilter &f) { f.firstDate = {}; f.lastDate = {}; }},
        {"payment dates from a day on", [](PeriodFilter &f) { f.dateKind = 2; f.firstDate = QDate(2023, 2, 1); f.lastDate = {}; }},
        {"no date kind", [](PeriodFilter &f) { f.dateKind.reset(); }},
        {"no date kind, one date", [](PeriodFilter &f) { f.dateKind.reset(); f.lastDate = {}; }},
        {"by payment date", [](PeriodFilter &f) { f.dateKind = 2; f.lastDate = QDate(2023, 3, 31); }},
        {"by payment date, a year", [](PeriodFilter &f) { f.dateKind = 2; f.lastDate = QDate(2024, 12, 31); }},
        {"every currency, two years", [](PeriodFilter &f) { f.currency.clear(); f.lastDate = QDate(2024, 12, 31); }},
        {"dollars", [](PeriodFilter &f) { f.currency = QStringLiteral("USD"); f.lastDate = QDate(2024, 12, 31); }},
        {"paid", [](PeriodFilter &f) { f.paid = 1; f.lastDate = QDate(2024, 12, 31); }},
        {"unpaid", [](PeriodFilter &f) { f.paid = 0; f.lastDate = QDate(2024, 12, 31); }},
        {"one unit", [](PeriodFilter &f) { f.unit = 2; f.lastDate = QDate(2024, 12, 31); }},
        {"a unit without records", [](PeriodFilter &f) { f.unit = 77; }},
        {"by instrument", [](PeriodFilter &f) { f.display = 2; f.lastDate = QDate(2024, 12, 31); }},
        {"by instrument, unpaid, every date", [](PeriodFilter &f) { f.display = 2; f.paid = 0; f.firstDate = {}; }},
        {"a month without records", [](PeriodFilter &f) { f.firstDate = QDate(2025, 1, 1); f.lastDate = QDate(2025, 1, 31); }},
    };
    runReport(twin(), [&](PeriodReport &report) {
        // All cases run in one open window, so each listing must fully replace the one before,
        // grid and footer alike.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            PeriodFilter filter = month(2023, 1);
            c.change(filter);
            // list() runs the report with this filter, and expected() reads the records for the
            // same filter.
            list(report, filter);
            const Figures want = expected(twin(), filter);
            EXPECT_EQ(shown(report), want);
            // The count keeps its leading space even for no rows, giving " 0" for the empty
            // months.
            EXPECT_EQ(footerCount(report), QStringLiteral(" %1").arg(want.size()));
            EXPECT_EQ(footerSum(report), total(want));
            // None of these filters may raise a dialog: not an empty result, an unknown unit, or a
            // missing date kind.
            EXPECT_TRUE(dialogs.shown().isEmpty());
        }
    });
}

// A few figures worked out by hand from small_ledger.sql, so that the test's own reading
// of the records cannot go wrong the same way as the report.
TEST_P(PeriodReportTest, FiguresWorkedOutByHand)
{
    struct Case
    {
        const char *what;
        PeriodFilter filter;
        Figures expense;
        Figures collection;
    };
    // The month's other defaults are kept, and both dates are replaced by the given ones even when
    // invalid. more() then changes any further fields.
    const auto range = [](QDate first, QDate last, std::function<void(PeriodFilter &)> more = {}) {
        PeriodFilter f = month(first.year(), first.month());
        f.firstDate = first;
        f.lastDate = last;
        if (more)
            more(f);
        return f;
    };
    // Labels are group names, with "" for the group without one. Sums are formatted like the
    // footer, for example "2.000,30"; a sum of "" means the group's amount is null.
    const Case cases[] = {
        {"January 2023; Elektrik adds 0.10 and 0.20", month(2023, 1),
         {{"Kira", "1.000,00"}, {"Elektrik", "0,30"}}, {{"Peşin Satış", "2.000,30"}}},
        {"a record on the first and one on the last day", range(QDate(2023, 1, 15), QDate(2023, 1, 31)),
         {{"Kira", "1.000,00"}, {"Elektrik", "0,30"}}, {{"Peşin Satış", "0,20"}}},
        {"the other way round", range(QDate(2023, 1, 5), QDate(2023, 1, 25)),
         {{"Kira", "1.000,00"}, {"Elektrik", "0,30"}}, {{"Peşin Satış", "2.000,10"}}},
        // Types 1 and 4 share the name "Kira"; no type and type 99 make one empty label;
        // the record without amount leaves its type's sum empty.
        {"March 2023", month(2023, 3), {{"Kira", "500,00"}, {"", "100,00"}, {"Yemek", ""}}, {}},
        {"February 2023 by instrument", month(2023, 2, 2), {}, {{"", "0,20"}, {"Nakit", "150,00"}}},
        {"unpaid in February 2024: an empty flag is unpaid", range(QDate(2024, 2, 1), QDate(2024, 2, 29), [](PeriodFilter &f) { f.paid = 0; }),
         {{"Çay Ocağı", "0,30"}}, {}},
        {"paid in February 2024", range(QDate(2024, 2, 1), QDate(2024, 2, 29), [](PeriodFilter &f) { f.paid = 1; }),
         {{"Elektrik", "0,70"}}, {}},
        {"unpaid in March 2024", range(QDate(2024, 3, 1), QDate(2024, 3, 31), [](PeriodFilter &f) { f.paid = 0; }),
         {}, {{"Vadeli Satış", "0,30"}}},
        {"paid in March 2024", range(QDate(2024, 3, 1), QDate(2024, 3, 31), [](PeriodFilter &f) { f.paid = 1; }),
         {}, {{"Vadeli Satış", "12,00"}}},
        {"every paid state in March 2024", month(2024, 3), {}, {{"Vadeli Satış", "12,30"}}},
        // Without a period the undated expense counts too; dollars stay out.
        {"every date in lira", range(QDate(), QDate()),
         {{"Kira", "3.599,99"}, {"Elektrik", "67,67"}, {"Çay Ocağı", "-29,70"}, {"", "100,00"}, {"Yemek", ""}},
         {{"Peşin Satış", "1.950,30"}, {"Vadeli Satış", "12,50"}, {"", "150,00"}}},
        {"payment dates in February 2023", range(QDate(2023, 2, 1), QDate(2023, 2, 28), [](PeriodFilter &f) { f.dateKind = 2; }),
         {{"Elektrik", "0,30"}}, {{"", "150,00"}}},
        {"every currency in 2023", range(QDate(2023, 1, 1), QDate(2023, 12, 31), [](PeriodFilter &f) { f.currency.clear(); }),
         {{"Kira", "1.700,00"}, {"Elektrik", "66,97"}, {"Çay Ocağı", "-30,00"}, {"", "100,00"}, {"Yemek", ""}},
         {{"Peşin Satış", "2.000,30"}, {"Vadeli Satış", "0,20"}, {"", "450,00"}}},
        // One date alone: the period is open on the other side (the undated expense stays
        // out, having no date in any period).
        {"from 1 January 2024 on", range(QDate(2024, 1, 1), QDate()),
         {{"Kira", "1.100,00"}, {"Elektrik", "0,70"}, {"Çay Ocağı", "0,30"}},
         {{"Peşin Satış", "-50,00"}, {"Vadeli Satış", "12,30"}}},
        {"up to 31 March 2023", range(QDate(), QDate(2023, 3, 31)),
         {{"Kira", "1.500,00"}, {"Elektrik", "0,30"}, {"", "100,00"}, {"Yemek", ""}},
         {{"Peşin Satış", "2.000,30"}, {"Vadeli Satış", "0,20"}, {"", "150,00"}}},
    };
    // Every case runs in the same window. An empty Figures expects an empty grid.
    runReport(twin(), [&](PeriodReport &report) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            list(report, c.filter);
            EXPECT_EQ(shown(report), expenses() ? c.expense : c.collection);
        }
    });
}

// The groups come in the Turkish alphabet's order of their labels (the database returns
// them by the bytes of their texts: "Çay" after "Yemek", "Kira" before "Kırtasiye"), in
// the grid and in the chart alike; the group without a label first. A click on the
// label's caption turns the order round, the Turkish way too.
TEST_P(PeriodReportTest, GroupsComeInTheTurkishAlphabetsOrder)
{
    // Names are inserted as types 200+i, each with one record 300+i of amount i+1 on 10.05.2025 in
    // TL. "Kırtasiye" is at index 5, so its amount is 6.
    const QStringList names = {QStringLiteral("Kira"), QStringLiteral("İletişim"), QStringLiteral("Ödenti"), QStringLiteral("Işık"),
                               QStringLiteral("Çay"), QStringLiteral("Kırtasiye"), QStringLiteral("Icra"), QStringLiteral("Osman Usta"),
                               QStringLiteral("Cam")};
    for (int i = 0; i < names.size(); ++i) {
        outsideExecute(QStringLiteral("insert into %1 (ID, %2) values (%3, '%4')").arg(twin().typeTable, twin().typeColumn).arg(200 + i).arg(names.at(i)));
        outsideExecute(QStringLiteral("insert into %1 (ID, TARIH, %2, PARA_BIRIMI, %3) values (%4, '10.05.2025', %5, 'TL', %6)")
                           .arg(twin().table, twin().typeColumn, twin().amount)
                           .arg(300 + i)
                           .arg(200 + i)
                           .arg(i + 1));
    }
    // Record 399 has no type. It forms the group with the empty label, which sorts first.
    outsideExecute(QStringLiteral("insert into %1 (ID, TARIH, PARA_BIRIMI, %2) values (399, '11.05.2025', 'TL', 7)").arg(twin().table, twin().amount));
    const QStringList sorted = {QString(), QStringLiteral("Cam"), QStringLiteral("Çay"), QStringLiteral("Icra"), QStringLiteral("Işık"),
                                QStringLiteral("İletişim"), QStringLiteral("Kırtasiye"), QStringLiteral("Kira"),
                                QStringLiteral("Osman Usta"), QStringLiteral("Ödenti")};
    runReport(twin(), [&](PeriodReport &report) {
        list(report, month(2025, 5));
        DataGrid &grid = *report.cxGrid1;
        // Reads column 0 of every row in the order the grid shows them.
        const auto labels = [&] {
            grid.footerText(0);
            QStringList texts;
            for (int row = 0; row < grid.rowCount(); ++row)
                texts << grid.displayText(row, 0);
            return texts;
        };
        EXPECT_EQ(labels(), sorted);
        // The chart page is made current before its slices are read. Its labels match the grid's
        // order, except that the empty one shows as the chart's emptyLabel().
        report.cxPageControl1->setCurrentWidget(report.cxTabSheet2);
        QStringList slices = sorted;
        slices.first() = DataPieChart::emptyLabel();
        EXPECT_EQ(report.DBChart2->sliceLabels(), slices);
        // The amounts went with their labels.
        EXPECT_EQ(grid.displayText(static_cast<int>(sorted.indexOf(QStringLiteral("Kırtasiye"))), 1), QStringLiteral("6,00"));

        report.cxPageControl1->setCurrentIndex(0);
        // The caption clicks go to the middle band's header. Emitting sectionClicked(0) stands for
        // a click on the label column's caption.
        QHeaderView *header = grid.bandView(GridBand::Middle)->horizontalHeader();
        emit header->sectionClicked(0);
        // Descending puts the empty label last. A second click must restore the ascending order
        // exactly.
        QStringList descending = sorted;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(labels(), descending);
        emit header->sectionClicked(0);
        EXPECT_EQ(labels(), sorted);
    });
}

// Switching "Gösterim" changes the label column's caption and field and the slices'
// labels in one run.
TEST_P(PeriodReportTest, SwitchingTheDisplayModeRebindsTheLabelColumnAndTheSlices)
{
    runReport(twin(), [&](PeriodReport &report) {
        list(report, month(2023, 1));
        DataGrid &grid = *report.cxGrid1;
        const QString typeCaption = expenses() ? QStringLiteral("Harcama Türü") : QStringLiteral("Tahsilat Türü");
        EXPECT_EQ(grid.model().headerData(0, Qt::Horizontal).toString(), typeCaption);
        EXPECT_EQ(grid.columns().at(0).fieldName.toUpper(), twin().typeColumn);
        EXPECT_EQ(report.DBChart2->labelField().toUpper(), twin().typeColumn);

        report.displayEditor->setFocus();
        QTest::keyClick(report.displayEditor, Qt::Key_Down);
        EXPECT_EQ(report.displayEditor->currentText(), QStringLiteral("ÖDEME ARACI"));
        report.cxButton1->click();
        EXPECT_EQ(grid.model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ödeme Aracı"));
        EXPECT_EQ(grid.columns().at(0).fieldName, QStringLiteral("ODEME_ARACI"));
        // After rebinding, the label column's width is checked to be 316.
        EXPECT_EQ(grid.columns().at(0).width, 316);
        EXPECT_EQ(report.DBChart2->labelField(), QStringLiteral("ODEME_ARACI"));
        EXPECT_EQ(report.DBChart2->valueField(), twin().amount);
        // The third argument of month() sets display 2, by payment instrument.
        PeriodFilter byInstrument = month(2023, 1, 2);
        EXPECT_EQ(shown(report), expected(twin(), byInstrument));
        QStringList labels = report.DBChart2->sliceLabels();
        QStringList rows = shown(report).keys();
        // Both lists are sorted before comparing, so only which labels appear counts, not their
        // order.
        labels.sort();
        rows.sort();
        EXPECT_EQ(labels, rows);

        // Up returns to the by-type item. The next run must bring back both its caption and its
        // figures.
        QTest::keyClick(report.displayEditor, Qt::Key_Up);
        report.cxButton1->click();
        EXPECT_EQ(grid.model().headerData(0, Qt::Horizontal).toString(), typeCaption);
        EXPECT_EQ(shown(report), expected(twin(), month(2023, 1)));
    });
}

// "Gösterim" emptied with Delete: the run is refused with a warning before anything is
// sent, and the last result stays as it was.
TEST_P(PeriodReportTest, AnEmptiedDisplayModeIsRefused)
{
    runReport(twin(), [&](PeriodReport &report) {
        list(report, month(2023, 1));
        const Figures before = shown(report);
        // The last statement is kept so that the checks can show that the refused run sent
        // nothing.
        const QStringList statement = ledger.Tbl_Rapor.selectSql();

        report.displayEditor->setFocus();
        QTest::keyClick(report.displayEditor, Qt::Key_Delete);
        EXPECT_TRUE(report.Tbl_Sorgu.field(QStringLiteral("GOSTERIM")).isNull());
        report.cxButton1->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Gösterim seçiniz."));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        // The dataset stays open with the earlier statement and rows. A refused run neither closes
        // nor reruns it.
        EXPECT_TRUE(ledger.Tbl_Rapor.isActive());
        EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), statement);
        EXPECT_EQ(shown(report), before);
        EXPECT_TRUE(report.displayEditor->hasFocus()) << "where the user has to choose";

        // Chosen again, the report runs.
        QTest::keyClick(report.displayEditor, Qt::Key_Down);
        report.cxButton1->click();
        // The count is still 1, so the valid run raised no second dialog.
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(shown(report), expected(twin(), month(2023, 1)));
    });
}

// A first date after the last is refused before anything is sent, with the focus on the
// first date; the last result stays. The dates set right, the report runs.
TEST_P(PeriodReportTest, AFirstDateAfterTheLastIsRefused)
{
    runReport(twin(), [&](PeriodReport &report) {
        list(report, month(2023, 1));
        const Figures before = shown(report);
        const QStringList statement = ledger.Tbl_Rapor.selectSql();

        // selectAll before typing makes the typed text replace the editor's whole date.
        const auto type = [](DateEditor *editor, const char *text) {
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, QLatin1String(text));
        };
        type(report.firstDateEditor, "31.03.2023");
        type(report.lastDateEditor, "01.03.2023");
        report.cxButton1->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("İlk tarih son tarihten büyük olamaz."));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        EXPECT_TRUE(report.firstDateEditor->hasFocus());
        EXPECT_TRUE(ledger.Tbl_Rapor.isActive());
        EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), statement);
        EXPECT_EQ(shown(report), before);
        // Also by payment date, and with the date kind emptied (the dates still make no sense).
        for (const QVariant &kind : {QVariant(2), QVariant()}) {
            report.Tbl_Sorgu.edit();
            report.Tbl_Sorgu.field(QStringLiteral("TARIH")).setValue(kind);
            report.Tbl_Sorgu.post();
            report.cxButton1->click();
            EXPECT_EQ(dialogs.last().text, QStringLiteral("İlk tarih son tarihten büyük olamaz."));
            EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), statement);
        }
        EXPECT_EQ(dialogs.shown().size(), 3);

        // One day for both ends is a period.
        report.Tbl_Sorgu.edit();
        // Back to kind 1, with both editors now holding 01.03.2023. Equal ends are accepted, and
        // no dialog follows.
        report.Tbl_Sorgu.field(QStringLiteral("TARIH")).setValue(1);
        report.Tbl_Sorgu.post();
        type(report.firstDateEditor, "01.03.2023");
        report.cxButton1->click();
        EXPECT_EQ(dialogs.shown().size(), 3);
        PeriodFilter day = month(2023, 3);
        day.lastDate = day.firstDate;
        EXPECT_EQ(shown(report), expected(twin(), day));
    });
}

// The other filters emptied with Delete widen the report: every date, every currency,
// every paid state, every unit.
TEST_P(PeriodReportTest, FiltersEmptiedWithDelete)
{
    runReport(twin(), [&](PeriodReport &report) {
        // An immediately called lambda builds January 2023 narrowed to unit 1 and paid only.
        list(report, [] {
            PeriodFilter f = month(2023, 1);
            f.unit = 1;
            f.paid = 1;
            return f;
        }());
        // The last date and the display mode are not emptied. With the date kind gone, the
        // remaining last date adds no condition, as the statement test's "no date kind" case
        // shows.
        for (QWidget *editor : {static_cast<QWidget *>(report.firstDateEditor), static_cast<QWidget *>(report.currencyEditor),
                                static_cast<QWidget *>(report.paidEditor), static_cast<QWidget *>(report.unitEditor),
                                static_cast<QWidget *>(report.dateKindEditor)}) {
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_Delete);
        }
        report.cxButton1->click();
        // A default filter with only display 1 set stands for every date, currency, paid state and
        // unit.
        PeriodFilter all;
        all.display = 1;
        EXPECT_EQ(report.filter().currency, QString());
        EXPECT_FALSE(report.filter().dateKind);
        EXPECT_EQ(shown(report), expected(twin(), all));
        EXPECT_EQ(ledger.Tbl_Rapor.selectSql().size(), 6) << "no condition after where 1=1";
    });
}

// A date typed and not confirmed with Enter counts when "Listele" is clicked; a date
// that does not exist stops the run with the editor's refusal.
TEST_P(PeriodReportTest, ATypedDateCountsWithoutEnter)
{
    runReport(twin(), [&](PeriodReport &report) {
        const auto type = [](DateEditor *editor, const char *text) {
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, QLatin1String(text));
        };
        type(report.firstDateEditor, "01.02.2023");
        type(report.lastDateEditor, "28.02.2023");
        // The focus is still in the last date editor, so nothing has moved it out before the
        // click.
        EXPECT_TRUE(report.lastDateEditor->hasFocus());
        report.cxButton1->click();
        EXPECT_EQ(report.Tbl_Sorgu.state(), RecordSet::State::Browse) << "the filter record was posted";
        EXPECT_EQ(shown(report), expected(twin(), month(2023, 2)));
        // Date kind 1 filters on tarih, and both typed dates appear inline as text.
        EXPECT_TRUE(ledger.Tbl_Rapor.selectSql().contains(QStringLiteral(" and tarih between '01.02.2023' and '28.02.2023'")));

        const QStringList statement = ledger.Tbl_Rapor.selectSql();
        // 31.02.2023 is not a date. The run stops with an error box, and the saved statement shows
        // no query was sent.
        type(report.lastDateEditor, "31.02.2023");
        report.cxButton1->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), statement) << "nothing was run";
    });
}

// An error of the database is shown in the standard error box; the shared dataset stays
// closed, grid and chart empty, and the filter keeps its values for another try.
TEST_P(PeriodReportTest, ADatabaseErrorLeavesTheReportEmptyAndTheFilterAsItWas)
{
    runReport(twin(), [&](PeriodReport &report) {
        list(report, month(2023, 1));
        // With the connection cut, the next run fails at the database.
        ledger.Database.disconnect();
        report.cxButton1->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_FALSE(ledger.Tbl_Rapor.isActive());
        EXPECT_EQ(report.cxGrid1->rowCount(), 0);
        // The chart page is made current before its slices are read. It must show no slices after
        // the failure.
        report.cxPageControl1->setCurrentIndex(1);
        EXPECT_TRUE(report.DBChart2->sliceLabels().isEmpty());
        // The filter record keeps the January month and TL, so a retry needs no re-entry.
        EXPECT_EQ(report.filter().firstDate, QDate(2023, 1, 1));
        EXPECT_EQ(report.filter().currency, QStringLiteral("TL"));

        // Once reconnected, the same click must give the full January figures again.
        ledger.Database.connect();
        report.cxButton1->click();
        EXPECT_EQ(shown(report), expected(twin(), month(2023, 1)));
    });
}

} // namespace
