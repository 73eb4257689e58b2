// The expense and collection lists: what they list, and what their buttons do to the
// ledger.

#include "ListTestSupport.h"

#include "DateEditor.h"
#include "Formats.h"
#include "GridModel.h"
#include "LookupComboEditor.h"
#include "Money.h"
#include "TFrm_DuzenliIslemler.h"
#include "TFrm_Taksit_Giris.h"
#include "XlsReadBack.h"
#include "../reports/print/GridOnPages.h"
#include "PrintHeading.h"
#include "TablePrint.h"

#include <QPrintPreviewDialog>
#include <QTableView>
#include <QTemporaryDir>

#include <QDate>
#include <QPushButton>

namespace {

// Drives the expense and collection record lists through their buttons against a test ledger, then
// checks what the grid, the dialogs and the tables hold. Each test seeds rows with insertRecord or
// raw SQL, and runList opens the list and runs a lambda on it. An optional ModalScript takes the
// windows the clicks open (the record card, the instalment entry, the recurring entry, the print
// preview), one step per window in the order they appear. The dialogs recorder collects the
// message boxes shown and gives out answers queued before the click that asks, while outsideCount
// and outside query the tables directly. ListFilterTest adds checks that hold for one list only,
// and dayText gives a date in the text form that insertRecord takes.
QString dayText(const QDate &date)
{
    return Formats::dateToText(date);
}

class RecordListTest : public ListFixture, public ::testing::WithParamInterface<ListKind>
{
protected:
    // The ListKind of the current instantiation, ExpenseList or CollectionList; it decides the
    // table, the amount column and the window that each helper works on.
    const ListKind &kind() const { return GetParam(); }

    // Records around the current month: its first and last day are in, the days just
    // outside are not.
    void monthAroundToday()
    {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const QDate last(today.year(), today.month(), today.daysInMonth());
        // Only records 2 and 3 fall inside the month, so the month's total is 1234.50 + 0.25 =
        // 1234.75 and its count is 2; records 1 and 4 carry 1 each, so either one listed by
        // mistake also changes the total.
        insertRecord(kind(), 1, dayText(first.addDays(-1)), QStringLiteral("Önceki ay"), QStringLiteral("1"));
        insertRecord(kind(), 2, dayText(first), QStringLiteral("Ayın ilk günü"), QStringLiteral("1234.50"));
        insertRecord(kind(), 3, dayText(last), QStringLiteral("Ayın son günü"), QStringLiteral("0.25"));
        insertRecord(kind(), 4, dayText(last.addDays(1)), QStringLiteral("Sonraki ay"), QStringLiteral("1"));
    }
};

TEST_P(RecordListTest, OpensOnTheCurrentMonthWithItsTotalAndCount)
{
    monthAroundToday();
    runList(kind(), [this](RecordList &list) {
        // The title follows card.kind, so one test body covers both lists.
        EXPECT_EQ(list.windowTitle(), kind().card.kind == LedgerKind::Expense ? QStringLiteral("Harcamalar")
                                                                              : QStringLiteral("Tahsilatlar"));
        // Sorted before comparing, because only which rows are listed is tested here, not their
        // order.
        QStringList shown = shownColumn(list, QStringLiteral("ACIKLAMA"));
        shown.sort();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Ayın ilk günü"), QStringLiteral("Ayın son günü")}));
        DataGrid &grid = *list.cxGrid1;
        // The sum 1234.75 is shown with dot thousands and comma decimals; the count footer in
        // column 0 is expected with a leading space.
        EXPECT_EQ(grid.footerText(grid.columnIndex(kind().amountColumn)), QStringLiteral("1.234,75"));
        EXPECT_EQ(grid.footerText(0), QStringLiteral(" 2"));
    });
}

// A date left empty leaves the period open on that side; a first date after the last is
// refused with a warning, the focus on the first date and the rows listed before kept.
TEST_P(RecordListTest, ListeleFollowsTheDates)
{
    monthAroundToday();
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate last(today.year(), today.month(), today.daysInMonth());
    // Each case sets both dates on the query record and lists again; an empty QDate stands for a
    // cleared editor, so "from its first day on" keeps Sonraki ay and drops Önceki ay.
    const struct {
        const char *name;
        QDate first;
        QDate last;
        QStringList descriptions;
    } cases[] = {
        {"the month", first, last, {"Ayın ilk günü", "Ayın son günü"}},
        {"from its first day on", first, {}, {"Ayın ilk günü", "Ayın son günü", "Sonraki ay"}},
        {"up to its last day", {}, last, {"Önceki ay", "Ayın ilk günü", "Ayın son günü"}},
        {"every date", {}, {}, {"Önceki ay", "Ayın ilk günü", "Ayın son günü", "Sonraki ay"}},
        {"one day", last, last, {"Ayın son günü"}},
    };
    runList(kind(), [&](RecordList &list) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            // Cleared for each case, so the no-dialog check below sees only this case's Listele.
            dialogs.clear();
            list.Tbl_Sorgu.edit();
            list.Tbl_Sorgu.field(QStringLiteral("FTARIH")).setValue(c.first);
            list.Tbl_Sorgu.field(QStringLiteral("STARIH")).setValue(c.last);
            list.cxButton1->click();
            QStringList shown = shownColumn(list, QStringLiteral("ACIKLAMA"));
            QStringList wanted = c.descriptions;
            shown.sort();
            wanted.sort();
            EXPECT_EQ(shown, wanted);
            EXPECT_TRUE(dialogs.shown().isEmpty());
        }

        // Cleared as the user clears it: the Delete key in the editor.
        list.firstDateEditor->setFocus();
        // Only FTARIH goes empty; STARIH keeps the last case's value, the month's last day, so
        // Önceki ay, Ayın ilk günü and Ayın son günü make the three rows.
        QTest::keyClick(list.firstDateEditor, Qt::Key_Delete);
        list.cxButton1->click();
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")).size(), 3) << "up to the month's last day";

        list.Tbl_Sorgu.edit();
        list.Tbl_Sorgu.field(QStringLiteral("FTARIH")).setValue(last);
        list.Tbl_Sorgu.field(QStringLiteral("STARIH")).setValue(first);
        // Focus is first put on the last date editor, so the check below proves the refusal moves
        // focus to the first date rather than finding it there.
        list.lastDateEditor->setFocus();
        dialogs.clear();
        list.cxButton1->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("İlk tarih son tarihten büyük olamaz."));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        // The editor may pass focus to an inner widget, so any descendant of the first date editor
        // also passes.
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == list.firstDateEditor || list.firstDateEditor->isAncestorOf(focus));
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")).size(), 3) << "the rows listed before stay";
    });
}

