// The expense and collection statement (TFrm_HarcamaTahsilat) on the small ledger: the
// statement it builds from its filters, its lines and footer against sums worked out by
// plain selects of the test's own, the colours of the two amount columns, the export, and
// a ledger of the older schema brought up to date and listed.

#include "../print/GridOnPages.h"
#include "CombinedReportFixture.h"
#include "PrintHeading.h"
#include "CombinedStyles.h"
#include "DataSet.h"
#include "DatabaseFiles.h"
#include "DateEditor.h"
#include "MemDataSet.h"
#include "PictureComboEditor.h"
#include "StatementSql.h"
#include "TFrm_HarcamaTahsilat.h"
#include "TitleStrip.h"
#include "Transaction.h"
#include "XlsReadBack.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace {

const GridCellStyle Red = CombinedStyles::cxStyle1();
const GridCellStyle Blue = CombinedStyles::cxStyle2();

bool same(const std::optional<GridCellStyle> &a, const std::optional<GridCellStyle> &b)
{
    return a.has_value() == b.has_value()
        && (!a || (a->background == b->background && a->foreground == b->foreground && a->bold == b->bold));
}

// The filter as the user leaves it; null for an emptied editor or "TÜMÜ".
struct Filter
{
    QVariant dateChoice;
    QVariant first;
    QVariant last;
    QVariant currency;
    QVariant paid;
};

void fill(RecordSet &record, const Filter &f)
{
    record.edit();
    record.field(QStringLiteral("TARIH")).setValue(f.dateChoice);
    record.field(QStringLiteral("FTARIH")).setValue(f.first);
    record.field(QStringLiteral("STARIH")).setValue(f.last);
    record.field(QStringLiteral("PARA_BIRIMI")).setValue(f.currency);
    record.field(QStringLiteral("ODEME")).setValue(f.paid);
    record.post();
}

QDate day(int y, int m, int d)
{
    return QDate(y, m, d);
}

class StatementTest : public CombinedReportFixture
{
protected:
    void list(TFrm_HarcamaTahsilat &w, const Filter &f)
    {
        fill(w.Tbl_Sorgu, f);
        w.cxButton1->click();
    }

    // A ledger file as a program of the first schema version made it, with the small
    // ledger's records, made the company's ledger and opened as the login opens it.
    void openOldLedger()
    {
        const QString name = QStringLiteral("ESKI");
        Connection old(QStringLiteral("eski"));
        old.setDatabaseName(DatabaseFiles::ledgerFile(db.folder(), name));
        old.createDatabase();
        {
            Transaction t(old);
            runSqlScript(old, t, fixtureText("ledger_v1.sql"));
            runSqlScript(old, t, fixtureText("small_ledger.sql"));
        }
        old.disconnect();
        ledger.connectLedger(db.folder(), name);
    }
};

