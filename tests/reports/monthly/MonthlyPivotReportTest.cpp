// The monthly pivot reports on the small hand-made ledger: their figures against sums
// worked out by hand or by plain statements of the tests' own, the order of the months,
// the filters (the paid state's empty flag among them), the display modes, the refusal
// without a display mode, both twins, and the export read back.

#include "ComboEditor.h"
#include "ExcelExport.h"
#include "LedgerWindowFixture.h"
#include "LookupComboEditor.h"
#include "PictureComboEditor.h"
#include "PivotEngine.h"
#include "PivotTableSource.h"
#include "PivotGrid.h"
#include "PivotTestData.h"
#include "PrintHeading.h"
#include "../print/PdfReadBack.h"
#include "SqlScript.h"
#include "TFrm_HarcamaRapor2.h"
#include "TFrm_TahsilatRapor2.h"
#include "TitleStrip.h"
#include "WindowOpener.h"
#include "XlsReadBack.h"
#include "YearEditor.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

namespace {

QString fixtureText(const char *name)
{
    QFile f(QStringLiteral(NURV_FIXTURES_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

// A month's name as the report shows it: the statement makes " Ocak ", and the dataset
// gives text of fixed length without its trailing blanks.
QString monthShown(int month)
{
    QString name = monthName(month);
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

// Picks an item as the user does: the editor writes its value into the filter record.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

Money money(const char *text)
{
    return *Money::parse(QString::fromUtf8(text).replace(u'.', u','));
}

// What the pivot shows, by the texts of its row and column groups: (month name, date) or
// (month name) down, the month number across; "" for the grand total on either side.
class Shown
{
public:
    explicit Shown(const PivotGrid &grid) : m_layout(&grid.layout()) {}

    std::optional<Money> at(const QStringList &row, const QString &column) const
    {
        const int r = line(m_layout->result()->rows(), m_layout->rowLines(), row);
        const int c = line(m_layout->result()->columns(), m_layout->columnLines(), column.isEmpty() ? QStringList() : QStringList{column});
        if (r < 0 || c < 0)
            return std::nullopt;
        return m_layout->value(r, c);
    }
    // The texts of the groups at the first level down the side, in their order.
    QStringList rowGroups() const
    {
        QStringList texts;
        for (int n : m_layout->result()->rows().root().children)
            texts << m_layout->result()->rows().node(n).text;
        return texts;
    }
    QStringList dates(const QString &month) const
    {
        const PivotAxis &rows = m_layout->result()->rows();
        for (int n : rows.root().children)
            if (rows.node(n).text == month) {
                QStringList texts;
                for (int d : rows.node(n).children)
                    texts << rows.node(d).text;
                return texts;
            }
        return {};
    }
    bool isEmpty() const { return m_layout->isEmpty(); }

private:
    // The line of the group with these texts; the grand total for none.
    static int line(const PivotAxis &axis, const std::vector<PivotLayout::Line> &lines, const QStringList &texts)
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
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].node == node)
                return static_cast<int>(i);
        return -1;
    }

    const PivotLayout *m_layout;
};

class MonthlyPivotReportTest : public LedgerWindowFixture
{
protected:
    void SetUp() override
    {
        LedgerWindowFixture::SetUp();
        runSqlScript(ledger.Database, ledger.Transaction2, fixtureText("small_ledger.sql"));
    }

    // Opens the window and runs the step inside it; the window is closed afterwards.
    template <class Window>
    void inWindow(Window *&global, const std::function<void(MonthlyPivotReport &)> &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            auto &report = static_cast<MonthlyPivotReport &>(window);
            report.cxDBPivotGrid1->waitForResult();
            step(report);
            window.close();
        });
        WindowOpener::openModal(global);
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(global, nullptr);
    }

    // Sets the filter record's fields (a null QVariant empties one) and runs "Listele" to
    // its figures.
    static void list(MonthlyPivotReport &w, const QList<std::pair<QString, QVariant>> &filters)
    {
        w.Tbl_Sorgu.edit();
        for (const auto &[field, value] : filters)
            w.Tbl_Sorgu.field(field).setValue(value);
        w.Tbl_Sorgu.post();
        w.cxButton1->click();
        w.cxDBPivotGrid1->waitForResult();
    }

    // The sum of a plain statement of the tests' own, run from outside the program.
    std::optional<Money> outsideSum(const QString &sql)
    {
        const QVariant v = outside(sql);
        if (v.isNull())
            return std::nullopt;
        return v.value<Money>();
    }
};

