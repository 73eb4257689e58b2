// "Ara": the search window over both tables, its double-click into the cards, its export,
// and the search boxes of the lists that open it.

#include "ListTestSupport.h"

#include "DataGrid.h"
#include "GridModel.h"
#include "SearchBox.h"
#include "SearchQuery.h"
#include "TFrm_Arama.h"
#include "XlsReadBack.h"

#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Fixture with one payment tool, two expenses and one collection dated December 2026, so searches
// can hit both tables.
class SearchWindowTest : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        outsideExecute(QStringLiteral("insert into TBL_ODEME_ARACI values (1, 'Çek')"));
        // Expense 1 is paid with tool 1, "Çek", and has "Aralık" in its description, so it matches
        // both "ARALIK" and "çek 1.234,56".
        outsideExecute(QStringLiteral(
            "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, ODEME_ARACI, ODENDI) "
            "values (1, '13.12.2026', 'Kira Aralık', 'TL', 1234.56, 1, 1)"));
        // Expense 2 leaves the tool and the paid flag unset; only "elektrik" finds it.
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA) "
                                      "values (2, '14.12.2026', 'Elektrik', 'TL', 80)"));
        // The collection's KIMDEN "Şükrü Öztürk" is what the plain-letter "sukru" and the capital
        // "ŞÜKRÜ" must find.
        outsideExecute(QStringLiteral(
            "insert into TBL_TAHSILAT (ID, TARIH, ACIKLAMA, KIMDEN, PARA_BIRIMI, TAHSILAT) "
            "values (1, '13.12.2026', 'Aralık satışı', 'Şükrü Öztürk', 'USD', 99.5)"));
    }

    // Opens the search on the text, runs the step inside its window (nested windows get
    // the steps queued after it) and checks that no window was left over.
    void runSearch(const QString &text, const std::function<void(TFrm_Arama &)> &step,
                   const std::function<void(ModalScript &)> &nested = {})
    {
        // The script runs its queued steps, in order, on each modal window as it opens.
        ModalScript script;
        script.then([&](QDialog &window) {
            window.activateWindow();
            // The search window is made active so that key clicks sent to its edit reach it.
            QApplication::setActiveWindow(&window);
            ASSERT_EQ(window.objectName(), QStringLiteral("Frm_Arama"));
            // The cast is only reached after the objectName check passes.
            step(static_cast<TFrm_Arama &>(window));
            // Closing ends the window's modal loop, which lets openSearch return.
            window.close();
        });
        if (nested)
            nested(script);
        // openSearch blocks until the search window closes; no parent list is given.
        openSearch(nullptr, text);
        // Every queued step ran, and no window opened without a step of its own.
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(script.unexpectedWindows(), 0);
    }

    // The rows as the user reads them: kind, date, description, amount, currency, paid.
    static QStringList shownRows(TFrm_Arama &window)
    {
        DataGrid &grid = *window.cxGrid1;
        grid.footerText(0);   // every row read
        QStringList rows;
        for (int row = 0; row < grid.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < grid.columns().size(); ++column) {
                // A check box shows no text: "1" for ticked.
                const QModelIndex cell = grid.model().index(row, column);
                // Check-box columns are read through CheckStateRole, because their display text is
                // empty.
                cells << (grid.columns().at(column).checkBox
                              ? (cell.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("1") : QString())
                              : grid.displayText(row, column));
            }
            rows << cells.join(u'|');
        }
        // Sorted, so expectations do not depend on the order in which the two tables' rows are
        // listed.
        rows.sort();
        return rows;
    }

    static void doubleClickRow(TFrm_Arama &window, const QString &description)
    {
        DataGrid &grid = *window.cxGrid1;
        // Rows are read in before rowCount is used in the loop below.
        grid.footerText(0);
        const int column = grid.columnIndex(QStringLiteral("ACIKLAMA"));
        int row = 0;
        // Scans for the first row whose description matches; a missing one fails with the
        // description in the message.
        while (row < grid.rowCount() && grid.displayText(row, column) != description)
            ++row;
        ASSERT_LT(row, grid.rowCount()) << description.toStdString();
        QTableView *view = grid.bandView(GridBand::Middle);
        const QRect cell = view->visualRect(grid.model().index(row, column));
        // A single click first selects the row, as a user would, before the double-click opens it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(SearchWindowTest, ListsTheRecordsOfBothTablesThatHoldEveryTerm)
{
    runSearch(QStringLiteral("ARALIK"), [](TFrm_Arama &window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Ara"));
        EXPECT_EQ(window.searchEdit->text(), QStringLiteral("ARALIK"));
        QStringList captions;
        for (const GridColumn &column : window.cxGrid1->columns())
            captions << column.caption;
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Tür"), QStringLiteral("Tarih"), QStringLiteral("Açıklama"),
                                         QStringLiteral("Tutar"), QStringLiteral("Para Birimi"),
                                         QStringLiteral("Ödendi")}));
        // Amounts use Turkish grouping and decimals; the paid check shows 1 only on expense 1.
        EXPECT_EQ(shownRows(window), (QStringList{QStringLiteral("Harcama|13.12.2026|Kira Aralık|1.234,56|TL|1"),
                                                  QStringLiteral("Tahsilat|13.12.2026|Aralık satışı|99,50|USD|")}));
        // The footer under the first column counts the rows.
        EXPECT_EQ(window.cxGrid1->footerText(0), QStringLiteral(" 2"));

        // A new text, searched with "Ara" and with Enter.
        window.searchEdit->setText(QStringLiteral("çek 1.234,56"));
        window.searchButton->click();
        // Both terms must match one record: the tool name and the formatted amount.
        EXPECT_EQ(shownRows(window), QStringList{QStringLiteral("Harcama|13.12.2026|Kira Aralık|1.234,56|TL|1")});
        window.searchEdit->setText(QStringLiteral("sukru"));
        // Enter in the edit searches as the button does.
        QTest::keyClick(window.searchEdit, Qt::Key_Return);
        EXPECT_EQ(shownRows(window), QStringList{QStringLiteral("Tahsilat|13.12.2026|Aralık satışı|99,50|USD|")});
        window.searchEdit->setText(QStringLiteral("12.2026 50-100"));
        window.searchButton->click();
        EXPECT_EQ(shownRows(window).size(), 2);
    });
    // None of these searches showed a dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A double-click opens the record in its card, the expense's or the collection's, as the