TEST(StatementSql, PiecesFollowTheFilters)
{
    MemDataSet filter(QStringLiteral("Tbl_Sorgu"));
    filter.addField(QStringLiteral("FTARIH"), FieldType::Date);
    filter.addField(QStringLiteral("STARIH"), FieldType::Date);
    filter.addField(QStringLiteral("TARIH"), FieldType::Integer);
    filter.addField(QStringLiteral("PARA_BIRIMI"), FieldType::Text, 10);
    filter.addField(QStringLiteral("ODEME"), FieldType::Integer);
    filter.open();
    const QVariant none;
    const QString select = QStringLiteral("select * ");
    const QString all = QStringLiteral(" from SP_HARCAMA_TAHSILAT");
    const QString where = QStringLiteral(" where 1=1");
    struct Case { Filter filter; QStringList lines; const char *order; };
    const Case cases[] = {
        {{1, day(2023, 3, 1), day(2023, 3, 31), QStringLiteral("TL"), none},
         {select, QStringLiteral(" from SP_HARCAMA_TAHSILAT('01.03.2023', '31.03.2023', 1)"), where,
          QStringLiteral(" and tarih between '01.03.2023' and '31.03.2023'"), QStringLiteral(" and PARA_BIRIMI=:p3")},
         "TARIH"},
        {{2, day(2024, 2, 1), day(2024, 3, 31), none, 0},
         {select, QStringLiteral(" from SP_HARCAMA_TAHSILAT('01.02.2024', '31.03.2024', 2)"), where,
          QStringLiteral(" and ODEME_TARIHI between '01.02.2024' and '31.03.2024'"), QStringLiteral(" and ODENDI=:p4")},
         "ODEME_TARIHI"},
        // One date alone: the period is open on the other side, for the procedure too.
        {{1, none, day(2023, 3, 31), QStringLiteral("USD"), 1},
         {select, QStringLiteral(" from SP_HARCAMA_TAHSILAT(null, '31.03.2023', 1)"), where,
          QStringLiteral(" and tarih <= '31.03.2023'"), QStringLiteral(" and PARA_BIRIMI=:p3"), QStringLiteral(" and ODENDI=:p4")},
         "TARIH"},
        {{2, day(2023, 3, 1), none, none, none},
         {select, QStringLiteral(" from SP_HARCAMA_TAHSILAT('01.03.2023', null, 2)"), where,
          QStringLiteral(" and ODEME_TARIHI >= '01.03.2023'")},
         "ODEME_TARIHI"},
        // Neither date: every line; the order follows the choice alone.
        {{1, none, none, none, none}, {select, all, where}, "TARIH"},
        // No choice: neither period nor order.
        {{none, day(2023, 3, 1), day(2023, 3, 31), none, none}, {select, all, where}, ""},
    };
    for (const Case &c : cases) {
        fill(filter, c.filter);
        EXPECT_EQ(StatementSql::lines(filter), c.lines);
        EXPECT_EQ(StatementSql::orderField(filter), QString::fromLatin1(c.order));
    }
}

TEST_F(StatementTest, OpensOnThisMonthByTransactionDateInLiraWithItsFilterPanel)
{
    platform.desktop().setWorkArea(QRect(0, 0, 1280, 1000));
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Harcamalar-Tahsilatlar"));
        EXPECT_EQ(w.headerStrip->titleLabel()->text(), QStringLiteral("HARCAMALAR- TAHSİLATLAR"));
        EXPECT_EQ(w.frameGeometry(), QRect(0, 0, 1280, 1000));
        EXPECT_EQ(w.cxButton1->size(), QSize(180, 44));
        QWidget *panel = w.cxButton1->parentWidget();
        EXPECT_EQ(panel->width(), 194);
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_LT(panel->geometry().right(), w.cxGrid1->geometry().left()) << "the panel runs down the left side";
        // Top to bottom, each caption beside its editor.
        const std::pair<QString, QWidget *> rows[] = {
            {QStringLiteral("Tarih Seçim"), w.dateChoiceEditor}, {QStringLiteral("İlk Tarih"), w.firstDateEditor},
            {QStringLiteral("Son Tarih"), w.lastDateEditor}, {QStringLiteral("Para Birimi"), w.currencyEditor},
            {QStringLiteral("Ödeme"), w.paidEditor}};
        int top = -1;
        for (const auto &[caption, editor] : rows) {
            QLabel *label = nullptr;
            for (QLabel *l : panel->findChildren<QLabel *>())
                if (l->text() == caption)
                    label = l;
            ASSERT_NE(label, nullptr) << caption.toStdString();
            EXPECT_LT(label->geometry().right(), editor->geometry().left()) << caption.toStdString();
            EXPECT_GT(editor->geometry().top(), top) << caption.toStdString();
            top = editor->geometry().top();
        }
        EXPECT_GT(w.cxButton1->geometry().top(), top);

        const QDate today = QDate::currentDate();
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("FTARIH")).asDate(), QDate(today.year(), today.month(), 1));
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("STARIH")).asDate(), QDate(today.year(), today.month(), today.daysInMonth()));
        EXPECT_EQ(w.dateChoiceEditor->currentText(), QStringLiteral("İŞLEM TARİHİ"));
        EXPECT_EQ(w.currencyEditor->currentText(), QStringLiteral("TL"));
        EXPECT_EQ(w.paidEditor->currentText(), QStringLiteral("TÜMÜ"));
        EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), StatementSql::lines(w.Tbl_Sorgu));
        // The lines are ordered by the grid, by transaction date.
        EXPECT_EQ(w.cxGrid1->sortColumn(), w.cxGrid1->columnIndex(QStringLiteral("TARIH")));

        // The small ledger has nothing this month.
        DataGrid &grid = *w.cxGrid1;
        EXPECT_EQ(grid.rowCount(), 0);
        EXPECT_EQ(grid.footerText(1), QStringLiteral(" 0"));
        EXPECT_EQ(grid.footerText(2), QStringLiteral("0,00"));
        EXPECT_EQ(grid.footerText(3), QStringLiteral("0,00"));
        QStringList captions;
        for (const int c : grid.shownColumns())
            captions << grid.columns().at(c).caption;
        EXPECT_EQ(captions, QStringList({QStringLiteral("HT"), QStringLiteral("Tarih"), QStringLiteral("Harcama"),
                                         QStringLiteral("Tahsilat"), QStringLiteral("Para Birimi"), QStringLiteral("Açıklama"),
                                         QStringLiteral("Birimi"), QStringLiteral("Türü"), QStringLiteral("Harcama Alt Türü"),
                                         QStringLiteral("Ödeme Aracı"), QStringLiteral("Ödeme Tarihi"), QStringLiteral("Ödendi")}));
    });
}

