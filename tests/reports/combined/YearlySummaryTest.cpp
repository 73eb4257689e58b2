// The yearly summary (TFrm_Rapor1) on the small ledger: its filters as the procedure's
// inputs, its figures against sums of the tables worked out by plain selects of the
// test's own, the marker lines painted across the whole line, and the export.

#include "../print/GridOnPages.h"
#include "CombinedReportFixture.h"
#include "PrintHeading.h"
#include "CombinedStyles.h"
#include "DataSet.h"
#include "GridFooter.h"
#include "PictureComboEditor.h"
#include "Query.h"
#include "TFrm_Rapor1.h"
#include "TitleStrip.h"
#include "XlsReadBack.h"
#include "YearEditor.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Tests the monthly report form TFrm_Rapor1 against the fixture's ledger. Each test opens the form
// through run, sets a filter and lists, either through setFilter or by driving the editors and
// cxButton1. It then compares the grid cxGrid1 and the report dataset ledger.Tbl_Rapor with sums
// that monthSums reads over a connection of its own. Records added with outsideExecute before run
// are already there when the form first lists; one added during a run appears only after the next
// listing. For the exports, dialogs.saveAs must come before the cxButton26 click that asks for the
// file name. Markers holds the eight section lines in the order the grid shows them, and tests
// compare it by equality, so its order matters.
const QStringList Markers = {
    QStringLiteral("---HARCAMALAR---"), QStringLiteral("---HARCAMA TOPLAM---"),
    QStringLiteral("---TAHSİLATLAR---"), QStringLiteral("---TAHSİLAT TOPLAM---"),
    QStringLiteral("---HARCAMA ÖDEME ARACI---"), QStringLiteral("---HARCAMA ÖDEME ARACI TOPLAM---"),
    QStringLiteral("---TAHSİLAT ÖDEME ARACI---"), QStringLiteral("---TAHSİLAT ÖDEME ARACI TOPLAM---"),
};

// The filter as the user leaves it: null for an emptied editor or "TÜMÜ".
struct Filter
{
    // The year as an integer; null lists every year and reaches the procedure as a null first
    // parameter.
    QVariant year;
    QVariant currency;
    // 1 or 0 as the third parameter receives them ("ÖDENDİ" gives 1 and "ÖDENMEDİ" gives 0), or
    // null for every record.
    QVariant paid;
};

// Writes the filter straight into the form's own query record rather than typing into the editors.
// It posts before clicking the list button, so the three values are in the record when the listing
// reads them. Each call lists again, which is what picks up records inserted during a run.
void setFilter(TFrm_Rapor1 &w, const Filter &f)
{
    w.Tbl_Sorgu.edit();
    w.Tbl_Sorgu.field(QStringLiteral("YIL")).setValue(f.year);
    w.Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).setValue(f.currency);
    w.Tbl_Sorgu.field(QStringLiteral("ODEME")).setValue(f.paid);
    w.Tbl_Sorgu.post();
    w.cxButton1->click();
}

// Returns the displayed row of the first line whose description matches exactly, or -1 when none
// does. Callers assert a non-negative row before using it.
int rowOf(DataGrid &grid, const QString &description)
{
    const QStringList texts = shownColumn(grid, QStringLiteral("ACIKLAMA"));
    return static_cast<int>(texts.indexOf(description));
}

class YearlySummaryTest : public CombinedReportFixture
{
protected:
    // The month sums of one table under the filter, by a plain select over its dates
    // (not over VAY and VYIL, which the procedure uses): month 0 holds the year's sum.
    QList<Money> monthSums(const QString &table, const QString &amount, const Filter &f)
    {
        // Records without a date are always left out, matching a grouping by month in which a null
        // date has no month to go to.
        QStringList where = {QStringLiteral("TARIH is not null")};
        // Covers the whole calendar year through day.month.year literals. For example, year 2023
        // becomes between '01.01.2023' and '31.12.2023'.
        if (!f.year.isNull())
            where << QStringLiteral("TARIH between '01.01.%1' and '31.12.%1'").arg(f.year.toInt());
        if (!f.currency.isNull())
            where << QStringLiteral("PARA_BIRIMI = '%1'").arg(f.currency.toString());
        // coalesce counts a record whose ODENDI was never set as unpaid, so the filter 0 also
        // matches records whose ODENDI is null.
        if (!f.paid.isNull())
            where << QStringLiteral("coalesce(ODENDI, 0) = %1").arg(f.paid.toInt());
        // A separate connection, so these sums are computed outside the form's connection and do
        // not depend on what the form does with its data.
        Connection c(QStringLiteral("toplam"));
        c.setDatabaseName(db.ledgerFile());
        c.connect();
        // Slot 0 is the year and slots 1 to 12 are the months. A month with no rows keeps its
        // default-constructed Money.
        QList<Money> sums(13);
        {
            Transaction t(c);
            Query q(QStringLiteral("toplam"), t);
            // "group by 1" groups on the extracted month number, so there is one row for each
            // month that has records.
            q.setSql({QStringLiteral("select extract(month from TARIH), sum(%1) from %2 where %3 group by 1")
                          .arg(amount, table, where.join(QStringLiteral(" and ")))});
            // An empty result leaves all thirteen slots at their default, which is what a year
            // without records should show.
            for (q.execQuery(); q.hasCurrentRecord() && !q.eof(); q.next()) {
                // SQL's sum is null when every amount in the group is null, and that case is
                // mapped to an empty Money.
                const Money sum = q.field(1).isNull() ? Money() : q.field(1).asMoney();
                sums[static_cast<int>(q.field(0).asInteger())] = sum;
                // Running year total. For example, 2023 in lira adds January's 1000,30 to the
                // other months' sums to reach 1636,97.
                sums[0] += sum;
            }
            q.close();
            // The transaction only reads, and it is committed before the connection is dropped.
            t.commit();
        }
        c.disconnect();
        return sums;
    }