TEST_P(RecordListTest, RightsAreCheckedBeforeTheButtonsAct)
{
    monthAroundToday();
    // Each button is paired with the right it needs; Kopyala (cxButton36) and Taksit Ekle need
    // EKLE as Yeni does.
    const struct {
        const char *right;
        const char *button;
    } cases[] = {{"EKLE", "cxButton7"},
                 {"EKLE", "cxButton36"},
                 {"DEGISTIR", "cxButton2"},
                 {"SIL", "cxButton4"},
                 // "Taksit Ekle" adds records as "Yeni" does: refused before its window opens.
                 {"EKLE", "cxButton3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // All three rights are restored before each case, so withoutRight leaves exactly one
        // missing and a refusal can come only from that right.
        execute(db.catalogueFile(), QStringLiteral("update KULLANICI set EKLE = TRUE, DEGISTIR = TRUE, SIL = TRUE"));
        withoutRight(QLatin1String(c.right));
        dialogs.clear();
        // A new list is opened for each case, after the rights have changed.
        runList(kind(), [&](RecordList &list) {
            list.findChild<QPushButton *>(QLatin1String(c.button))->click();
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Yetkiniz Yok !"));
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        });
        // All four seeded records are still there after the list closes, so no refused button
        // touched the table.
        EXPECT_EQ(outsideCount(kind().card.table), 4);
    }
}

TEST_P(RecordListTest, ButtonsOnAnEmptyListSaySoAndDoNothing)
{
    // No records are seeded, so Kopyala, Düzenle and Sil find no selected row; each must show
    // exactly one information box with its own text and nothing more.
    const struct {
        const char *button;
        const char *message;
    } cases[] = {{"cxButton36", "Kayıt bulunamadı !"},
                 {"cxButton2", "Kayıt bulunumadı !"},
                 {"cxButton4", "Silinecek kayıt bulunamadı."}};
    runList(kind(), [&](RecordList &list) {
        for (const auto &c : cases) {
            dialogs.clear();
            list.findChild<QPushButton *>(QLatin1String(c.button))->click();
            ASSERT_EQ(dialogs.shown().size(), 1) << c.button;
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(dialogs.last().caption, QStringLiteral("Bilgi"));
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
        }
    });
}

// A record of no group goes after one question, whatever its group field holds.
TEST_P(RecordListTest, SilDeletesARecordOfNoGroupAfterOneQuestion)
{
    // All four records are dated today, so all are listed; record 1 has no group value, record 2
    // has 0, record 3 has -4, and record 4 is kept.
    const QString today = dayText(QDate::currentDate());
    insertRecord(kind(), 1, today, QStringLiteral("boş"), QStringLiteral("1"));
    insertRecord(kind(), 2, today, QStringLiteral("sıfır"), QStringLiteral("1"), QStringLiteral("0"));
    insertRecord(kind(), 3, today, QStringLiteral("eksi"), QStringLiteral("1"), QStringLiteral("-4"));
    insertRecord(kind(), 4, today, QStringLiteral("kalır"), QStringLiteral("1"));
    runList(kind(), [this](RecordList &list) {
        select(list, 4);
        // The first question is asked on record 4 and answered No; its text must start with the
        // fixed question and a blank line, followed by the record's details.
        dialogs.answer(Dialogs::No);
        list.cxButton4->click();
        EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Seçili kaydı silmek istiyor musunuz?\n\n")));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Dikkat"));
        EXPECT_EQ(outsideCount(kind().card.table), 4) << "No deletes nothing";
        // A group field of null, 0 or -4 must each raise only the one question, with no group
        // question after it, and the record goes on Yes.
        for (int id : {1, 2, 3}) {
            dialogs.clear();
            select(list, id);
            dialogs.answer(Dialogs::Yes);
            list.cxButton4->click();
            EXPECT_EQ(dialogs.shown().size(), 1);
        }
        // Only kalır is left listed; the count taken after the list closes confirms the three
        // deletions reached the table.
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")), QStringList{QStringLiteral("kalır")});
    });
    EXPECT_EQ(outsideCount(kind().card.table), 1);
}