// The lines of each period in the order the window asks for, and the footer against the
// tables' own sums.
TEST_F(StatementTest, LinesAndFooterAgreeWithTheTables)
{
    const QVariant none;
    struct Case {
        Filter filter;
        QStringList order;       // the descriptions top to bottom (empty: only counted)
        int lines;
        QString tableCondition;  // the same records, asked of the tables themselves
    };
    const Case cases[] = {
        {{1, day(2023, 1, 1), day(2023, 1, 31), QStringLiteral("TL"), none},
         {QStringLiteral("Peşin satış"), QStringLiteral("Kartlı satış"), QStringLiteral("Ocak kirası"),
          QStringLiteral("Elektrik faturası"), QStringLiteral("Elektrik ek"), QStringLiteral("Kartlı satış 2")},
         6,
         QStringLiteral("TARIH between '01.01.2023' and '31.01.2023' and PARA_BIRIMI = 'TL'")},
        // By payment date, unpaid (a null flag is unpaid too).
        {{2, day(2024, 2, 1), day(2024, 3, 31), none, 0},
         {QStringLiteral("Çay"), QStringLiteral("Şeker"), QStringLiteral("Vadeli 1/2")},
         3,
         QStringLiteral("ODEME_TARIHI between '01.02.2024' and '31.03.2024' and coalesce(ODENDI, 0) = 0")},
        {{2, day(2024, 1, 1), day(2024, 12, 31), QStringLiteral("EURO"), 1},
         {QStringLiteral("Euro harcama")},
         1,
         QStringLiteral("ODEME_TARIHI between '01.01.2024' and '31.12.2024' and PARA_BIRIMI = 'EURO' and ODENDI = 1")},
        // Without a period every line, currencies added together; the undated one first.
        {{1, none, none, none, none}, {QStringLiteral("Tarihsiz")}, 27, QStringLiteral("1 = 1")},
        // One date alone: open on the other side; the undated line is in no period.
        {{1, none, day(2023, 3, 31), none, none},
         {QStringLiteral("Peşin satış"), QStringLiteral("Kartlı satış"), QStringLiteral("Ocak kirası")},
         12,
         QStringLiteral("TARIH <= '31.03.2023'")},
        {{2, day(2024, 3, 1), none, QStringLiteral("TL"), none}, {}, 4,
         QStringLiteral("ODEME_TARIHI >= '01.03.2024' and PARA_BIRIMI = 'TL'")},
        {{1, day(2025, 1, 1), day(2025, 12, 31), QStringLiteral("TL"), none}, {}, 0,
         QStringLiteral("TARIH between '01.01.2025' and '31.12.2025'")},
    };
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.tableCondition.toStdString());
            list(w, c.filter);
            DataGrid &grid = *w.cxGrid1;
            const QStringList shown = shownColumn(grid, QStringLiteral("ACIKLAMA"));
            EXPECT_EQ(shown.size(), c.lines);
            EXPECT_EQ(shown.mid(0, c.order.size()), c.order);
            EXPECT_EQ(grid.footerText(1), QStringLiteral(" %1").arg(c.lines));
            EXPECT_EQ(grid.footerText(2),
                      outsideSum(QStringLiteral(",0.00"), QStringLiteral("select sum(HARCAMA) from TBL_HARCAMA where %1").arg(c.tableCondition)));
            EXPECT_EQ(grid.footerText(3),
                      outsideSum(QStringLiteral(",0.00"), QStringLiteral("select sum(TAHSILAT) from TBL_TAHSILAT where %1").arg(c.tableCondition)));
        }
    });
}