    // The total line of a section against the sums: each month's value as the dataset
    // gives it, the year in "#,##0.00".
    void expectTotalLine(TFrm_Rapor1 &w, const QString &marker, const QList<Money> &sums)
    {
        SCOPED_TRACE(marker.toStdString());
        DataGrid &grid = *w.cxGrid1;
        DataSet &report = ledger.Tbl_Rapor;
        // The marker must be present. ASSERT_GE ends this helper only, so the caller's loop goes
        // on with the next case.
        const int row = rowOf(grid, marker);
        ASSERT_GE(row, 0);
        for (int month = 1; month <= 12; ++month) {
            const QString field = QStringLiteral("AY%1").arg(month);
            const int column = grid.columnIndex(field);
            // sourceRow maps a displayed row to its dataset row, because the grid may show lines
            // in a different order from the dataset.
            EXPECT_EQ(report.valueAt(grid.sourceRow(row), report.fieldIndex(field)).value<Money>(), sums.at(month)) << field.toStdString();
            // The month cells must show exactly the dataset's own text, so the grid applies no
            // format of its own to the months.
            EXPECT_EQ(grid.displayText(row, column), report.textAt(grid.sourceRow(row), report.fieldIndex(field))) << field.toStdString();
        }
        // Only the year total is checked against a fixed format. For example, 1636,97 shows as
        // "1.636,97" with grouping dots.
        EXPECT_EQ(grid.displayText(row, grid.columnIndex(QStringLiteral("TOPLAM"))), Formats::formatNumber(QStringLiteral("#,##0.00"), sums.at(0)));
    }
};

TEST_F(YearlySummaryTest, OpensOnThisYearInLiraOverTheWorkAreaWithItsFilterBar)
{
    // The work area is set before the form opens, so its starting geometry can be checked against
    // it.
    platform.desktop().setWorkArea(QRect(0, 0, 1280, 1000));
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Aylık Rapor"));
        EXPECT_EQ(w.headerStrip->titleLabel()->text(), QStringLiteral("AYLIK RAPOR"));
        // The form fills the whole work area, frame included.
        EXPECT_EQ(w.frameGeometry(), QRect(0, 0, 1280, 1000));
        EXPECT_EQ(w.cxButton1->size(), QSize(107, 36));
        EXPECT_EQ(w.cxButton1->text(), QStringLiteral("Listele"));
        EXPECT_EQ(w.cxButton1->parentWidget()->height(), 64);
        // Each caption stands above its editor.
        for (const auto &[caption, editor] : {std::pair<QString, QWidget *>{QStringLiteral("Yıl Seçim"), w.yearEditor},
                                              {QStringLiteral("Para Birimi"), w.currencyEditor},
                                              {QStringLiteral("Ödeme"), w.paidEditor}}) {
            // When several labels carry the caption, the last one found is the one checked.
            QLabel *label = nullptr;
            for (QLabel *l : w.findChildren<QLabel *>())
                if (l->text() == caption)
                    label = l;
            ASSERT_NE(label, nullptr) << caption.toStdString();
            EXPECT_LT(label->geometry().bottom(), editor->geometry().top()) << caption.toStdString();
            EXPECT_EQ(label->geometry().left(), editor->geometry().left()) << caption.toStdString();
        }

        // The defaults are the current year, lira, and a null paid filter that the combo shows as
        // "TÜMÜ".
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("YIL")).asInteger(), QDate::currentDate().year());
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).asString(), QStringLiteral("TL"));
        EXPECT_TRUE(w.Tbl_Sorgu.field(QStringLiteral("ODEME")).isNull());
        EXPECT_EQ(w.yearEditor->text(), QString::number(QDate::currentDate().year()));
        EXPECT_EQ(w.paidEditor->currentText(), QStringLiteral("TÜMÜ"));

        DataSet &report = ledger.Tbl_Rapor;
        // One select with three parameters. p1, p2 and p3 take year, currency and paid, as the
        // next test shows.
        EXPECT_EQ(report.selectSql(), QStringList{QStringLiteral("select * from SP_AYLIK(:p1,:p2,:p3) ")});
        // This year has no records: the eight markers and nothing else.
        EXPECT_EQ(shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA")), Markers);
        // Every footer of the grid stays hidden; the figures come from the procedure's own total
        // lines.
        for (const GridFooter *footer : w.cxGrid1->findChildren<GridFooter *>())
            EXPECT_FALSE(footer->isVisible()) << "no footer";
        const QStringList captions = {QStringLiteral("Açıklama"), QStringLiteral("Ocak"), QStringLiteral("Şubat"),
                                      QStringLiteral("Mart"), QStringLiteral("Nisan"), QStringLiteral("Mayıs"),
                                      QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
                                      QStringLiteral("Eylül"), QStringLiteral("Ekim"), QStringLiteral("Kasım"),
                                      QStringLiteral("Aralık"), QStringLiteral("Toplam")};
        QStringList shown;
        // shownColumns gives indices into columns() in display order, so hidden columns are left
        // out.
        for (const int c : w.cxGrid1->shownColumns())
            shown << w.cxGrid1->columns().at(c).caption;
        EXPECT_EQ(shown, captions);
        // The description column is fixed in the left band and the total column in the right band,
        // with the months between them.
        EXPECT_EQ(w.cxGrid1->columns().first().band, GridBand::Left);
        EXPECT_EQ(w.cxGrid1->columns().last().band, GridBand::Right);
    });
}