// After "Sil" the row next to the deleted one in the order shown is selected (the one
// before when the last went), however the list is sorted or filtered, so that a second
// "Sil" never falls on a record the user has not seen; the question names the record.
TEST_P(RecordListTest, SilSelectsTheNeighbourShownAndNamesTheRecord)
{
    const QString today = dayText(QDate::currentDate());
    // Amounts rise by position (1000.50, 2000.50, …), so Armut, the second, carries 2000.50, which
    // the question below shows as 2.000,50 TL.
    const QStringList descriptions = {QStringLiteral("Dut"), QStringLiteral("Armut"), QStringLiteral("Elma"),
                                      QStringLiteral("Badem"), QStringLiteral("Ceviz")};
    // fill empties the table and seeds it again, so each case starts from the same seven records.
    const auto fill = [&] {
        outsideExecute(QStringLiteral("delete from %1").arg(kind().card.table));
        for (int i = 0; i < descriptions.size(); ++i)
            insertRecord(kind(), i + 1, today, descriptions[i], QStringLiteral("%1.50").arg(1000 * (i + 1)));
        // An instalment group of two, apart in the order shown.
        insertRecord(kind(), 6, today, QStringLiteral("Aidat"), QStringLiteral("10"), QStringLiteral("9"));
        insertRecord(kind(), 7, today, QStringLiteral("Bakım"), QStringLiteral("10"), QStringLiteral("9"));
    };
    // In ascending Turkish order the list reads Aidat, Armut, Badem, Bakım, Ceviz, Dut, Elma.
    // Deleting Aidat with its whole group also takes Bakım. The filter "e" leaves Badem, Ceviz and
    // Elma, so after Badem the neighbour is Ceviz, not Bakım, which the filter hides.
    const struct {
        const char *name;
        Qt::SortOrder order;
        const char *filter;     // typed into the description's filter box
        const char *deleted;
        const char *selected;
    } cases[] = {
        {"the first shown, which is no first stored", Qt::AscendingOrder, "", "Aidat", "Armut"},
        {"in the middle", Qt::AscendingOrder, "", "Armut", "Badem"},
        {"the last shown: the one before", Qt::AscendingOrder, "", "Elma", "Dut"},
        {"turned round", Qt::DescendingOrder, "", "Dut", "Ceviz"},
        {"the whole group", Qt::AscendingOrder, "", "Bakım", "Ceviz"},
        {"filtered", Qt::AscendingOrder, "e", "Badem", "Ceviz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        runList(kind(), [&](RecordList &list) {
            DataGrid &grid = *list.cxGrid1;
            const int column = grid.columnIndex(QStringLiteral("ACIKLAMA"));
            grid.sortBy(column, c.order);
            grid.setColumnFilter(column, QString::fromUtf8(c.filter));
            const QString deleted = QString::fromUtf8(c.deleted);
            // locate moves the data set onto the record, and the grid's selection is expected to
            // follow it before Sil is clicked.
            ASSERT_TRUE(list.list().locate(QStringLiteral("ACIKLAMA"), deleted));
            EXPECT_EQ(selectedText(list, QStringLiteral("ACIKLAMA")), deleted);
            dialogs.clear();
            dialogs.answer(Dialogs::Yes);
            // A record whose group is above 0 raises a second question, so its answer is queued
            // too; Tüm Taksitler makes the Aidat and Bakım cases remove both group records.
            if (list.list().field(QStringLiteral("TAKSIT_ID")).asInteger() > 0)
                dialogs.answer(QStringLiteral("Tüm Taksitler"));
            list.cxButton4->click();
            EXPECT_FALSE(shownColumn(list, QStringLiteral("ACIKLAMA")).contains(deleted));
            EXPECT_EQ(selectedText(list, QStringLiteral("ACIKLAMA")), QString::fromUtf8(c.selected));
            // The grid's selection and the data set's current record must both land on the same
            // neighbour.
            EXPECT_EQ(list.list().field(QStringLiteral("ACIKLAMA")).asString(), QString::fromUtf8(c.selected));
        });
    }

    // The question names the record as the grid shows it: date, description, amount and
    // currency; a second "Sil" names the record now selected.
    fill();
    runList(kind(), [&](RecordList &list) {
        DataGrid &grid = *list.cxGrid1;
        grid.sortBy(grid.columnIndex(QStringLiteral("ACIKLAMA")));
        // Sorted by description, record 2 (Armut) stands between Aidat and Badem. Yes goes to the
        // first Sil and No to the second, so Armut is deleted, Badem is selected, and Badem is
        // then kept.
        select(list, 2);
        dialogs.clear();
        dialogs.answer(Dialogs::Yes);
        dialogs.answer(Dialogs::No);
        list.cxButton4->click();
        list.cxButton4->click();
        ASSERT_EQ(dialogs.shown().size(), 2);
        // The amount line carries the amount column's caption, Harcama or Tahsilat, then the
        // amount and its currency.
        const QString amountCaption = kind().card.kind == LedgerKind::Expense ? QStringLiteral("Harcama")
                                                                              : QStringLiteral("Tahsilat");
        EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Seçili kaydı silmek istiyor musunuz?\n\n"
                                                             "Tarih: %1\nAçıklama: Armut\n%2: 2.000,50 TL")
                                                  .arg(today, amountCaption));
        EXPECT_TRUE(dialogs.shown().at(1).text.contains(QStringLiteral("Açıklama: Badem\n")));
        EXPECT_EQ(dialogs.shown().at(1).caption, QStringLiteral("Dikkat"));
    });
    EXPECT_EQ(outsideCount(kind().card.table, QStringLiteral("ID = 4")), 1) << "No to the second keeps Badem";
}