TEST_F(MonthlyPivotReportTest, OpensOnItsDefaultsWithTheFiveFieldsWhereTheyStart)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Harcamalar"));
        EXPECT_EQ(w.headerStrip->titleLabel()->text(), QStringLiteral("HARCAMALAR"));
        // The filter record: its fields in their order and their defaults.
        QStringList names;
        for (int i = 0; i < w.Tbl_Sorgu.fieldCount(); ++i)
            names << w.Tbl_Sorgu.fieldInfo(i).name;
        EXPECT_EQ(names, (QStringList{QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("PARA_BIRIMI"), QStringLiteral("ODEME"),
                                      QStringLiteral("YIL"), QStringLiteral("HARCAMA_TURU"), QStringLiteral("GOSTERIM")}));
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).asString(), QStringLiteral("TL"));
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("GOSTERIM")).asInteger(), 1);
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("YIL")).asInteger(), QDate::currentDate().year());
        EXPECT_TRUE(w.Tbl_Sorgu.field(QStringLiteral("HARCAMA_BIRIMI")).isNull());
        EXPECT_TRUE(w.Tbl_Sorgu.field(QStringLiteral("ODEME")).isNull());
        EXPECT_TRUE(w.Tbl_Sorgu.field(QStringLiteral("HARCAMA_TURU")).isNull());
        EXPECT_EQ(w.yearEditor->text(), QString::number(QDate::currentDate().year()));
        EXPECT_EQ(w.displayEditor->currentText(), QStringLiteral("İŞLEM TARIHI"));
        EXPECT_EQ(w.paidEditor->currentText(), QStringLiteral("TÜMÜ"));
        // The frame: the filter bar and "Listele".
        EXPECT_EQ(w.findChild<QWidget *>(QStringLiteral("filterBar"))->height(), 64);
        EXPECT_EQ(w.cxButton1->size(), QSize(107, 36));
        EXPECT_EQ(w.cxButton1->text(), QStringLiteral("Listele"));
        // The pivot grid's fields.
        const PivotFields &fields = w.cxDBPivotGrid1->fields();
        struct Expected
        {
            QString caption;
            QString column;
            PivotArea area;
            int index;
        };
        const std::vector<Expected> expected = {
            {QStringLiteral("Ay"), QStringLiteral("VAY"), PivotArea::Column, 0},
            {QStringLiteral("Aylar"), QStringLiteral("AYLAR"), PivotArea::Row, 0},
            {QStringLiteral("İşlem Tarihi"), QStringLiteral("TARIH"), PivotArea::Row, 1},
            {QStringLiteral("Ödeme Tarihi"), QStringLiteral("ODEME_TARIHI"), PivotArea::Filter, 0},
            {QStringLiteral("Harcama Tutarı"), QStringLiteral("HARCAMA"), PivotArea::Data, 0},
        };
        ASSERT_EQ(fields.size(), static_cast<qsizetype>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(fields.at(i).caption, expected[i].caption);
            EXPECT_EQ(fields.at(i).column, expected[i].column);
            EXPECT_EQ(fields.at(i).area, expected[i].area);
            EXPECT_EQ(fields.at(i).areaIndex, expected[i].index);
        }
        EXPECT_FALSE(w.cxDBPivotGrid1->isFilterAreaVisible());
        EXPECT_EQ(w.cxDBPivotGrid1->filterPopupWidth(), 150);
        // This year has no records in the small ledger: an empty grid.
        EXPECT_TRUE(ledger.Tbl_Rapor.isActive());
        EXPECT_TRUE(Shown(*w.cxDBPivotGrid1).isEmpty());
    });
}

TEST_F(MonthlyPivotReportTest, TheStatementIsBuiltLineByLineFromTheFilledFilters)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        const QStringList months = {
            QStringLiteral("case VAY "),
            QStringLiteral("  when 1 then ' Ocak ' "), QStringLiteral("  when 2 then ' Şubat ' "),
            QStringLiteral("  when 3 then ' Mart '  "), QStringLiteral("  when 4 then ' Nisan ' "),
            QStringLiteral("  when 5 then ' Mayıs ' "), QStringLiteral("  when 6 then ' Haziran ' "),
            QStringLiteral("  when 7 then ' Temmuz ' "), QStringLiteral("  when 8 then ' Ağustos ' "),
            QStringLiteral("  when 9 then ' Eylül '  "), QStringLiteral("  when 10 then ' Ekim ' "),
            QStringLiteral("  when 11 then ' Kasım ' "), QStringLiteral("  when 12 then ' Aralık ' "),
            QStringLiteral(" end Aylar"), QStringLiteral(" from TBL_HARCAMA"), QStringLiteral(" where 1=1"),
        };
        // The defaults: currency and year.
        QStringList expected = QStringList{QStringLiteral("select HARCAMA,VAY, "), QStringLiteral(" TARIH, ")} + months;
        expected << QStringLiteral(" and TBL_HARCAMA.PARA_BIRIMI=:p3") << QStringLiteral(" and TBL_HARCAMA.VYIL=:p5")
                 << QStringLiteral(" ORDER BY VAY");
        EXPECT_EQ(w.statement(), expected);
        EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), expected);
        // Every filter filled, payment dates.
        list(w, {{QStringLiteral("HARCAMA_BIRIMI"), 1}, {QStringLiteral("ODEME"), 0}, {QStringLiteral("HARCAMA_TURU"), 2},
                 {QStringLiteral("GOSTERIM"), 2}});
        expected = QStringList{QStringLiteral("select HARCAMA,VAY, "), QStringLiteral(" ODEME_TARIHI, ")} + months;
        expected << QStringLiteral(" and TBL_HARCAMA.HARCAMA_BIRIMI=:p2") << QStringLiteral(" and TBL_HARCAMA.PARA_BIRIMI=:p3")
                 << QStringLiteral(" and coalesce(TBL_HARCAMA.ODENDI,0)=:p4") << QStringLiteral(" and TBL_HARCAMA.VYIL=:p5")
                 << QStringLiteral(" and TBL_HARCAMA.HARCAMA_TURU=:p6") << QStringLiteral(" ORDER BY VAY");
        EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), expected);
        EXPECT_EQ(ledger.Tbl_Rapor.param(QStringLiteral("p2")).toLongLong(), 1);
        EXPECT_EQ(ledger.Tbl_Rapor.param(QStringLiteral("p3")).toString(), QStringLiteral("TL"));
        EXPECT_EQ(ledger.Tbl_Rapor.param(QStringLiteral("p4")).toLongLong(), 0);
        EXPECT_EQ(ledger.Tbl_Rapor.param(QStringLiteral("p5")).toLongLong(), QDate::currentDate().year());
        EXPECT_EQ(ledger.Tbl_Rapor.param(QStringLiteral("p6")).toLongLong(), 2);
    });
}