// lists open it; the results are read again after the card.
TEST_F(SearchWindowTest, DoubleClickOpensTheCardOfTheRow)
{
    QStringList opened;
    // Each card records its name and description, then saves through its own button.
    const auto readAndSave = [&](QDialog &window) {
        auto &card = static_cast<RecordCard &>(window);
        opened << window.objectName() + u':' + card.card().field(QStringLiteral("ACIKLAMA")).asString();
        card.bt_kaydet->click();
    };
    runSearch(
        QStringLiteral("aralık"),
        [](TFrm_Arama &window) {
            doubleClickRow(window, QStringLiteral("Aralık satışı"));
            doubleClickRow(window, QStringLiteral("Kira Aralık"));
            // The results are read again after each card, and both rows are still there.
            EXPECT_EQ(shownRows(window).size(), 2);
        },
        [&](ModalScript &script) { script.then(readAndSave).then(readAndSave); });
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Frm_Tahsilat_Kart:Aralık satışı"),
                                   QStringLiteral("Frm_Harcama_Kart:Kira Aralık")}));
}

TEST_F(SearchWindowTest, DoubleClickAsksForTheRightToChange)
{
    // Without the right to change, the double-click only shows a dialog; a card window would be
    // counted as unexpected.
    withoutRight(QStringLiteral("DEGISTIR"));
    runSearch(QStringLiteral("kira"), [this](TFrm_Arama &window) {
        doubleClickRow(window, QStringLiteral("Kira Aralık"));
        EXPECT_EQ(dialogs.shown().size(), 1);
    });
}