// The second question's buttons say what they do: "Tüm Taksitler" takes the whole group,
// also outside the listed dates, "Yalnız Bu Kayıt" the selected record, "Vazgeç" and
// Escape nothing.
TEST_P(RecordListTest, SilOfAnInstalmentAsksAboutItsGroup)
{
    const QDate today = QDate::currentDate();
    // Records 1 to 3 of group 7 are dated today and listed. Record 4, also of group 7, is a year
    // back and outside the listed month. Record 5 forms group 8 and must survive every case.
    for (int id = 1; id <= 3; ++id)
        insertRecord(kind(), id, dayText(today), QStringLiteral("Taksit %1").arg(id), QStringLiteral("10"), QStringLiteral("7"));
    insertRecord(kind(), 4, dayText(today.addYears(-1)), QStringLiteral("Geçen yılki taksit"), QStringLiteral("10"),
                 QStringLiteral("7"));
    insertRecord(kind(), 5, dayText(today), QStringLiteral("Başka grup"), QStringLiteral("10"), QStringLiteral("8"));
    const struct {
        const char *answer;     // nullptr: Escape, the box unscripted
        int select;
        int groupLeft;          // records of group 7 left after it
    } cases[] = {{"Vazgeç", 1, 4}, {nullptr, 1, 4}, {"Yalnız Bu Kayıt", 1, 3}, {"Tüm Taksitler", 2, 0}};
    runList(kind(), [&](RecordList &list) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.answer ? c.answer : "Escape");
            dialogs.clear();
            select(list, c.select);
            dialogs.answer(Dialogs::Yes);
            if (c.answer)
                dialogs.answer(QString::fromUtf8(c.answer));
            list.cxButton4->click();
            // Two boxes each time: the plain Sil question first, then the group question checked
            // below.
            ASSERT_EQ(dialogs.shown().size(), 2);
            const Dialogs::Message &question = dialogs.last();
            EXPECT_EQ(question.text, QStringLiteral("Tüm taksitler silinecek !"));
            EXPECT_EQ(question.caption, QStringLiteral("Dikkat"));
            EXPECT_EQ(question.icon, Dialogs::Icon::Warning);
            EXPECT_EQ(question.buttons, Dialogs::Yes | Dialogs::No | Dialogs::Cancel);
            EXPECT_EQ(Dialogs::buttonText(question, Dialogs::Yes), QStringLiteral("Tüm Taksitler"));
            EXPECT_EQ(Dialogs::buttonText(question, Dialogs::No), QStringLiteral("Yalnız Bu Kayıt"));
            EXPECT_EQ(Dialogs::buttonText(question, Dialogs::Cancel), QStringLiteral("Vazgeç"));
            // Every queued answer must have been taken by a button on the box, which catches an
            // answer whose text no longer matches any button caption.
            EXPECT_TRUE(dialogs.unmatchedAnswers().isEmpty());
            EXPECT_EQ(outsideCount(kind().card.table, QStringLiteral("TAKSIT_ID = 7")), c.groupLeft);
        }
        // After all cases only Başka grup is listed; the final count of 1 shows the unlisted
        // record 4 was removed as well.
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")), QStringList{QStringLiteral("Başka grup")});
    });
    EXPECT_EQ(outsideCount(kind().card.table), 1);
}

// "Yeni" starts a record dated today in the card; the card's save shows it in the list.
TEST_P(RecordListTest, YeniOpensTheCardAndTheListShowsWhatItSaved)
{
    // The first lambda only clicks Yeni; the card opens and the script step runs inside it,
    // filling description and amount and saving.
    runList(
        kind(), [](RecordList &list) { list.cxButton7->click(); },
        [this](ModalScript &script) {
            script.then([this](QDialog &window) {
                auto &card = static_cast<RecordCard &>(window);
                // Before anything is typed, the new record is expected to be dated today and to be
                // in TL.
                EXPECT_EQ(card.card().field(QStringLiteral("TARIH")).asDate(), QDate::currentDate());
                EXPECT_EQ(card.card().field(QStringLiteral("PARA_BIRIMI")).asString(), QStringLiteral("TL"));
                // Typing needs the card to be the active window.
                QApplication::setActiveWindow(&window);
                type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("Yeni kayıt"));
                type(card, kind().amountColumn, QStringLiteral("75"));
                card.bt_kaydet->click();
            });
        });
    // The count is taken after runList returns, straight from the table.
    EXPECT_EQ(outsideCount(kind().card.table, QStringLiteral("ACIKLAMA = 'Yeni kayıt'")), 1);
}

TEST_P(RecordListTest, YeniShownInTheOpenListAfterTheCardSaves)
{
    // The expectation after the click runs only once the card's step has saved and closed, so it
    // checks that the open list shows the saved record without another Listele.
    runList(
        kind(),
        [](RecordList &list) {
            list.cxButton7->click();
            EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")), QStringList{QStringLiteral("Görünür")});
        },
        [this](ModalScript &script) {
            script.then([this](QDialog &window) {
                QApplication::setActiveWindow(&window);
                type(static_cast<RecordCard &>(window), QStringLiteral("ACIKLAMA"), QStringLiteral("Görünür"));
                type(static_cast<RecordCard &>(window), kind().amountColumn, QStringLiteral("75"));
                static_cast<RecordCard &>(window).bt_kaydet->click();
            });
        });
}