// What the user leaves in the editors reaches the procedure unchanged; an emptied editor
// and "TÜMÜ" as null.
TEST_F(YearlySummaryTest, TheEditorsReachTheProcedureAndEmptyOnesGoAsNull)
{
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        DataSet &report = ledger.Tbl_Rapor;
        // Selecting all before typing makes the typed "2023" replace the current year rather than
        // add to it.
        w.yearEditor->setFocus();
        w.yearEditor->selectAll();
        QTest::keyClicks(w.yearEditor, QStringLiteral("2023"));
        choose(w.paidEditor, QStringLiteral("ÖDENDİ"));
        w.cxButton1->click();
        EXPECT_EQ(report.param(QStringLiteral("p1")).toLongLong(), 2023);
        // The currency editor was left untouched, so it still sends the default "TL".
        EXPECT_EQ(report.param(QStringLiteral("p2")).toString(), QStringLiteral("TL"));
        EXPECT_EQ(report.param(QStringLiteral("p3")).toLongLong(), 1);
        choose(w.paidEditor, QStringLiteral("ÖDENMEDİ"));
        w.cxButton1->click();
        EXPECT_EQ(report.param(QStringLiteral("p3")).toLongLong(), 0);

        choose(w.paidEditor, QStringLiteral("TÜMÜ"));
        // Deleting the text empties both editors, which is the way a user asks for every year and
        // every currency.
        QTest::keyClick(w.yearEditor, Qt::Key_Delete);
        QTest::keyClick(w.currencyEditor, Qt::Key_Delete);
        w.cxButton1->click();
        // Every year, shown as nothing: a "0" would read as year 0.
        EXPECT_EQ(w.yearEditor->text(), QString());
        EXPECT_TRUE(report.param(QStringLiteral("p1")).isNull());
        EXPECT_TRUE(report.param(QStringLiteral("p2")).isNull());
        EXPECT_TRUE(report.param(QStringLiteral("p3")).isNull());
        // The dataset is still active, so the procedure accepts three nulls and lists.
        EXPECT_TRUE(report.isActive());
        // Every year and currency: both entries named "Kira", dollars and 2024 included.
        const int kira = rowOf(*w.cxGrid1, QStringLiteral("Kira"));
        ASSERT_GE(kira, 0);
        // The outside sum covers types 1 and 4, the two entries named "Kira", across all dated
        // records.
        EXPECT_EQ(w.cxGrid1->displayText(kira, w.cxGrid1->columnIndex(QStringLiteral("TOPLAM"))),
                  outsideSum(QStringLiteral("#,##0.00"),
                             QStringLiteral("select sum(HARCAMA) from TBL_HARCAMA where TARIH is not null and HARCAMA_TURU in (1, 4)")));
    });
}