// Spaces or symbols alone: the search says what it can look for, from a search box before
// any window opens, and from the window's own box with the rows shown before kept.
TEST_F(SearchWindowTest, NothingToSearchForSaysWhatCanBeSearched)
{
    ModalScript none;
    openSearch(nullptr, QStringLiteral("  !!! ?? "));
    // No window opened for text made only of spaces and symbols.
    EXPECT_TRUE(none.opened().isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, SearchQuery::emptyMessage());
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);

    dialogs.clear();
    runSearch(QStringLiteral("elektrik"), [this](TFrm_Arama &window) {
        window.searchEdit->setText(QStringLiteral(" - "));
        window.searchButton->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, SearchQuery::emptyMessage());
        // The row found by "elektrik" stays shown after the empty search.
        EXPECT_EQ(shownRows(window).size(), 1);
    });
}

// "Excel'e Aktar >>" saves the results as shown: captions, rows, the count.
TEST_F(SearchWindowTest, ExportSavesTheResultsAsShown)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("arama.xls"));
    // The save dialog is answered with a path in the temporary folder.
    dialogs.saveAs(file);
    runSearch(QStringLiteral("aralık"), [](TFrm_Arama &window) { window.exportButton->click(); });
    ASSERT_EQ(dialogs.saveRequests().size(), 1);
    const ReadSheet sheet = readXls(file).sheets.value(0);
    EXPECT_EQ(sheet.texts(0), (QStringList{QStringLiteral("Tür"), QStringLiteral("Tarih"), QStringLiteral("Açıklama"),
                                           QStringLiteral("Tutar"), QStringLiteral("Para Birimi"),
                                           QStringLiteral("Ödendi")}));
    ASSERT_EQ(sheet.rows, 4) << "captions, two records, footer";
    // The two record rows are sorted, because their order is not fixed.
    QStringList kinds{sheet.at(1, 0).text(), sheet.at(2, 0).text()};
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("Harcama"), QStringLiteral("Tahsilat")}));
    // Dates and amounts are written as typed date and number cells, not as text.
    EXPECT_EQ(sheet.at(1, 1).kind, QStringLiteral("date"));
    EXPECT_EQ(sheet.at(1, 3).kind, QStringLiteral("number"));
}

// Runs the search-box test once for each list kind given.
class ListSearchBoxTest : public SearchWindowTest, public ::testing::WithParamInterface<ListKind>
{
};

// Ctrl+F in a list puts the focus in its search box; Enter there opens the search on the
// text typed.
TEST_P(ListSearchBoxTest, CtrlFAndEnterOpenTheSearch)
{
    QStringList searched;
    runList(
        GetParam(),
        [](RecordList &list) {
            // The grid takes the focus first, so Ctrl+F has to move it to the search box.
            list.cxGrid1->setFocus();
            QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
            ASSERT_EQ(QApplication::focusWidget(), list.searchBox);
            typeText(list.searchBox, QStringLiteral("ŞÜKRÜ"));
            QTest::keyClick(list.searchBox, Qt::Key_Return);
        },
        [&](ModalScript &script) {
            script.then([&](QDialog &window) {
                auto &search = static_cast<TFrm_Arama &>(window);
                searched << search.searchEdit->text();
                // The search text is recorded first, then the rows shown.
                searched += shownRows(search);
                window.close();
            });
        });
    EXPECT_EQ(searched, (QStringList{QStringLiteral("ŞÜKRÜ"), QStringLiteral("Tahsilat|13.12.2026|Aralık satışı|99,50|USD|")}));
}

// Instantiated for the expense list and the collection list.
INSTANTIATE_TEST_SUITE_P(BothLists, ListSearchBoxTest, ::testing::Values(ExpenseList, CollectionList));

} // namespace