// "Kopyala" makes a record of its own, outside the group of the record copied; "Düzenle"
// and a double-click open the selected record.
TEST_P(RecordListTest, KopyalaAndDuzenleOpenTheCardOnTheSelectedRecord)
{
    const QString today = dayText(QDate::currentDate());
    // Record 1 belongs to group 7, record 2 to none.
    insertRecord(kind(), 1, today, QStringLiteral("Birinci"), QStringLiteral("5"), QStringLiteral("7"));
    insertRecord(kind(), 2, today, QStringLiteral("İkinci"), QStringLiteral("6"));
    // Restarting the sequence at 10 keeps the IDs it hands out clear of the seeded 1 and 2.
    outsideExecute(QStringLiteral("alter sequence GEN_%1_ID restart with 10").arg(kind().card.table));
    QStringList opened;
    // Each opened card records its description and is saved as it opened, so the three steps match
    // the three clicks in order.
    const auto readAndSave = [&](QDialog &window) {
        auto &card = static_cast<RecordCard &>(window);
        opened << card.card().field(QStringLiteral("ACIKLAMA")).asString();
        card.bt_kaydet->click();
    };
    runList(
        kind(),
        [](RecordList &list) {
            select(list, 1);
            list.cxButton36->click();
            select(list, 2);
            list.cxButton2->click();
            select(list, 1);
            // The double click targets column 1 of the selected row in the middle band's view, at
            // the centre of the cell as the view draws it.
            QTableView *view = list.cxGrid1->bandView(GridBand::Middle);
            const QModelIndex cell = list.cxGrid1->model().index(list.cxGrid1->model().rowOf(list.list().currentRow()), 1);
            // The press and release a double click starts with, then the double click.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        },
        [&](ModalScript &script) { script.then(readAndSave).then(readAndSave).then(readAndSave); });
    // Kopyala and the double click both opened Birinci, and Düzenle opened İkinci.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Birinci"), QStringLiteral("İkinci"), QStringLiteral("Birinci")}));
    // The saved copy makes a second Birinci row with no group, while the original stays in group
    // 7; saving the edit of record 1 adds no row.
    EXPECT_EQ(outsideCount(kind().card.table, QStringLiteral("TAKSIT_ID = 7 and ACIKLAMA = 'Birinci'")), 1);
    EXPECT_EQ(outsideCount(kind().card.table, QStringLiteral("TAKSIT_ID is null and ACIKLAMA = 'Birinci'")), 1);
}

// "Excel'e Aktar >>" saves what the grid shows: its captions, its rows, its footer.
TEST_P(RecordListTest, ExcelExportSavesTheGridAsShown)
{
    monthAroundToday();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("liste.xls"));
    // The save dialog is answered with a path that has no extension, and the export is expected to
    // write liste.xls.
    dialogs.saveAs(folder.filePath(QStringLiteral("liste")));
    runList(kind(), [](RecordList &list) { list.cxButton26->click(); });
    ASSERT_EQ(dialogs.saveRequests().size(), 1);
    // value(0) is the first filter offered, which must be the Excel one.
    EXPECT_EQ(dialogs.saveRequests().first().filters.value(0), QStringLiteral("Microsoft Excel Belgesi (*.xls)"));
    const ReadBook book = readXls(file);
    ASSERT_EQ(book.sheets.size(), 1);
    const ReadSheet &sheet = book.sheets.first();
    const QStringList captions = sheet.texts(0);
    EXPECT_EQ(captions.first(), QStringLiteral("Tarih"));
    EXPECT_EQ(captions.size(), 10);
    // Row 0 holds the 10 captions, rows 1 and 2 the month's two records, and row 3 the footer. In
    // the footer the amount column (2 for expenses, 3 for collections) holds 1234.75 as a number,
    // and row 1's first cell is a date, not text.
    EXPECT_EQ(sheet.rows, 4) << "captions, two records, footer";
    const int amount = kind().card.kind == LedgerKind::Expense ? 2 : 3;
    EXPECT_EQ(sheet.at(3, amount).kind, QStringLiteral("number"));
    EXPECT_DOUBLE_EQ(sheet.at(3, amount).number(), 1234.75);
    EXPECT_EQ(sheet.at(1, 0).kind, QStringLiteral("date"));
}