TEST_F(YearlySummaryTest, TotalLinesAgreeWithTheSumsOfTheTables)
{
    // Combinations of the three filters: year with currency, year with paid and any currency,
    // unpaid in 2024, every year, and 2025.
    const Filter cases[] = {
        {2023, QStringLiteral("TL"), QVariant()},
        {2023, QVariant(), 1},
        {2024, QStringLiteral("TL"), 0},
        {QVariant(), QStringLiteral("TL"), QVariant()},
        {2025, QStringLiteral("TL"), QVariant()},
    };
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        for (const Filter &f : cases) {
            // A null filter value prints as an empty string, so a trace such as " TL " marks the
            // every-year case.
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(f.year.toString(), f.currency.toString(), f.paid.toString()).toStdString());
            setFilter(w, f);
            const QList<Money> expenses = monthSums(QStringLiteral("TBL_HARCAMA"), QStringLiteral("HARCAMA"), f);
            const QList<Money> collections = monthSums(QStringLiteral("TBL_TAHSILAT"), QStringLiteral("TAHSILAT"), f);
            // Both the type section and the payment-instrument section regroup the same records,
            // so each section's total must equal its table's sums.
            expectTotalLine(w, QStringLiteral("---HARCAMA TOPLAM---"), expenses);
            expectTotalLine(w, QStringLiteral("---HARCAMA ÖDEME ARACI TOPLAM---"), expenses);
            expectTotalLine(w, QStringLiteral("---TAHSİLAT TOPLAM---"), collections);
            expectTotalLine(w, QStringLiteral("---TAHSİLAT ÖDEME ARACI TOPLAM---"), collections);
        }
    });
}

// Item lines of 2023 in lira, worked out by hand from the fixture's records.
TEST_F(YearlySummaryTest, ItemLinesOf2023InLira)
{
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        setFilter(w, {2023, QStringLiteral("TL"), QVariant()});
        const QStringList expected = {
            QStringLiteral("---HARCAMALAR---"), QStringLiteral("Çay Ocağı"), QStringLiteral("Elektrik"),
            QStringLiteral("Kira"), QStringLiteral("Yemek"), QStringLiteral("(Türü Belirtilmemiş)"),
            QStringLiteral("---HARCAMA TOPLAM---"),
        };
        // Only the expense section at the head of the grid is compared; later sections are checked
        // through their lines.
        EXPECT_EQ(shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA")).mid(0, expected.size()), expected);
        struct Line { QString description; QString total; };
        // Worked sum: -30,00 + 66,97 + 1.500,00 + 0,00 + 100,00 = 1.636,97, the expense total. The
        // collection total of 2.150,50 is 150,20 more than "Peşin Satış"; lines not listed here
        // make up that difference.
        const Line lines[] = {
            {QStringLiteral("Çay Ocağı"), QStringLiteral("-30,00")},                  // 7
            {QStringLiteral("Elektrik"), QStringLiteral("66,97")},                    // 2, 3, 9, 10
            {QStringLiteral("Kira"), QStringLiteral("1.500,00")},                     // 1 and 4: two entries named alike
            {QStringLiteral("Yemek"), QStringLiteral("0,00")},                        // 11 has no amount
            {QStringLiteral("(Türü Belirtilmemiş)"), QStringLiteral("100,00")},       // 5 without type, 6 with a lost one
            {QStringLiteral("---HARCAMA TOPLAM---"), QStringLiteral("1.636,97")},
            {QStringLiteral("Peşin Satış"), QStringLiteral("2.000,30")},              // 1, 2, 9
            {QStringLiteral("---TAHSİLAT TOPLAM---"), QStringLiteral("2.150,50")},
        };
        DataGrid &grid = *w.cxGrid1;
        const int total = grid.columnIndex(QStringLiteral("TOPLAM"));
        for (const Line &line : lines) {
            const int row = rowOf(grid, line.description);
            ASSERT_GE(row, 0) << line.description.toStdString();
            EXPECT_EQ(grid.displayText(row, total), line.total) << line.description.toStdString();
        }
        // A heading line has no amounts.
        EXPECT_EQ(grid.displayText(rowOf(grid, QStringLiteral("---HARCAMALAR---")), total), QString());
        // The months as the dataset gives them: January's expense total 1000.30.
        const int january = grid.columnIndex(QStringLiteral("AY1"));
        // The month cell is compared to the dataset's text, and the dataset's value to 1000,30
        // parsed from text.
        const int row = rowOf(grid, QStringLiteral("---HARCAMA TOPLAM---"));
        EXPECT_EQ(grid.displayText(row, january), ledger.Tbl_Rapor.textAt(grid.sourceRow(row), ledger.Tbl_Rapor.fieldIndex(QStringLiteral("AY1"))));
        EXPECT_EQ(ledger.Tbl_Rapor.valueAt(grid.sourceRow(row), ledger.Tbl_Rapor.fieldIndex(QStringLiteral("AY1"))).value<Money>(),
                  *Money::parse(QStringLiteral("1000,30")));
    });
}