TEST_F(MonthlyPivotReportTest, ExpenseFiguresOfAYearAgreeWithSumsMadeApart)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        list(w, {{QStringLiteral("YIL"), 2023}});
        const Shown shown(*w.cxDBPivotGrid1);
        // The months in their order, not their names' alphabetical order.
        EXPECT_EQ(shown.rowGroups(), (QStringList{monthShown(1), monthShown(3), monthShown(4), monthShown(5), monthShown(12)}));
        EXPECT_EQ(shown.dates(monthShown(1)),
                  (QStringList{QStringLiteral("15.01.2023"), QStringLiteral("20.01.2023"), QStringLiteral("25.01.2023")}));
        // Worked out by hand from the ledger: 2023 in TL (the dollar rent of June is out).
        EXPECT_EQ(shown.at({monthShown(1)}, QStringLiteral("1")), money("1000.30"));
        EXPECT_EQ(shown.at({monthShown(3)}, QStringLiteral("3")), money("600.00"));
        EXPECT_EQ(shown.at({monthShown(12)}, QStringLiteral("12")), money("-30.00"));
        EXPECT_EQ(shown.at({}, QString()), money("1636.97"));
        EXPECT_EQ(shown.at({monthShown(6)}, QString()), std::nullopt);
        // A name has figures in its own month's column only.
        EXPECT_EQ(shown.at({monthShown(1)}, QStringLiteral("3")), std::nullopt);
        // Every month and every day against plain statements on the dates themselves.
        for (int month : {1, 3, 4, 5, 12}) {
            SCOPED_TRACE(month);
            const auto expected = outsideSum(QStringLiteral("select sum(HARCAMA) from TBL_HARCAMA where PARA_BIRIMI = 'TL' "
                                                            "and TARIH between '%1' and '%2'")
                                                 .arg(QDate(2023, month, 1).toString(QStringLiteral("dd.MM.yyyy")),
                                                      QDate(2023, month, 1).addMonths(1).addDays(-1).toString(QStringLiteral("dd.MM.yyyy"))));
            EXPECT_EQ(shown.at({}, QString::number(month)), expected.value_or(Money()));
            EXPECT_EQ(shown.at({monthShown(month)}, QString()), expected.value_or(Money()));
            for (const QString &date : shown.dates(monthShown(month)))
                EXPECT_EQ(shown.at({monthShown(month), date}, QString::number(month)),
                          outsideSum(QStringLiteral("select sum(HARCAMA) from TBL_HARCAMA where PARA_BIRIMI = 'TL' and TARIH = '%1'").arg(date))
                              .value_or(Money()));
        }
    });
}

TEST_F(MonthlyPivotReportTest, ThePaidFilterTakesAnEmptyFlagAsNotPaid)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        // 2024 in TL: 13 (0) 1100.00, 14 (1) 0.70, 15 (empty) 0.10, 16 (0) 0.20.
        const struct
        {
            const char *shown;
            QVariant value;
            const char *total;
        } cases[] = {
            {"ÖDENMEDİ", 0, "1100.30"},
            {"ÖDENDİ", 1, "0.70"},
            {"TÜMÜ", QVariant(), "1101.00"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.shown);
            choose(w.paidEditor, QString::fromUtf8(c.shown));
            EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("ODEME")).value(), c.value);
            list(w, {{QStringLiteral("YIL"), 2024}});
            EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), money(c.total));
        }
        // February without its paid electricity: the tea on the 15th, whose flag is empty.
        choose(w.paidEditor, QStringLiteral("ÖDENMEDİ"));
        list(w, {});
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).dates(monthShown(2)), (QStringList{QStringLiteral("15.02.2024"), QStringLiteral("16.02.2024")}));
    });
}