// Amounts of different currencies make no sum: the footer and the exported file sum each
// currency of the rows shown apart; rows of one currency keep the one plain total.
TEST_P(RecordListTest, FooterSumsEachCurrencyApart)
{
    const QString today = dayText(QDate::currentDate());
    insertRecord(kind(), 1, today, QStringLiteral("Kira"), QStringLiteral("1234.50"));
    insertRecord(kind(), 2, today, QStringLiteral("Otel"), QStringLiteral("50"));
    insertRecord(kind(), 3, today, QStringLiteral("Fuar"), QStringLiteral("20"));
    insertRecord(kind(), 4, today, QStringLiteral("Çay"), QStringLiteral("0.50"));
    // IDs 2 and 3 move to USD and EURO, so the TL rows are Kira 1234.50 and Çay 0.50, summing to
    // 1235.00.
    outsideExecute(QStringLiteral("update %1 set PARA_BIRIMI = 'USD' where ID = 2").arg(kind().card.table));
    outsideExecute(QStringLiteral("update %1 set PARA_BIRIMI = 'EURO' where ID = 3").arg(kind().card.table));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("liste.xls"));
    dialogs.saveAs(file);
    runList(kind(), [this](RecordList &list) {
        DataGrid &grid = *list.cxGrid1;
        const int amount = grid.columnIndex(kind().amountColumn);
        // With more than one currency, each sum line carries its currency, in the order TL, EURO,
        // USD expected here.
        EXPECT_EQ(grid.footerText(amount), QStringLiteral("1.235,00 TL\n20,00 EURO\n50,00 USD"));
        EXPECT_EQ(grid.footerText(0), QStringLiteral(" 4"));
        // The export runs before any filter, so the file holds all four rows and three footer
        // rows.
        list.cxButton26->click();
        grid.setColumnFilter(grid.columnIndex(QStringLiteral("ACIKLAMA")), QStringLiteral("a"));   // Kira, Fuar, Çay
        // Filtering by "a" leaves TL and EURO; with Kira alone only one currency remains, and the
        // footer drops back to the plain 1.234,50.
        EXPECT_EQ(grid.footerText(amount), QStringLiteral("1.235,00 TL\n20,00 EURO"));
        grid.setColumnFilter(grid.columnIndex(QStringLiteral("ACIKLAMA")), QStringLiteral("ir"));  // Kira
        EXPECT_EQ(grid.footerText(amount), QStringLiteral("1.234,50"));
    });
    const ReadSheet sheet = readXls(file).sheets.value(0);
    // Row 0 holds the captions and rows 1 to 4 the records; rows 5, 6 and 7 hold one footer each,
    // and row 5 also carries the count 4 in column 0.
    ASSERT_EQ(sheet.rows, 1 + 4 + 3) << "captions, four records, a footer row for each currency";
    const int amount = kind().card.kind == LedgerKind::Expense ? 2 : 3;
    EXPECT_EQ(sheet.at(5, 0).number(), 4);
    EXPECT_DOUBLE_EQ(sheet.at(5, amount).number(), 1235);
    // Each footer cell is a number whose format shows its currency.
    EXPECT_EQ(sheet.at(5, amount).format, QStringLiteral(R"(#,##0.00" TL")"));
    EXPECT_DOUBLE_EQ(sheet.at(6, amount).number(), 20);
    EXPECT_EQ(sheet.at(6, amount).format, QStringLiteral(R"(#,##0.00" EURO")"));
    EXPECT_DOUBLE_EQ(sheet.at(7, amount).number(), 50);
    EXPECT_EQ(sheet.at(7, amount).format, QStringLiteral(R"(#,##0.00" USD")"));
}

// The PDF of the list: every record as the grid shows it, the footer's sum of each
// currency, the dates listed in words under the company; "Yazdır" shows the same pages in
// the print preview.
TEST_P(RecordListTest, ThePdfAndThePreviewHoldTheGridAsShown)
{
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QString today = dayText(QDate::currentDate());
    insertRecord(kind(), 1, today, QStringLiteral("Kira"), QStringLiteral("1234.50"));
    insertRecord(kind(), 2, today, QStringLiteral("Otel"), QStringLiteral("50"));
    insertRecord(kind(), 3, today, QStringLiteral("Ofis"), QStringLiteral("20"));
    outsideExecute(QStringLiteral("update %1 set PARA_BIRIMI = 'USD' where ID = 2").arg(kind().card.table));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("liste.pdf"));
    dialogs.saveAs(file, QStringLiteral("PDF Belgesi (*.pdf)"));
    PrintHeading::setSignedIn(QStringLiteral("Deneme Şirketi"), QStringLiteral("ayşe"));
    // The month from its first to its last day in words; the list's filterInWords is expected to
    // give the same text.
    const QString period = FilterWords::period(first, first.addDays(first.daysInMonth() - 1));
    int previewPages = 0;
    int pdfPages = 0;
    runList(
        kind(),
        [&](RecordList &list) {
            EXPECT_EQ(list.printButton->text(), QStringLiteral("Yazdır"));
            EXPECT_EQ(list.filterInWords(), period);
            // Answered with a PDF path and the PDF filter, the same export button is expected to
            // write a PDF.
            list.cxButton26->click();
            const QStringList pages = PdfReadBack::pages(file);
            ASSERT_FALSE(pages.isEmpty());
            pdfPages = static_cast<int>(pages.size());
            GridOnPages::expectHeadedPages(pages, {QStringLiteral("Deneme Şirketi"), list.windowTitle(), period});
            GridOnPages::expectGridOnPages(*list.cxGrid1, pages);
            // TL sums 1234.50 + 20 = 1254.50, and Otel's 50 stays apart in USD.
            EXPECT_TRUE(pages.join(u'\n').contains(QStringLiteral("1.254,50 TL")));
            EXPECT_TRUE(pages.join(u'\n').contains(QStringLiteral("50,00 USD")));
            // The preview opens as a dialog; the script step counts its pages and closes it.
            list.printButton->click();
        },
        [&](ModalScript &script) {
            script.then([&](QDialog &dialog) {
                auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
                ASSERT_NE(preview, nullptr);
                previewPages = TablePrint::previewPageCount(*preview);
                dialog.close();
            });
        });
    // The signed-in company and user are cleared, so later tests print no heading from this one.
    PrintHeading::setSignedIn({}, {});
    EXPECT_EQ(previewPages, pdfPages);
}