// A marker line is painted on all fourteen cells; a description that differs from a
// marker in letter case, in its dashes or by a trailing blank, and every item line, keep
// the normal look.
TEST_F(YearlySummaryTest, MarkerLinesArePaintedAcrossTheLineAndNearMissesAreNot)
{
    // Each entry is one step away from a marker: lower case, fewer dashes, a trailing blank, one
    // more dash, or a dotless capital I.
    const QStringList nearMisses = {QStringLiteral("---harcamalar---"), QStringLiteral("--HARCAMALAR--"),
                                    QStringLiteral("---HARCAMALAR--- "), QStringLiteral("---HARCAMALAR----"),
                                    QStringLiteral("---TAHSILATLAR---")};
    for (int i = 0; i < nearMisses.size(); ++i) {
        // Types get IDs from 200 and records from 300, each with 5 lira in May 2023, so all five
        // show under the 2023 lira filter.
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) values (%1, '%2')").arg(200 + i).arg(nearMisses.at(i)));
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA_TURU, PARA_BIRIMI, HARCAMA) "
                                      "values (%1, '10.05.2023', %2, 'TL', 5)").arg(300 + i).arg(200 + i));
    }
    using namespace CombinedStyles;
    // A section's heading and its total share one style, so the four styles cover the eight
    // markers.
    const QMap<QString, GridCellStyle> styles = {
        {Markers[0], cxStyle1()}, {Markers[1], cxStyle1()}, {Markers[2], cxStyle2()}, {Markers[3], cxStyle2()},
        {Markers[4], cxStyle3()}, {Markers[5], cxStyle3()}, {Markers[6], cxStyle4()}, {Markers[7], cxStyle4()},
    };
    // Two looks are the same when both are missing, or when both exist with equal background,
    // foreground and boldness.
    const auto same = [](const std::optional<GridCellStyle> &a, const std::optional<GridCellStyle> &b) {
        return a.has_value() == b.has_value()
            && (!a || (a->background == b->background && a->foreground == b->foreground && a->bold == b->bold));
    };
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        setFilter(w, {2023, QStringLiteral("TL"), QVariant()});
        DataGrid &grid = *w.cxGrid1;
        const QStringList descriptions = shownColumn(grid, QStringLiteral("ACIKLAMA"));
        for (const QString &miss : nearMisses)
            EXPECT_TRUE(descriptions.contains(miss)) << miss.toStdString();
        int painted = 0;
        for (int row = 0; row < grid.rowCount(); ++row) {
            const std::optional<GridCellStyle> expected =
                styles.contains(descriptions.at(row)) ? std::optional(styles.value(descriptions.at(row))) : std::nullopt;
            // Fourteen columns: the description, the twelve months and the year total.
            ASSERT_EQ(grid.columns().size(), 14);
            for (int column = 0; column < 14; ++column)
                EXPECT_TRUE(same(styleAt(grid, row, column), expected)) << descriptions.at(row).toStdString() << " column " << column;
            painted += expected ? 1 : 0;
        }
        // Exactly the eight markers are painted, so none of the near misses was styled.
        EXPECT_EQ(painted, 8);

        // What the screen shows: red behind the expense total's description and year total
        // (the first line is the selected one, drawn in the selection's colour).
        const int totalRow = static_cast<int>(descriptions.indexOf(Markers[1]));
        QTableView *left = grid.bandView(GridBand::Left);
        QTableView *right = grid.bandView(GridBand::Right);
        for (QTableView *view : {left, right}) {
            const QImage image = view->viewport()->grab().toImage();
            // Both band views index the same model, so the total is column 13 in the right view
            // and the description is column 0 in the left.
            const QRect cell = view->visualRect(view->model()->index(totalRow, view == left ? 0 : 13));
            // The pixel is sampled two pixels inside the cell's left edge at its vertical middle,
            // clear of the grid lines.
            EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.center().y()), QColor(238, 49, 36));
        }
    });
}