TEST_F(MonthlyPivotReportTest, OtherFiltersTableOfCases)
{
    // Each row: the filters, then the grand total worked out by hand.
    const struct
    {
        const char *what;
        QList<std::pair<QString, QVariant>> filters;
        const char *total;
    } cases[] = {
        // All years, TL: every TL record but the one without amount; the dateless one
        // makes an empty month of its own.
        {"all years", {{QStringLiteral("YIL"), QVariant()}}, "3737.96"},
        {"a unit", {{QStringLiteral("YIL"), 2023}, {QStringLiteral("HARCAMA_BIRIMI"), 2}}, "500.20"},
        {"a type", {{QStringLiteral("YIL"), 2023}, {QStringLiteral("HARCAMA_BIRIMI"), QVariant()}, {QStringLiteral("HARCAMA_TURU"), 2}}, "66.97"},
        {"every currency", {{QStringLiteral("YIL"), 2023}, {QStringLiteral("HARCAMA_TURU"), QVariant()}, {QStringLiteral("PARA_BIRIMI"), QVariant()}}, "1836.97"},
        {"dollars", {{QStringLiteral("PARA_BIRIMI"), QStringLiteral("USD")}}, "200.00"},
    };
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            list(w, c.filters);
            EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), money(c.total));
        }
        // All years: January of both years in one column and one name.
        list(w, {{QStringLiteral("YIL"), QVariant()}, {QStringLiteral("PARA_BIRIMI"), QStringLiteral("TL")}});
        const Shown shown(*w.cxDBPivotGrid1);
        EXPECT_EQ(shown.at({monthShown(1)}, QStringLiteral("1")), money("2100.30"));
        EXPECT_EQ(shown.rowGroups().first(), QString()) << "the dateless record, with no month, first";
        EXPECT_EQ(shown.at({QString()}, QString()), money("999.99"));
        // A year without records: an empty grid.
        list(w, {{QStringLiteral("YIL"), 2025}});
        EXPECT_TRUE(Shown(*w.cxDBPivotGrid1).isEmpty());
    });
}

// "Yıl Seçim" emptied with Delete asks for every year, and shows nothing: a "0" there
// would read as year 0.
TEST_F(MonthlyPivotReportTest, AnEmptiedYearShowsNothingAndListsEveryYear)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        w.yearEditor->setFocus();
        QTest::keyClick(w.yearEditor, Qt::Key_Delete);
        EXPECT_TRUE(w.Tbl_Sorgu.field(QStringLiteral("YIL")).isNull());
        EXPECT_EQ(w.yearEditor->text(), QString());
        w.cxButton1->click();
        w.cxDBPivotGrid1->waitForResult();
        EXPECT_EQ(w.yearEditor->text(), QString());
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), money("3737.96"));
        // A year typed again shows as typed.
        QTest::keyClicks(w.yearEditor, QStringLiteral("2023"));
        QTest::keyClick(w.yearEditor, Qt::Key_Return);
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("YIL")).asInteger(), 2023);
        EXPECT_EQ(w.yearEditor->text(), QStringLiteral("2023"));
    });
}

TEST_F(MonthlyPivotReportTest, PaymentDatesUnderTheMonthsWhileTheYearAndMonthsFollowTheRecordDate)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        choose(w.displayEditor, QStringLiteral("ÖDEME TARİHİ"));
        list(w, {{QStringLiteral("YIL"), 2023}});
        PivotGrid &grid = *w.cxDBPivotGrid1;
        EXPECT_FALSE(grid.field(MonthlyPivotReport::IslemTarihiField).visible);
        EXPECT_TRUE(grid.field(MonthlyPivotReport::OdemeTarihiField).visible);
        EXPECT_EQ(grid.field(MonthlyPivotReport::OdemeTarihiField).area, PivotArea::Row);
        ASSERT_EQ(grid.result()->rows().depth(), 2);
        EXPECT_EQ(grid.result()->field(grid.result()->rows().fields().at(0)).name, MonthlyPivotReport::AylarField);
        const Shown shown(grid);
        // The two January electricity records are due in February and stay in January.
        EXPECT_EQ(shown.dates(monthShown(1)), (QStringList{QStringLiteral("15.01.2023"), QStringLiteral("05.02.2023")}));
        EXPECT_EQ(shown.at({monthShown(1), QStringLiteral("05.02.2023")}, QStringLiteral("1")), money("0.30"));
        // The March record without a payment date makes an empty date line.
        ASSERT_FALSE(shown.dates(monthShown(3)).isEmpty());
        EXPECT_EQ(shown.dates(monthShown(3)).first(), QString());
        EXPECT_EQ(shown.at({}, QString()), money("1636.97"));

        // Back to transaction dates: the date level swaps, the month names stay first.
        choose(w.displayEditor, QStringLiteral("İŞLEM TARIHI"));
        list(w, {});
        EXPECT_TRUE(grid.field(MonthlyPivotReport::IslemTarihiField).visible);
        EXPECT_FALSE(grid.field(MonthlyPivotReport::OdemeTarihiField).visible);
        EXPECT_EQ(grid.field(MonthlyPivotReport::IslemTarihiField).areaIndex, 1) << "kept its place";
        EXPECT_EQ(Shown(grid).dates(monthShown(1)),
                  (QStringList{QStringLiteral("15.01.2023"), QStringLiteral("20.01.2023"), QStringLiteral("25.01.2023")}));

        // A date field the user moved across is put back under the month names.
        grid.moveField(MonthlyPivotReport::IslemTarihiField, PivotArea::Column);
        list(w, {});
        EXPECT_EQ(grid.field(MonthlyPivotReport::IslemTarihiField).area, PivotArea::Row);
        EXPECT_EQ(grid.result()->field(grid.result()->rows().fields().at(1)).name, MonthlyPivotReport::IslemTarihiField);
    });
}