// The period and the order through the editors, as the user sets them.
TEST_F(StatementTest, ThePaymentDateChoiceAndAnEmptiedDateThroughTheEditors)
{
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        w.firstDateEditor->setFocus();
        w.firstDateEditor->selectAll();
        QTest::keyClicks(w.firstDateEditor, QStringLiteral("01.02.2024"));
        w.lastDateEditor->setFocus();
        w.lastDateEditor->selectAll();
        QTest::keyClicks(w.lastDateEditor, QStringLiteral("31.03.2024"));
        choose(w.dateChoiceEditor, QStringLiteral("ÖDEME TARİHİ"));
        choose(w.paidEditor, QStringLiteral("ÖDENMEDİ"));
        w.cxButton1->click();
        EXPECT_EQ(shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA")),
                  QStringList({QStringLiteral("Çay"), QStringLiteral("Şeker"), QStringLiteral("Vadeli 1/2")}));
        EXPECT_EQ(shownColumn(*w.cxGrid1, QStringLiteral("ODEME_TARIHI")),
                  QStringList({QStringLiteral("15.02.2024"), QStringLiteral("01.03.2024"), QStringLiteral("03.03.2024")}));
        EXPECT_EQ(ledger.Tbl_Rapor.param(QStringLiteral("p4")).toLongLong(), 0);

        // The first date emptied: every line of the currency up to the last date, by
        // transaction date (the undated line is in no period).
        choose(w.dateChoiceEditor, QStringLiteral("İŞLEM TARİHİ"));
        choose(w.paidEditor, QStringLiteral("TÜMÜ"));
        QTest::keyClick(w.firstDateEditor, Qt::Key_Delete);
        EXPECT_TRUE(w.Tbl_Sorgu.field(QStringLiteral("FTARIH")).isNull());
        w.cxButton1->click();
        const QStringList dates = shownColumn(*w.cxGrid1, QStringLiteral("TARIH"));
        EXPECT_EQ(dates.size(), 23) << "every line in lira up to 31.03.2024";
        EXPECT_EQ(dates.first(), QStringLiteral("05.01.2023"));
        EXPECT_EQ(dates.last(), QStringLiteral("05.03.2024"));
        EXPECT_EQ(w.cxGrid1->footerText(2),
                  outsideSum(QStringLiteral(",0.00"),
                             QStringLiteral("select sum(HARCAMA) from TBL_HARCAMA where PARA_BIRIMI = 'TL' and TARIH <= '31.03.2024'")));

        // An emptied currency lists every currency.
        QTest::keyClick(w.currencyEditor, Qt::Key_Delete);
        w.cxButton1->click();
        EXPECT_EQ(w.cxGrid1->footerText(1), QStringLiteral(" 25"));

        // Both dates emptied: every line.
        QTest::keyClick(w.lastDateEditor, Qt::Key_Delete);
        w.cxButton1->click();
        EXPECT_EQ(w.cxGrid1->footerText(1), QStringLiteral(" 27"));
    });
}

// A first date after the last is refused before anything is sent, with the focus on the
// first date; the lines listed before stay.
TEST_F(StatementTest, AFirstDateAfterTheLastIsRefused)
{
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        list(w, {1, day(2023, 1, 1), day(2023, 1, 31), QStringLiteral("TL"), QVariant()});
        const QStringList before = shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA"));
        ASSERT_EQ(before.size(), 6);
        const QStringList statement = ledger.Tbl_Rapor.selectSql();
        for (const QVariant &choice : {QVariant(1), QVariant(2), QVariant()}) {
            dialogs.clear();
            w.lastDateEditor->setFocus();
            list(w, {choice, day(2023, 2, 1), day(2023, 1, 31), QStringLiteral("TL"), QVariant()});
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("İlk tarih son tarihten büyük olamaz."));
            EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
            EXPECT_TRUE(w.firstDateEditor->hasFocus());
            EXPECT_TRUE(ledger.Tbl_Rapor.isActive());
            EXPECT_EQ(ledger.Tbl_Rapor.selectSql(), statement);
            EXPECT_EQ(shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA")), before);
        }
    });
}