// The year totals are shown whole: the "Toplam" column widens to its widest total (the
// bold total lines among them) and never narrows below its 85 pixels.
TEST_F(YearlySummaryTest, TheYearTotalColumnHoldsItsWidestTotal)
{
    outsideExecute(QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA_TURU, PARA_BIRIMI, HARCAMA) "
                                  "values (400, '10.05.2023', 2, 'TL', 987654321012.34)"));
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        // A fixed size, so the column widths do not depend on the screen.
        w.resize(1280, 900);
        DataGrid &grid = *w.cxGrid1;
        const int total = grid.columnIndex(QStringLiteral("TOPLAM"));
        // Collects the totals whose cells carry a hint; a non-empty hint is taken here as text cut
        // to fit, so an empty list means every total is whole.
        const auto cutOff = [&] {
            QStringList texts;
            for (int row = 0; row < grid.rowCount(); ++row)
                if (!grid.cellHint(row, total).isEmpty())
                    texts << grid.displayText(row, total);
            return texts;
        };
        // A few hundreds fit the column as it is.
        setFilter(w, {2023, QStringLiteral("USD"), QVariant()});
        // In dollars the totals are small, and the column stays at its 85-pixel floor.
        EXPECT_EQ(grid.columnWidth(total), 85);
        EXPECT_EQ(cutOff(), QStringList());
        // Sixty thousands in bold: what the issue saw cut to "60.551.61…".
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA_TURU, PARA_BIRIMI, HARCAMA) "
                                      "values (401, '10.05.2024', 2, 'TL', 60551.61)"));
        setFilter(w, {2024, QStringLiteral("TL"), QVariant()});
        EXPECT_EQ(cutOff(), QStringList());
        EXPECT_GE(grid.columnWidth(total), 85);
        // Hundreds of billions.
        setFilter(w, {2023, QStringLiteral("TL"), QVariant()});
        const int row = rowOf(grid, QStringLiteral("Elektrik"));
        EXPECT_EQ(grid.displayText(row, total), QStringLiteral("987.654.321.079,31"));
        EXPECT_EQ(cutOff(), QStringList());
        // The hundreds of billions force the column wider than its floor.
        EXPECT_GT(grid.columnWidth(total), 85);
        // Back to a small year, back to 85.
        setFilter(w, {2023, QStringLiteral("USD"), QVariant()});
        // The width follows each listing, so it shrinks back once the wide total is gone.
        EXPECT_EQ(grid.columnWidth(total), 85);
        EXPECT_EQ(cutOff(), QStringList());
    });
}

// The item lines of each section in the Turkish alphabet's order, whatever order the
// procedure gives them in (its collation is not the Turkish one): "Işık" before "İletişim",
// "Kırtasiye" before "Kira". The markers stay where they are, and the line of records
// without a name stays last in its section.
TEST_F(YearlySummaryTest, ItemLinesComeInTheTurkishAlphabetsOrderWithinTheirSections)
{
    const QStringList types = {QStringLiteral("İletişim"), QStringLiteral("Işık"), QStringLiteral("Icra"),
                               QStringLiteral("Kırtasiye"), QStringLiteral("Ödenti"), QStringLiteral("Osman Usta")};
    const QStringList instruments = {QStringLiteral("İmza"), QStringLiteral("Ilık Hesap"), QStringLiteral("Kıymetli Evrak")};
    for (int i = 0; i < types.size(); ++i) {
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) values (%1, '%2')").arg(200 + i).arg(types.at(i)));
        // The first three records take the new instruments 200 to 202 and the rest take instrument
        // 1.
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, HARCAMA_TURU, ODEME_ARACI, PARA_BIRIMI, HARCAMA) "
                                      "values (%1, '10.05.2023', %2, %3, 'TL', 5)")
                           .arg(300 + i)
                           .arg(200 + i)
                           .arg(i < instruments.size() ? 200 + i : 1));
    }
    for (int i = 0; i < instruments.size(); ++i)
        outsideExecute(QStringLiteral("insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (%1, '%2')").arg(200 + i).arg(instruments.at(i)));
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        setFilter(w, {2023, QStringLiteral("TL"), QVariant()});
        const QStringList lines = shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA"));
        // Returns the lines strictly between a heading and its total, or an empty list if either
        // is missing or they are out of order.
        const auto section = [&](const QString &heading, const QString &total) {
            const qsizetype from = lines.indexOf(heading);
            const qsizetype to = lines.indexOf(total);
            return from >= 0 && to > from ? lines.mid(from + 1, to - from - 1) : QStringList();
        };
        // "Icra" comes before "Işık" because c precedes ş, and "Kırtasiye" before "Kira" because ı
        // precedes i.
        EXPECT_EQ(section(Markers[0], Markers[1]),
                  (QStringList{QStringLiteral("Çay Ocağı"), QStringLiteral("Elektrik"), QStringLiteral("Icra"),
                               QStringLiteral("Işık"), QStringLiteral("İletişim"), QStringLiteral("Kırtasiye"),
                               QStringLiteral("Kira"), QStringLiteral("Osman Usta"), QStringLiteral("Ödenti"),
                               QStringLiteral("Yemek"), QStringLiteral("(Türü Belirtilmemiş)")}));
        const QStringList byInstrument = section(Markers[4], Markers[5]);
        ASSERT_FALSE(byInstrument.isEmpty());
        EXPECT_EQ(byInstrument.last(), QStringLiteral("(Ödeme Aracı Belirtilmemiş)"));
        // Ilık before İmza (I before İ), Kıymetli before Nakit; every name after the one before it.
        QStringList named;
        for (const QString &name : {QStringLiteral("Banka Havalesi"), QStringLiteral("Çek"), QStringLiteral("Ilık Hesap"),
                                    QStringLiteral("İmza"), QStringLiteral("Kıymetli Evrak"), QStringLiteral("Kredi Kartı"),
                                    QStringLiteral("Nakit")})
            if (byInstrument.contains(name))
                named << name;
        EXPECT_EQ(byInstrument.mid(0, byInstrument.size() - 1), named);
        EXPECT_TRUE(named.contains(QStringLiteral("Ilık Hesap")) && named.contains(QStringLiteral("İmza"))
                    && named.contains(QStringLiteral("Kıymetli Evrak")) && named.contains(QStringLiteral("Nakit")));
        EXPECT_EQ(section(Markers[2], Markers[3]), (QStringList{QStringLiteral("Peşin Satış"), QStringLiteral("Vadeli Satış"),
                                                                QStringLiteral("(Türü Belirtilmemiş)")}));
        // The markers in their places.
        QStringList markers;
        for (const QString &line : lines)
            if (Markers.contains(line))
                markers << line;
        // The markers keep the same sequence as on an empty year, and the sorting moves only item
        // lines.
        EXPECT_EQ(markers, Markers);
        EXPECT_EQ(lines.first(), Markers.first());
        EXPECT_EQ(lines.last(), Markers.last());

        // Each line keeps its own figures and colour, and the export has the same order.
        DataGrid &grid = *w.cxGrid1;
        const int total = grid.columnIndex(QStringLiteral("TOPLAM"));
        // The figures and the styles travel with their line, so "Kira" keeps 1.500,00 after
        // reordering.
        EXPECT_EQ(grid.displayText(rowOf(grid, QStringLiteral("Kira")), total), QStringLiteral("1.500,00"));
        EXPECT_EQ(grid.displayText(rowOf(grid, QStringLiteral("Kırtasiye")), total), QStringLiteral("5,00"));
        EXPECT_TRUE(styleAt(grid, rowOf(grid, Markers[1]), total).has_value());
        EXPECT_FALSE(styleAt(grid, rowOf(grid, QStringLiteral("Kira")), total).has_value());
        QTemporaryDir dir;
        // The answer to the save dialog is set before the click; the file is written with ".xls"
        // added.
        dialogs.saveAs(dir.filePath(QStringLiteral("aylik")));
        w.cxButton26->click();
        const ReadBook book = readXls(dir.filePath(QStringLiteral("aylik.xls")));
        ASSERT_EQ(book.sheets.size(), 1);
        QStringList exported;
        // Row 0 of the sheet is the header, so descriptions start at row 1.
        for (int r = 1; r < book.sheets.first().rows; ++r)
            exported << book.sheets.first().at(r, 0).text();
        EXPECT_EQ(exported, lines);
    });
}