TEST_F(MonthlyPivotReportTest, WithoutADisplayModeListeleIsRefused)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        list(w, {{QStringLiteral("YIL"), 2023}});
        const QStringList before = ledger.Tbl_Rapor.selectSql();
        const auto total = Shown(*w.cxDBPivotGrid1).at({}, QString());
        dialogs.clear();
        w.displayEditor->setFocus();
        QTest::keyClick(w.displayEditor, Qt::Key_Delete);
        ASSERT_TRUE(w.Tbl_Sorgu.field(QStringLiteral("GOSTERIM")).isNull());
        w.cxButton1->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Gösterim seçiniz."));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        // Nothing else happened: the last figures stay.
        EXPECT_TRUE(ledger.Tbl_Rapor.isActive());
        EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), before);
        w.cxDBPivotGrid1->waitForResult();
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), total);
    });
}

TEST_F(MonthlyPivotReportTest, ANewListeleSupersedesOneUnderWay)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        w.Tbl_Sorgu.edit();
        w.Tbl_Sorgu.field(QStringLiteral("YIL")).setValue(2023);
        w.Tbl_Sorgu.post();
        w.cxButton1->click();
        w.Tbl_Sorgu.edit();
        w.Tbl_Sorgu.field(QStringLiteral("YIL")).setValue(2024);
        w.Tbl_Sorgu.post();
        w.cxButton1->click();
        w.cxDBPivotGrid1->waitForResult();
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), money("1101.00"));
    });
}

TEST_F(MonthlyPivotReportTest, TheGridFollowsTheSharedReportDatasetAndEmptiesWhenItStaysClosed)
{
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        list(w, {{QStringLiteral("YIL"), 2023}});
        ASSERT_FALSE(Shown(*w.cxDBPivotGrid1).isEmpty());
        // Closed and not opened again (as after a statement that failed to open): no
        // figures of an earlier run stay on the screen.
        ledger.Tbl_Rapor.close();
        w.cxDBPivotGrid1->waitForResult();
        EXPECT_TRUE(Shown(*w.cxDBPivotGrid1).isEmpty());
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("YIL")).asInteger(), 2023);
        // Re-read with a record added meanwhile and committed: the grid reads it again.
        ledger.Tbl_Rapor.open();
        w.cxDBPivotGrid1->waitForResult();
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), money("1636.97"));
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, PARA_BIRIMI, HARCAMA) values (100, '01.06.2023', 'TL', 0.03)"));
        ledger.Transaction.commitRetaining();
        ledger.Tbl_Rapor.fullRefresh();
        w.cxDBPivotGrid1->waitForResult();
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), money("1637.00"));
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({monthShown(6)}, QStringLiteral("6")), money("0.03"));
    });
}

TEST_F(MonthlyPivotReportTest, TheCollectionTwin)
{
    inWindow(Frm_TahsilatRapor2, [&](MonthlyPivotReport &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Tahsilatlar"));
        EXPECT_EQ(w.headerStrip->titleLabel()->text(), QStringLiteral("TAHSİLATLAR"));
        QStringList names;
        for (int i = 0; i < w.Tbl_Sorgu.fieldCount(); ++i)
            names << w.Tbl_Sorgu.fieldInfo(i).name;
        EXPECT_EQ(names, (QStringList{QStringLiteral("PARA_BIRIMI"), QStringLiteral("ODEME"), QStringLiteral("YIL"),
                                      QStringLiteral("GOSTERIM"), QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("TAHSILAT_TURU")}));
        EXPECT_EQ(w.cxDBPivotGrid1->field(MonthlyPivotReport::TutarField).caption, QStringLiteral("Tahsilat Tutarı"));
        EXPECT_TRUE(ledger.Tbl_TahsilatBirimi.isActive());
        EXPECT_TRUE(ledger.Tbl_TahsilatTuru.isActive());
        EXPECT_EQ(w.unitEditor->count(), 2);
        EXPECT_EQ(w.typeEditor->count(), 3);

        // 2023 in TL: January 2000.00 + 0.10 + 0.20, February 0.20 + 150.00.
        list(w, {{QStringLiteral("YIL"), 2023}});
        Shown shown(*w.cxDBPivotGrid1);
        EXPECT_EQ(shown.at({monthShown(1)}, QStringLiteral("1")), money("2000.30"));
        EXPECT_EQ(shown.at({monthShown(2)}, QString()), money("150.20"));
        EXPECT_EQ(shown.at({}, QString()),
                  outsideSum(QStringLiteral("select sum(TAHSILAT) from TBL_TAHSILAT where PARA_BIRIMI = 'TL' "
                                            "and TARIH between '01.01.2023' and '31.12.2023'")));
        EXPECT_EQ(w.statement().first(), QStringLiteral("select TAHSILAT,VAY, "));
        EXPECT_TRUE(w.statement().contains(QStringLiteral(" from TBL_TAHSILAT")));

        // A type narrows to collections of that type: "Vadeli Satış" of every year.
        list(w, {{QStringLiteral("YIL"), QVariant()}, {QStringLiteral("TAHSILAT_TURU"), 2}});
        EXPECT_TRUE(w.statement().contains(QStringLiteral(" and TBL_TAHSILAT.TAHSILAT_TURU=:p6")));
        shown = Shown(*w.cxDBPivotGrid1);
        EXPECT_EQ(shown.at({monthShown(2)}, QString()), money("0.20"));
        EXPECT_EQ(shown.at({monthShown(3)}, QString()), money("12.30"));
        EXPECT_EQ(shown.at({}, QString()), money("12.50"));

        // Not collected, 2024: 7 (0) and 8 (empty flag).
        list(w, {{QStringLiteral("TAHSILAT_TURU"), QVariant()}, {QStringLiteral("YIL"), 2024}, {QStringLiteral("ODEME"), 0}});
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), money("0.30"));
        // A unit.
        list(w, {{QStringLiteral("ODEME"), QVariant()}, {QStringLiteral("TAHSILAT_BIRIMI"), 2}});
        EXPECT_EQ(Shown(*w.cxDBPivotGrid1).at({}, QString()), money("12.00"));
    });
}