// Each amount other than zero in the colour of its kind, negative ones too; only the
// amount cell; "H" and "T" in the first column and the paid flag as a check box.
TEST_F(StatementTest, AmountsAreColouredByKindAndOnlyTheAmountCell)
{
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        list(w, {1, QVariant(), QVariant(), QVariant(), QVariant()});
        DataGrid &grid = *w.cxGrid1;
        const QStringList descriptions = shownColumn(grid, QStringLiteral("ACIKLAMA"));
        ASSERT_EQ(descriptions.size(), 27);
        const int kind = grid.columnIndex(QStringLiteral("HARCAMA_TAHSILAT"));
        const int paid = grid.columnIndex(QStringLiteral("ODENDI"));
        DataSet &report = ledger.Tbl_Rapor;
        for (int row = 0; row < grid.rowCount(); ++row) {
            SCOPED_TRACE(descriptions.at(row).toStdString());
            const int source = grid.sourceRow(row);
            const bool expense = report.valueAt(source, report.fieldIndex(QStringLiteral("HARCAMA_TAHSILAT"))).toInt() == 1;
            // The one record saved without an amount shows 0 and is not coloured.
            const bool noAmount = descriptions.at(row) == QStringLiteral("Tutarı girilmemiş");
            EXPECT_EQ(grid.displayText(row, kind), expense ? QStringLiteral("H") : QStringLiteral("T"));
            for (int column = 0; column < grid.columns().size(); ++column) {
                std::optional<GridCellStyle> expected;
                if (column == 2 && expense && !noAmount)
                    expected = Red;
                if (column == 3 && !expense)
                    expected = Blue;
                EXPECT_TRUE(same(styleAt(grid, row, column), expected)) << "column " << column;
            }
            const bool ticked = report.valueAt(source, report.fieldIndex(QStringLiteral("ODENDI"))).toInt() == 1;
            EXPECT_EQ(grid.model().index(row, paid).data(Qt::CheckStateRole).toInt(), ticked ? Qt::Checked : Qt::Unchecked);
        }
        const int refund = static_cast<int>(descriptions.indexOf(QStringLiteral("Çay iadesi")));
        EXPECT_TRUE(same(styleAt(grid, refund, 2), Red)) << "a negative amount is coloured like a positive one";
    });

    // The rule itself: zero is plain; anything else, an empty amount included, coloured.
    const struct { QVariant value; bool coloured; } values[] = {
        {QVariant::fromValue(*Money::parse(QStringLiteral("250"))), true},
        {QVariant::fromValue(*Money::parse(QStringLiteral("-30"))), true},
        {QVariant::fromValue(Money()), false},
        {QVariant(), true},
    };
    for (const auto &v : values) {
        EXPECT_TRUE(same(TFrm_HarcamaTahsilat::cxGridDBBandedTableView1Column1StylesGetContentStyle(v.value),
                         v.coloured ? std::optional(Red) : std::nullopt));
        EXPECT_TRUE(same(TFrm_HarcamaTahsilat::cxGridDBBandedTableView1Column9StylesGetContentStyle(v.value),
                         v.coloured ? std::optional(Blue) : std::nullopt));
    }
}

TEST_F(StatementTest, ALedgerOfTheOlderSchemaIsBroughtUpToDateAndListed)
{
    openOldLedger();
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        list(w, {1, day(2023, 1, 1), day(2023, 1, 31), QStringLiteral("TL"), QVariant()});
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
        EXPECT_EQ(shownColumn(*w.cxGrid1, QStringLiteral("ACIKLAMA")).size(), 6);
        EXPECT_EQ(w.cxGrid1->footerText(2), QStringLiteral("1.000,30"));
        EXPECT_EQ(w.cxGrid1->footerText(3), QStringLiteral("2.000,30"));
    });
}