// The plan of "Taksit Ekle" shows as soon as its window closes, and deleting one of its
// records with the whole group chosen removes the whole plan.
TEST_P(RecordListTest, TaksitEklePlanIsListedAndDeletedWhole)
{
    runList(
        kind(),
        [this](RecordList &list) {
            // The instalment window opens as a dialog, and once it closes the list is expected to
            // show its 3 records at once, with their footer sum of 100,00.
            list.cxButton3->click();
            EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")).size(), 3);
            EXPECT_EQ(list.cxGrid1->footerText(list.cxGrid1->columnIndex(kind().amountColumn)), QStringLiteral("100,00"));
            dialogs.answer(Dialogs::Yes);
            dialogs.answer(QStringLiteral("Tüm Taksitler"));
            // Yes and then Tüm Taksitler, queued above, remove all three records, leaving the list
            // and the table empty.
            list.cxButton4->click();
            EXPECT_TRUE(shownColumn(list, QStringLiteral("ACIKLAMA")).isEmpty());
        },
        [this](ModalScript &script) {
            script.then([this](QDialog &window) {
                auto &entry = static_cast<TFrm_Taksit_Giris &>(window);
                // instalmentMode is expected to be 1 while the expense list's window is open and 2
                // for collections, and 0 once the window has closed.
                EXPECT_EQ(instalmentMode, kind().card.kind == LedgerKind::Expense ? 1 : 2);
                entry.Tbl_Taksit->edit();
                entry.Tbl_Taksit->field(QStringLiteral("TUTAR")).setValue(QVariant::fromValue(Money::fromRaw(1000000)));
                entry.Tbl_Taksit->field(QStringLiteral("TAKSIT_ADET")).setValue(3);
                entry.Tbl_Taksit->field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Taksitli"));
                // The values are posted to Tbl_Taksit before the window's button is clicked, so
                // the button finds them stored.
                entry.Tbl_Taksit->post();
                entry.cxButton1->click();
            });
        });
    EXPECT_EQ(instalmentMode, 0);
    EXPECT_EQ(outsideCount(kind().card.table), 0);
}

TEST_P(RecordListTest, EscapeAndKapatCloseAndLeaveNothingOpen)
{
    // Both ways of closing are run: Escape in the first date editor, then Kapat.
    for (const bool escape : {true, false}) {
        // The script is built before kind().open(), so its step runs on the list window itself
        // once it shows.
        ModalScript script;
        script.then([escape](QDialog &window) {
            auto &list = static_cast<RecordList &>(window);
            QApplication::setActiveWindow(&window);
            if (escape)
                QTest::keyClick(list.firstDateEditor, Qt::Key_Escape);
            else
                list.cxButton5->click();
            EXPECT_FALSE(window.isVisible());
            // The query record and the list's data set must both be closed along with the window.
            EXPECT_FALSE(list.Tbl_Sorgu.isActive());
            EXPECT_FALSE(list.list().isActive());
        });
        kind().open();
        // No pending step proves the step ran, and both global list pointers must be null after
        // either way out.
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(Frm_Harcama_Liste, nullptr);
        EXPECT_EQ(Frm_Tahsilat_Liste, nullptr);
    }
}

// A click on a text column's caption sorts it by the Turkish alphabet: dotless ı before i,
// I before İ, ç after c; a second click turns the order round.
TEST_P(RecordListTest, TextColumnsSortInTurkishOrder)
{
    const QStringList sorted = {QStringLiteral("Cam"), QStringLiteral("Çay"), QStringLiteral("Icra"),
                                QStringLiteral("İletişim"), QStringLiteral("Kırtasiye"), QStringLiteral("Kira")};
    const QString today = dayText(QDate::currentDate());
    // stored feeds the same six descriptions in a shuffled order, so a list kept in insertion
    // order cannot pass.
    const QStringList stored = {sorted[5], sorted[3], sorted[1], sorted[4], sorted[0], sorted[2]};
    for (int i = 0; i < stored.size(); ++i)
        insertRecord(kind(), i + 1, today, stored[i], QStringLiteral("1"));
    runList(kind(), [&](RecordList &list) {
        // The first click on the caption sorts ascending, and the second sorts descending, which
        // is compared with sorted reversed.
        clickCaption(list, QStringLiteral("ACIKLAMA"));
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")), sorted);
        clickCaption(list, QStringLiteral("ACIKLAMA"));
        QStringList descending = sorted;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")), descending);
    });
}

// "Düzenli Yap": the selected record's fields in a new recurring entry, every month on the
// record's day from its date on; saved from "Düzenli İşlemler".
TEST_P(RecordListTest, DuzenliYapPreparesARecurringEntryFromTheSelectedRecord)
{
    const QDate today = QDate::currentDate();
    const QDate day(today.year(), today.month(), 1);
    // The record is dated the fifth of this month, so the recurring entry's day is 5 and its first
    // date is that same day.
    insertRecord(kind(), 1, dayText(day.addDays(4)), QStringLiteral("Aylık aidat"), QStringLiteral("350.25"));
    runList(
        kind(),
        [](RecordList &list) {
            select(list, 1);
            list.recurringButton->click();
        },
        [&](ModalScript &script) {
            script.then([&](QDialog &window) {
                auto &w = static_cast<TFrm_DuzenliIslemler &>(window);
                EXPECT_EQ(w.Tbl_Duzenli.field("ACIKLAMA").asString(), QStringLiteral("Aylık aidat"));
                EXPECT_EQ(w.Tbl_Duzenli.field("GUN").asInteger(), 5);
                EXPECT_EQ(w.Tbl_Duzenli.field("ILK_TARIH").asDate(), day.addDays(4));
                // KAYIT_TURU holds 1 for expenses and 2 for collections in the window, while the
                // stored row is expected to read H or T.
                EXPECT_EQ(w.Tbl_Duzenli.field("KAYIT_TURU").asInteger(), kind().card.kind == LedgerKind::Expense ? 1 : 2);
                w.saveButton->click();
                window.close();
            });
        });
    // Description, kind, amount 350.25 and day 5 are joined into one string, so one comparison
    // covers the saved fields.
    EXPECT_EQ(outside("select ACIKLAMA || ':' || KAYIT_TURU || ':' || TUTAR || ':' || GUN from DUZENLI_ISLEM").toString(),
              QStringLiteral("Aylık aidat:%1:350.25:5").arg(kind().card.kind == LedgerKind::Expense ? QStringLiteral("H") : QStringLiteral("T")));
}