TEST_F(MonthlyPivotReportTest, TheExportHasTheAreasAsShownWithEveryGroupExpanded)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("aylik"));
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        list(w, {{QStringLiteral("YIL"), 2023}});
        // March collapsed on screen.
        PivotGrid &grid = *w.cxDBPivotGrid1;
        const PivotAxis &rows = grid.result()->rows();
        for (int n : rows.root().children)
            if (rows.node(n).text == monthShown(3))
                grid.setExpanded(PivotArea::Row, n, false);
        dialogs.saveAs(file);
        w.cxButton26->click();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
    });
    const ReadBook book = readXls(file + QStringLiteral(".xls"));
    ASSERT_EQ(book.sheets.size(), 1);
    const ReadSheet &s = book.sheets.first();
    // Captions: the data field and the column field, then the row fields over their levels
    // beside the month numbers.
    EXPECT_EQ(s.at(0, 0).text(), QStringLiteral("Harcama Tutarı"));
    EXPECT_EQ(s.at(0, 2).text(), QStringLiteral("Ay"));
    EXPECT_EQ(s.at(1, 0).text(), QStringLiteral("Aylar"));
    EXPECT_EQ(s.at(1, 1).text(), QStringLiteral("İşlem Tarihi"));
    QStringList months;
    for (int c = 2; c < s.columns; ++c)
        months << (s.at(1, c).kind == QLatin1String("number") ? QString::number(s.at(1, c).number()) : s.at(1, c).text());
    EXPECT_EQ(months, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                   QStringLiteral("12"), QStringLiteral("Genel Toplam")}));
    // Every line: January's three dates and its total, March's three dates (expanded in
    // the file though collapsed on screen) and its total, ..., the grand total.
    QStringList firstColumn, secondColumn;
    for (int r = 2; r < s.rows; ++r) {
        firstColumn << s.at(r, 0).text();
        secondColumn << (s.at(r, 1).kind == QLatin1String("date") ? s.at(r, 1).date().toString(QStringLiteral("dd.MM.yyyy")) : s.at(r, 1).text());
    }
    EXPECT_EQ(firstColumn, (QStringList{monthShown(1), QString(), QString(), monthShown(1) + QStringLiteral(" Toplam"),
                                        monthShown(3), QString(), QString(), QString(), monthShown(3) + QStringLiteral(" Toplam"),
                                        monthShown(4), monthShown(4) + QStringLiteral(" Toplam"), monthShown(5),
                                        monthShown(5) + QStringLiteral(" Toplam"), monthShown(12),
                                        monthShown(12) + QStringLiteral(" Toplam"), QStringLiteral("Genel Toplam")}));
    EXPECT_EQ(secondColumn.mid(4, 4), (QStringList{QStringLiteral("05.03.2023"), QStringLiteral("10.03.2023"),
                                                   QStringLiteral("12.03.2023"), QStringLiteral("20.03.2023")}));
    EXPECT_EQ(s.at(2, 1).kind, QStringLiteral("date"));
    // Sums are numbers in the program's amount format; totals are bold.
    const ReadCell &january = s.at(5, 2);
    EXPECT_EQ(january.kind, QStringLiteral("number"));
    EXPECT_DOUBLE_EQ(january.number(), 1000.30);
    EXPECT_EQ(january.format, QStringLiteral("#,##0.00"));
    EXPECT_TRUE(january.bold);
    EXPECT_FALSE(s.at(2, 2).bold);
    const int last = s.rows - 1;
    EXPECT_DOUBLE_EQ(s.at(last, s.columns - 1).number(), 1636.97);
    EXPECT_EQ(s.at(2, 3).kind, QStringLiteral("blank")) << "January's date has nothing in March";
}