TEST_F(StatementTest, ALedgerWithoutTheProcedureShowsTheDatabasesError)
{
    outsideExecute(QStringLiteral("drop procedure SP_HARCAMA_TAHSILAT"));
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_FALSE(ledger.Tbl_Rapor.isActive());
        EXPECT_EQ(w.cxGrid1->rowCount(), 0);
        EXPECT_EQ(w.Tbl_Sorgu.field(QStringLiteral("TARIH")).asInteger(), 1);
    });
}

TEST_F(StatementTest, ExportedWithAmountsAsNumbersAndTheFooter)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ekstre.xls"));
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        list(w, {1, day(2023, 1, 1), day(2023, 1, 31), QStringLiteral("TL"), QVariant()});
        dialogs.saveAs(file);
        w.cxButton26->click();
    });
    const ReadBook book = readXls(file);
    ASSERT_EQ(book.sheets.size(), 1);
    const ReadSheet &sheet = book.sheets.first();
    EXPECT_EQ(sheet.at(0, 0).text(), QStringLiteral("HT"));
    EXPECT_EQ(sheet.at(0, 2).text(), QStringLiteral("Harcama"));
    EXPECT_EQ(sheet.at(1, 0).text(), QStringLiteral("T"));
    EXPECT_EQ(sheet.at(1, 1).kind, QStringLiteral("date"));
    EXPECT_EQ(sheet.at(1, 1).date(), QDate(2023, 1, 5));
    EXPECT_EQ(sheet.at(1, 3).kind, QStringLiteral("number"));
    EXPECT_DOUBLE_EQ(sheet.at(1, 3).number(), 2000.0);
    EXPECT_EQ(sheet.at(3, 0).text(), QStringLiteral("H"));
    EXPECT_DOUBLE_EQ(sheet.at(3, 2).number(), 1000.0);
    // The footer under the six lines.
    EXPECT_DOUBLE_EQ(sheet.at(7, 2).number(), 1000.30);
    EXPECT_DOUBLE_EQ(sheet.at(7, 3).number(), 2000.30);
}

// The PDF: every line with its amounts as the grid shows them, the footer after the last,
// landscape with the columns that do not fit on further pages; the filter in words.
TEST_F(StatementTest, ThePdfHoldsEveryLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ekstre.pdf"));
    PrintHeading::setSignedIn(QStringLiteral("Deneme Şirketi"), QStringLiteral("ayşe"));
    run<TFrm_HarcamaTahsilat>(Frm_HarcamaTahsilat, [&](TFrm_HarcamaTahsilat &w) {
        list(w, {1, day(2023, 1, 1), day(2023, 1, 31), QStringLiteral("TL"), QVariant()});
        dialogs.saveAs(file, QStringLiteral("PDF Belgesi (*.pdf)"));
        w.cxButton26->click();
        const QString filter = QStringLiteral("01.01.2023 – 31.01.2023, TL, İşlem Tarihi, Tümü");
        EXPECT_EQ(w.filterInWords(), filter);
        const QStringList pages = PdfReadBack::pages(file);
        ASSERT_FALSE(pages.isEmpty());
        GridOnPages::expectHeadedPages(pages, {QStringLiteral("Deneme Şirketi"), QStringLiteral("Harcamalar-Tahsilatlar"), filter});
        GridOnPages::expectGridOnPages(*w.cxGrid1, pages);
        for (const QString &size : PdfReadBack::pageSizes(file))
            EXPECT_EQ(size, QStringLiteral("842 x 595 pts (A4)"));
        EXPECT_TRUE(pages.join(u'\n').contains(QStringLiteral("1.000,30")));
        EXPECT_TRUE(pages.join(u'\n').contains(QStringLiteral("2.000,30")));
        // The amounts in the colours of their kinds: expenses red, collections blue.
        const QImage image = PdfReadBack::pageImage(file, 1);
        EXPECT_GT(PdfReadBack::pixelsOf(image, CombinedStyles::cxStyle1().background), 20);
        EXPECT_GT(PdfReadBack::pixelsOf(image, CombinedStyles::cxStyle2().background), 20);
    });
    PrintHeading::setSignedIn({}, {});
}

} // namespace