TEST_F(YearlySummaryTest, ListingTwiceGivesTheSameLinesInTheSameOrder)
{
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        setFilter(w, {2024, QVariant(), QVariant()});
        const QStringList first = shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA"));
        const QStringList totals = shownColumn(*w.cxGrid1, QStringLiteral("TOPLAM"));
        w.cxButton1->click();
        // A second listing with the same filter gives the same lines in the same order, with the
        // same totals.
        EXPECT_EQ(shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA")), first);
        EXPECT_EQ(shownColumn(*w.cxGrid1, QStringLiteral("TOPLAM")), totals);
        // More than the eight markers, so 2024 has item lines to order.
        EXPECT_GT(first.size(), 8);
    });
}

// A ledger without the procedure: the database's refusal in the error box, the grid
// empty, the filters as they were.
TEST_F(YearlySummaryTest, ALedgerWithoutTheProcedureShowsTheDatabasesError)
{
    // Dropped before the form opens, so the very first listing fails.
    outsideExecute(QStringLiteral("drop procedure SP_AYLIK"));
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        // The procedure's name may appear in either the message or its details.
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("SP_AYLIK"), Qt::CaseInsensitive)
                    || dialogs.last().details.contains(QStringLiteral("SP_AYLIK"), Qt::CaseInsensitive))
            << dialogs.last().text.toStdString();
        EXPECT_FALSE(ledger.Tbl_Rapor.isActive());
        EXPECT_EQ(w.cxGrid1->rowCount(), 0);
        // The failed listing leaves the default filter in the query record.
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).asString(), QStringLiteral("TL"));
    });
}