// The PDF: the pivot with every group expanded, its dates, sums and totals, headed by the
// filter in words.
TEST_F(MonthlyPivotReportTest, ThePdfHasEveryLineUnderTheFilterInWords)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("aylik.pdf"));
    PrintHeading::setSignedIn(QStringLiteral("Deneme Şirketi"), QStringLiteral("ayşe"));
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        list(w, {{QStringLiteral("YIL"), 2023}});
        dialogs.saveAs(file, QStringLiteral("PDF Belgesi (*.pdf)"));
        w.cxButton26->click();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
        EXPECT_EQ(w.filterInWords(), QStringLiteral("Yıl 2023, TL, Tümü, İşlem Tarihi"));
    });
    PrintHeading::setSignedIn({}, {});
    const QStringList pages = PdfReadBack::pages(file);
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.first();
    for (const QString &text : {QStringLiteral("Deneme Şirketi"), QStringLiteral("Yıl 2023, TL, Tümü, İşlem Tarihi"),
                                QStringLiteral("Harcama Tutarı"), QStringLiteral("Aylar"), QStringLiteral("İşlem Tarihi"),
                                QStringLiteral("05.03.2023"), QStringLiteral("20.03.2023"), QStringLiteral("Genel Toplam"),
                                QStringLiteral("Sayfa 1 / 1")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString();
    // January's total and the grand total, in the amount format, on the lines of their captions.
    bool january = false;
    bool grand = false;
    for (const QString &line : page.split(u'\n')) {
        const QString simple = line.simplified();
        january = january || (simple.startsWith(monthShown(1).simplified() + QStringLiteral(" Toplam")) && simple.contains(QStringLiteral("1.000,30")));
        grand = grand || (simple.startsWith(QStringLiteral("Genel Toplam")) && simple.endsWith(QStringLiteral("1.636,97")));
    }
    EXPECT_TRUE(january);
    EXPECT_TRUE(grand);
}

// The pivot's export asks, as the grids' does, about the file it would replace: the name
// with ".xls", whatever extension was typed.
TEST_F(MonthlyPivotReportTest, TheExportAsksBeforeReplacingTheXlsFileOfTheTypedName)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("aylik.xls"));
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski dosya");
    }
    const auto contents = [&existing] {
        QFile f(existing);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    inWindow(Frm_HarcamaRapor2, [&](MonthlyPivotReport &w) {
        list(w, {{QStringLiteral("YIL"), 2023}});
        dialogs.saveAs(dir.filePath(QStringLiteral("aylik.csv")));
        dialogs.answer(QStringLiteral("Hayır"));
        w.cxButton26->click();   // "Hayır", then the dialog is cancelled
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("\"aylik.xls\" dosyası zaten var.\nDeğiştirmek istiyor musunuz?"));
        EXPECT_EQ(dialogs.saveRequests().size(), 2);
        EXPECT_EQ(contents(), QByteArray("eski dosya"));

        dialogs.saveAs(dir.filePath(QStringLiteral("aylik.csv")));
        dialogs.answer(QStringLiteral("Evet"));
        w.cxButton26->click();
        EXPECT_EQ(dialogs.shown().size(), 2);
    });
    EXPECT_EQ(readXls(existing).sheets.value(0).at(0, 0).text(), QStringLiteral("Harcama Tutarı"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("aylik.xls")});
}