// Every TEST_P above runs once for each list, each test named after its ListKind's name.
INSTANTIATE_TEST_SUITE_P(Lists, RecordListTest, ::testing::Values(ExpenseList, CollectionList),
                         [](const auto &info) { return std::string(info.param.name); });

// A fixture without a parameter, for checks that differ between the two lists.
class ListFilterTest : public ListFixture
{
};

// The expense list's hidden unit filter narrows the list when something fills it; the
// collection list's kind filter names no column and is never applied.
TEST_F(ListFilterTest, HiddenFiltersOfTheTwoLists)
{
    const QString today = dayText(QDate::currentDate());
    // Unit 1, Merkez, is created and given to record 1 only; record 2 has no unit.
    outsideExecute(QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (1, 'Merkez')"));
    insertRecord(ExpenseList, 1, today, QStringLiteral("Merkezin"), QStringLiteral("1"));
    outsideExecute(QStringLiteral("update TBL_HARCAMA set HARCAMA_BIRIMI = 1 where ID = 1"));
    insertRecord(ExpenseList, 2, today, QStringLiteral("Birimsiz"), QStringLiteral("1"));
    insertRecord(CollectionList, 1, today, QStringLiteral("Tahsilat"), QStringLiteral("1"));
    runList(ExpenseList, [](RecordList &list) {
        // The filter's editor is not shown, so the test sets the field on Tbl_Sorgu and lists with
        // cxButton1.
        EXPECT_FALSE(list.hiddenEditor->isVisible());
        list.Tbl_Sorgu.edit();
        list.Tbl_Sorgu.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(1);
        list.cxButton1->click();
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")), QStringList{QStringLiteral("Merkezin")});
    });
    runList(CollectionList, [](RecordList &list) {
        EXPECT_FALSE(list.hiddenEditor->isVisible());
        list.Tbl_Sorgu.edit();
        list.Tbl_Sorgu.field(QStringLiteral("TAHSILAT_TIPI")).setValue(1);
        list.cxButton1->click();
        // The select statement lacks TAHSILAT_TIPI, and the one collection stays listed despite
        // the value set.
        EXPECT_FALSE(list.list().selectSql().join(u' ').contains(QStringLiteral("TAHSILAT_TIPI")));
        EXPECT_EQ(shownColumn(list, QStringLiteral("ACIKLAMA")), QStringList{QStringLiteral("Tahsilat")});
    });
}

} // namespace

namespace {

// A long list is still arriving when the user acts: the actions work on what is there
// and the footer comes out right in the end.
TEST_F(ListFilterTest, SilAndDuzenleWorkWhileTheRowsAreStillArriving)
{
    // The recursive select counts 0 to 199, and the cross join of two such counts gives 200 × 200
    // = 40000 rows with IDs 1 to 40000, each 1 TL dated today.
    outsideExecute(QStringLiteral(
        "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA) "
        "with recursive n(i) as (select 0 from rdb$database union all select i + 1 from n where i < 199) "
        "select a.i * 200 + b.i + 1, current_date, 'Gider ' || (a.i * 200 + b.i + 1), 'TL', 1 from n a cross join n b"));
    outsideExecute(QStringLiteral("alter sequence GEN_TBL_HARCAMA_ID restart with 40000"));
    runList(
        ExpenseList,
        [this](RecordList &list) {
            DataSet &rows = list.list();
            // The list must still be fetching rows when the test acts; otherwise this case is not
            // exercised.
            ASSERT_FALSE(rows.fetchedAll());
            rows.first();
            const int deleted = rows.field(QStringLiteral("ID")).asInteger();
            dialogs.answer(Dialogs::Yes);
            list.cxButton4->click();
            ASSERT_FALSE(rows.fetchedAll()) << "the refresh reads in the background again";
            // Düzenle opens the card on the current row while reading goes on; its step checks
            // that the card holds a record with a description.
            list.cxButton2->click();
            GridModel &model = list.cxGrid1->model();
            // The event loop is spun until the model stops reading, so the footer sums the full
            // set.
            while (model.isReading())
                QCoreApplication::processEvents();
            // 40000 rows less the one deleted gives 39.999 records and, at 1 each, 39.999,00.
            EXPECT_EQ(list.cxGrid1->footerText(0), QStringLiteral(" 39.999"));
            EXPECT_EQ(list.cxGrid1->footerText(2), QStringLiteral("39.999,00"));
            EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA"), QStringLiteral("ID = %1").arg(deleted)), 0);
        },
        [](ModalScript &script) {
            script.then([](QDialog &card) {
                EXPECT_FALSE(static_cast<RecordCard &>(card).card().field(QStringLiteral("ACIKLAMA")).asString().isEmpty());
                static_cast<RecordCard &>(card).cxButton8->click();
            });
        });
}

} // namespace