TEST_F(YearlySummaryTest, ExportedWithTheYearTotalsAsNumbers)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("yillik.xls"));
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        setFilter(w, {2023, QStringLiteral("TL"), QVariant()});
        dialogs.saveAs(file);
        w.cxButton26->click();
    });
    // The workbook is read after run returns.
    const ReadBook book = readXls(file);
    ASSERT_EQ(book.sheets.size(), 1);
    const ReadSheet &sheet = book.sheets.first();
    EXPECT_EQ(sheet.at(0, 0).text(), QStringLiteral("Açıklama"));
    EXPECT_EQ(sheet.at(0, 13).text(), QStringLiteral("Toplam"));
    int totalRow = -1;
    for (int row = 1; row < sheet.rows; ++row)
        if (sheet.at(row, 0).text() == QLatin1String("---HARCAMA TOPLAM---"))
            totalRow = row;
    ASSERT_GT(totalRow, 0);
    // The totals are written as numeric cells with their format, not as formatted text; 1636.97
    // matches the expense total.
    EXPECT_EQ(sheet.at(totalRow, 13).kind, QStringLiteral("number"));
    EXPECT_DOUBLE_EQ(sheet.at(totalRow, 13).number(), 1636.97);
    EXPECT_EQ(sheet.at(totalRow, 13).format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(sheet.at(totalRow, 1).kind, QStringLiteral("number"));
    EXPECT_DOUBLE_EQ(sheet.at(totalRow, 1).number(), 1000.30);
}

// The PDF: landscape, the months that do not fit beside the descriptions on further pages
// with the descriptions repeated, every line's figures as the grid shows them, the section
// lines in their colours; the filter in words.
TEST_F(YearlySummaryTest, ThePdfHoldsEveryLineOnLandscapePages)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("yillik.pdf"));
    // Sets the company and user the print heading shows. It is reset after run so later tests
    // start without a signed-in heading.
    PrintHeading::setSignedIn(QStringLiteral("Deneme Şirketi"), QStringLiteral("ayşe"));
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        setFilter(w, {2023, QStringLiteral("TL"), QVariant()});
        dialogs.saveAs(file, QStringLiteral("PDF Belgesi (*.pdf)"));
        w.cxButton26->click();
        // The null paid filter reads as "Tümü" in the heading.
        EXPECT_EQ(w.filterInWords(), QStringLiteral("Yıl 2023, TL, Tümü"));
        const QStringList pages = PdfReadBack::pages(file);
        // The months do not all fit beside the descriptions on one landscape page, so the grid
        // spreads over at least two.
        ASSERT_GE(pages.size(), 2);
        GridOnPages::expectHeadedPages(pages, {QStringLiteral("Deneme Şirketi"), QStringLiteral("Aylık Rapor"),
                                               QStringLiteral("Yıl 2023, TL, Tümü")});
        GridOnPages::expectGridOnPages(*w.cxGrid1, pages);
        for (const QString &size : PdfReadBack::pageSizes(file))
            EXPECT_EQ(size, QStringLiteral("842 x 595 pts (A4)"));
        EXPECT_TRUE(pages.first().contains(QStringLiteral("Ocak")));
        EXPECT_TRUE(pages.last().contains(QStringLiteral("Toplam")));
        // The section lines in their colours, on every page (the label column is repeated).
        for (int page = 1; page <= pages.size(); ++page) {
            const QImage image = PdfReadBack::pageImage(file, page);
            ASSERT_FALSE(image.isNull());
            for (const auto &[marker, style] : TFrm_Rapor1::sectionMarkers())
                EXPECT_GT(PdfReadBack::pixelsOf(image, style.background), 20) << marker.toStdString() << " page " << page;
        }
    });
    PrintHeading::setSignedIn({}, {});
}

// The .xlsx keeps the section lines' colours: white bold letters on the colour of the
// section, read from the workbook's styles.
TEST_F(YearlySummaryTest, TheXlsxKeepsTheColoursOfTheSectionLines)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("yillik.xlsx"));
    run<TFrm_Rapor1>(Frm_Rapor1, [&](TFrm_Rapor1 &w) {
        setFilter(w, {2023, QStringLiteral("TL"), QVariant()});
        dialogs.saveAs(file, QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"));
        w.cxButton26->click();
        // No dialog was shown, so the export raised no error.
        EXPECT_TRUE(dialogs.shown().isEmpty());
    });
    // Reads xl/styles.xml out of the .xlsx, which is a zip archive, and writes it to standard
    // output.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('xl/styles.xml').decode())"),
                  file});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString styles = QString::fromUtf8(python.readAllStandardOutput());
    for (const auto &[marker, style] : TFrm_Rapor1::sectionMarkers()) {
        // The style stores colours as ARGB hex with full alpha, so a QColor name like "#aabbcc"
        // becomes "FFAABBCC".
        const QString rgb = QStringLiteral("FF") + style.background.name().mid(1).toUpper();
        EXPECT_TRUE(styles.contains(QStringLiteral("<fgColor rgb=\"%1\"/>").arg(rgb))) << marker.toStdString() << " " << rgb.toStdString();
    }
    // White letters, written as ARGB with full alpha.
    EXPECT_TRUE(styles.contains(QStringLiteral("<color rgb=\"FFFFFFFF\"/>")));
}

} // namespace