// Two records of 500.000.000.000.000 in one month add up to more than an amount holds. The
// window stays as usable as ever: no error box (nothing failed), the month's cells and the
// totals over them say "Taşma" on the screen and in the file, every other sum stays, and the
// next "Listele" runs as usual. Both twins.
TEST_F(MonthlyPivotReportTest, SumsTooLargeForAnAmountSayTasmaInTheirCellsAndTheRestStays)
{
    QTemporaryDir dir;
    using Step = std::function<void(MonthlyPivotReport &)>;
    struct Twin
    {
        std::function<void(const Step &)> open;
        QString table, amount;
        QString januaryOf2023;
    };
    const std::vector<Twin> twins = {
        {[&](const Step &step) { inWindow(Frm_HarcamaRapor2, step); }, QStringLiteral("TBL_HARCAMA"), QStringLiteral("HARCAMA"),
         QStringLiteral("1.000,30")},
        {[&](const Step &step) { inWindow(Frm_TahsilatRapor2, step); }, QStringLiteral("TBL_TAHSILAT"), QStringLiteral("TAHSILAT"),
         QStringLiteral("2.000,30")},
    };
    int id = 900;
    for (const Twin &twin : twins) {
        SCOPED_TRACE(twin.table.toStdString());
        for (const char *day : {"10.06.2023", "20.06.2023"})
            outsideExecute(QStringLiteral("insert into %1 (ID, TARIH, PARA_BIRIMI, %2) values (%3, '%4', 'TL', 500000000000000)")
                               .arg(twin.table, twin.amount)
                               .arg(id++)
                               .arg(QLatin1String(day)));
        const QString file = dir.filePath(twin.table);
        const auto step = [&](MonthlyPivotReport &w) {
            w.resize(1200, 700);
            list(w, {{QStringLiteral("YIL"), 2023}});
            PivotGrid &grid = *w.cxDBPivotGrid1;
            // Drawn, and drawn again: nothing is shown or thrown on the way.
            for (int i = 0; i < 3; ++i) {
                w.grab();
                QApplication::processEvents();
            }
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
            const PivotLayout &layout = grid.layout();
            ASSERT_FALSE(layout.isEmpty());
            // The texts of a line by its group's text, "" for the grand total line.
            const auto lineTexts = [&](const QString &group) {
                for (int r = 0; r < layout.rowCount(); ++r) {
                    const PivotLayout::Line &line = layout.rowLine(r);
                    const bool wanted = group.isEmpty() ? line.kind == PivotLayout::LineKind::GrandTotal
                                                        : line.kind == PivotLayout::LineKind::Total
                                                              && layout.result()->rows().node(line.node).text == group;
                    if (!wanted)
                        continue;
                    QStringList texts;
                    for (int c = 0; c < layout.columnCount(); ++c)
                        texts << layout.text(r, c);
                    return texts;
                }
                return QStringList();
            };
            QStringList columns;
            for (const PivotLayout::HeaderCell &h : layout.columnHeaders())
                columns << h.text;
            const qsizetype june = columns.indexOf(QStringLiteral("6"));
            ASSERT_GE(june, 0);
            const QStringList juneLine = lineTexts(monthShown(6));
            ASSERT_EQ(juneLine.size(), columns.size());
            EXPECT_EQ(juneLine.at(june), QStringLiteral("Taşma"));
            EXPECT_EQ(juneLine.last(), QStringLiteral("Taşma"));
            const QStringList grand = lineTexts(QString());
            EXPECT_EQ(grand.at(june), QStringLiteral("Taşma"));
            EXPECT_EQ(grand.last(), QStringLiteral("Taşma"));
            // January is as it was.
            const QStringList january = lineTexts(monthShown(1));
            EXPECT_EQ(january.at(columns.indexOf(QStringLiteral("1"))), twin.januaryOf2023);
            EXPECT_EQ(grand.at(columns.indexOf(QStringLiteral("1"))), twin.januaryOf2023);

            dialogs.saveAs(file);
            w.cxButton26->click();
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();

            // Another year lists as usual.
            list(w, {{QStringLiteral("YIL"), 2024}});
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_FALSE(Shown(grid).isEmpty());
            EXPECT_TRUE(Shown(grid).at({}, QString()).has_value());
        };
        twin.open(step);

        const ReadBook book = readXls(file + QStringLiteral(".xls"));
        ASSERT_EQ(book.sheets.size(), 1);
        const ReadSheet &s = book.sheets.first();
        const int last = s.rows - 1;
        EXPECT_EQ(s.at(last, 0).text(), QStringLiteral("Genel Toplam"));
        EXPECT_EQ(s.at(last, s.columns - 1).text(), QStringLiteral("Taşma"));
        int juneColumn = -1;
        for (int c = 2; c < s.columns; ++c)
            if (s.at(1, c).kind == QLatin1String("number") && s.at(1, c).number() == 6)
                juneColumn = c;
        ASSERT_GE(juneColumn, 0);
        EXPECT_EQ(s.at(last, juneColumn).text(), QStringLiteral("Taşma"));
        EXPECT_EQ(s.at(last, 2).kind, QStringLiteral("number")) << "January's total stays a number";
    }
}

TEST(PivotExportTest, APivotWiderThanASheetIsRefusedWithAdviceAndNoFile)
{
    // Two years of dates across the top: far more columns than a sheet has.
    PivotFields fields = monthlyFields();
    PivotEngine::moveField(fields, PivotEngine::fieldIndex(fields, QStringLiteral("Tarih")), PivotArea::Column);
    const auto result = std::make_shared<const PivotResult>(PivotEngine::compute(inputOf(randomRecords(2000, 8u)), fields));
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    dialogs.saveAs(dir.filePath(QStringLiteral("genis")));
    QWidget window;
    EXPECT_FALSE(ExcelExport::exportToExcel(&window, [&] { return std::make_unique<PivotTableSource>(result); }));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Pivot tablonun "))) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("satır alanına taşıyıp")));
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(filesIn(dir.path()), QStringList());

    // The same records with the dates down the side fit.
    dialogs.saveAs(dir.filePath(QStringLiteral("dar")));
    const auto narrow = std::make_shared<const PivotResult>(PivotEngine::compute(inputOf(randomRecords(2000, 8u)), monthlyFields()));
    EXPECT_TRUE(ExcelExport::exportToExcel(&window, [&] { return std::make_unique<PivotTableSource>(narrow); }));
    const ReadBook book = readXls(dir.filePath(QStringLiteral("dar.xls")));
    ASSERT_EQ(book.sheets.size(), 1);
    Money total;
    for (const TestRecord &r : randomRecords(2000, 8u))
        total += r.amount.value_or(Money());
    const ReadSheet &s = book.sheets.first();
    EXPECT_EQ(s.at(s.rows - 1, 0).text(), QStringLiteral("Genel Toplam"));
    EXPECT_DOUBLE_EQ(s.at(s.rows - 1, s.columns - 1).number(), total.toDouble());
}

} // namespace
