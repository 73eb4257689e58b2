// The company definitions window as the user drives it: its look, adding a company with
// its ledger, changing, cancelling, and closing with work left open.

#include "CompanyWindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

#include "PageControl.h"

namespace {

// The ledger name every add in these tests expects; the window's moment is held fixed, so each add
// makes this name, and a second add in the same moment gets "_2" appended (see
// TwoCompaniesInOneSecondGetTwoLedgers).
const QString Ledger = QStringLiteral("2023_09_05_07");

using CompanyDefinitions = CompanyWindowFixture;

TEST_F(CompanyDefinitions, ShowsTheListWithTheEditPageLocked)
{
    // A second company beside the fixture's DEMO gives the list two rows, so a row other than the
    // first can be checked for its title.
    addCompany(QStringLiteral("İKİNCİ"), QStringLiteral("2022_10_00_00"));
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Firma Bilgisi"));
        EXPECT_EQ(w.size(), QSize(404, 258));
        // ASSERT rather than EXPECT, so tabText(1) is never read when the control has fewer than
        // two tabs.
        ASSERT_EQ(w.cxPageControl1->count(), 2);
        EXPECT_EQ(w.cxPageControl1->tabText(0), QStringLiteral("Firma Listesi"));
        EXPECT_EQ(w.cxPageControl1->tabText(1), QStringLiteral("Firma Tanımları"));
        // 100 pixels, or as wide as a caption needs where the font is broader than Tahoma.
        QTabBar *tabs = w.cxPageControl1->tabBar();
        // Both tabs have the same width, at least 100 pixels, and are wider than their captions,
        // so neither caption is cut off.
        EXPECT_EQ(tabs->tabRect(0).width(), tabs->tabRect(1).width());
        EXPECT_GE(tabs->tabRect(0).width(), 100);
        for (int tab = 0; tab < 2; ++tab)
            EXPECT_GT(tabs->tabRect(tab).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)));
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet1);

        // Column 0 is a 23-pixel picture column that takes no focus, so the cursor moves only over
        // the three text columns.
        const QList<GridColumn> &columns = w.cxGrid1->columns();
        ASSERT_EQ(columns.size(), 4);
        EXPECT_FALSE(columns.at(0).picture.isNull());
        EXPECT_EQ(columns.at(0).width, 23);
        EXPECT_FALSE(columns.at(0).focusable);
        EXPECT_EQ(columns.at(1).caption, QStringLiteral("Firma Kodu"));
        EXPECT_EQ(columns.at(2).caption, QStringLiteral("Firma Ünvanı"));
        EXPECT_EQ(columns.at(3).caption, QStringLiteral("Veri Tabanı Adı"));
        EXPECT_TRUE(w.cxGrid1->isReadOnly());
        // shown(w) gives the grid rows in order as "code:ledger" joined by commas; DEMO's ledger
        // is whatever the fixture's database is named.
        EXPECT_EQ(shown(w), QStringLiteral("DEMO:%1,İKİNCİ:2022_10_00_00").arg(db.ledgerName()));
        EXPECT_EQ(w.cxGrid1->displayText(1, 2), QStringLiteral("İKİNCİ A.Ş."));
        // The focus may sit in a child view of the grid, not the grid itself, so ancestry is
        // tested rather than equality.
        EXPECT_TRUE(w.cxGrid1->isAncestorOf(QApplication::focusWidget())) << "the list has the focus";

        // Later tests rely on this order of buttons: 1 add, 2 change, 3 delete, 4 close, 5 Tamam,
        // 6 İptal.
        const QStringList buttons = {w.cxButton1->text(), w.cxButton2->text(), w.cxButton3->text(), w.cxButton4->text(),
                                     w.cxButton5->text(), w.cxButton6->text()};
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Firma Ekle"), QStringLiteral("Firma Değiştir"),
                                        QStringLiteral("Firma Sil"), QStringLiteral("Kapat"), QStringLiteral("Tamam"),
                                        QStringLiteral("İptal")}));

        // The edit page: reachable, showing the current company, taking no input.
        w.cxPageControl1->setCurrentIndex(1);
        // Reaching the edit page through the tab instead of Add or Change leaves it disabled along
        // with Tamam and İptal.
        VerticalGrid &grid = *w.cxVerticalGrid1;
        EXPECT_FALSE(grid.isEnabled());
        EXPECT_FALSE(w.cxButton5->isEnabled());
        EXPECT_FALSE(w.cxButton6->isEnabled());
        EXPECT_EQ(w.Label1->text(), QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."));
        EXPECT_TRUE(w.Label1->font().bold());
        EXPECT_EQ(grid.captionWidth(), 96);
        // Row 0 is the category header, which is why the loop below starts at row 1.
        ASSERT_TRUE(grid.isCategory(0));
        EXPECT_EQ(grid.caption(0), QStringLiteral("FİRMA BİLGİLERİ "));
        QStringList visible;
        for (int row = 1; row < grid.rowCount(); ++row) {
            // Every field row is emphasized, hidden or not; only the visible captions are
            // collected.
            EXPECT_TRUE(grid.rowOptions(row).testFlag(VerticalGrid::Emphasized)) << row;
            if (grid.isRowVisible(row))
                visible << grid.caption(row);
        }
        EXPECT_EQ(visible, (QStringList{QStringLiteral("Firma Kodu"), QStringLiteral("Firma Ünvanı"),
                                        QStringLiteral("Veri Tabanı Adı")}));
        // 22 rows are the category header plus 21 field rows, of which only three are visible.
        EXPECT_EQ(grid.rowCount(), 22) << "the rest of the company record is there, hidden";
        // The ledger row takes no input and no focus; an add fills it in itself (the expected name
        // appears in the list after Tamam).
        const int ledgerRow = grid.rowOf(QStringLiteral("DATA_YOL"));
        EXPECT_TRUE(grid.rowOptions(ledgerRow).testFlag(VerticalGrid::ReadOnly));
        EXPECT_TRUE(grid.rowOptions(ledgerRow).testFlag(VerticalGrid::NotFocusable));
        EXPECT_EQ(static_cast<QLineEdit *>(editorOf(w, QStringLiteral("FIRMA_KODU")))->text(), QStringLiteral("DEMO"));
        // Closing in browse state must raise no question, as checked after the window is gone.
        w.cxButton4->click();
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(CompanyDefinitions, AddMakesTheLedgerNamedAfterTheMomentAndCommits)
{
    // A snapshot of the database folder, compared afterwards to prove that exactly one file was
    // added.
    const QStringList before = databaseFiles();
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton1->click();
        EXPECT_EQ(w.editMode(), TFrm_Firma_Tanimlari::EditMode::Add);
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet2);
        EXPECT_TRUE(w.cxVerticalGrid1->isEnabled());
        EXPECT_TRUE(w.cxButton5->isEnabled());
        EXPECT_TRUE(w.cxButton6->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), editorOf(w, QStringLiteral("FIRMA_KODU")));
        DataSet &set = w.companies();
        // The new row is already posted (Browse state, an ID, two records), yet only DEMO is
        // committed: the post waits in the catalogue's transaction until Tamam.
        EXPECT_EQ(set.state(), RecordSet::State::Browse) << "the new row is posted at once";
        EXPECT_FALSE(set.field(QStringLiteral("ID")).isNull());
        EXPECT_EQ(set.recordCount(), 2);
        EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName()) << "not committed yet";

        // type() sends the text to the focused widget, here the code editor that Add focused.
        type(QStringLiteral("YENİ"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), editorOf(w, QStringLiteral("UNVANI"))) << "Enter moves to the next row";
        type(QStringLiteral("Yeni Ticaret Ltd. Şti."));
        // Tamam checks the code, makes the ledger, commits and returns to the list with the edit
        // page locked again.
        w.cxButton5->click();

        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_FALSE(w.isEditing());
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet1);
        EXPECT_FALSE(w.cxVerticalGrid1->isEnabled());
        EXPECT_FALSE(w.cxButton5->isEnabled());
        EXPECT_FALSE(w.cxButton6->isEnabled());
        EXPECT_EQ(shown(w), QStringLiteral("DEMO:%1,YENİ:%2").arg(db.ledgerName(), Ledger));
        // After the commit the list is read again and the cursor is back on row 0, not on the new
        // company.
        EXPECT_EQ(set.currentRow(), 0) << "the list is read again from its first row";
        w.cxButton4->click();
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:%1,YENİ:%2").arg(db.ledgerName(), Ledger));
    EXPECT_EQ(scalar(db.catalogueFile(), QStringLiteral("select UNVANI from FIRMA_TANIM where FIRMA_KODU = 'YENİ'")).toString(),
              QStringLiteral("Yeni Ticaret Ltd. Şti."));
    // Exactly one new file is expected: the generated ledger name plus ".FDB"; both lists are
    // sorted so that order does not matter.
    QStringList expectedFiles = QStringList(before) << Ledger + QStringLiteral(".FDB");
    expectedFiles.sort();
    EXPECT_EQ(databaseFiles(), expectedFiles);
    // Equal size to the template is taken as proof that the ledger was copied from it; the next
    // check finds it holds no expenses.
    EXPECT_EQ(QFileInfo(ledgerPath(Ledger)).size(), QFileInfo(DatabaseFiles::templateFile(db.folder())).size())
        << "a copy of the template";
    EXPECT_EQ(expenseCount(ledgerPath(Ledger)), 0);
}

TEST_F(CompanyDefinitions, EmptyCodeIsRefusedUntilTypedAndNothingIsMadeMeanwhile)
{
    const QStringList before = databaseFiles();
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton1->click();
        // Enter leaves the code empty and moves to the title, so Tamam must check the stored
        // field, not the focused editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // on to the title, the code left empty
        w.cxButton5->click();
        // The refusal is one OK box captioned with the program's title and carrying no icon.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Firma Kodu boş bırakılamaz"));
        EXPECT_EQ(dialogs.last().caption, Dialogs::programTitle());
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::None);
        EXPECT_EQ(dialogs.last().buttons, Dialogs::Buttons(Dialogs::Ok));
        EXPECT_TRUE(w.isEditing()) << "the edit page stays active";
        EXPECT_TRUE(w.cxButton5->isEnabled());
        // The code is checked before any ledger file is made, so a refused Tamam leaves the folder
        // untouched.
        EXPECT_EQ(databaseFiles(), before) << "no ledger for a company without a code";
        EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
        // After the refusal the focus returns to the code editor, ready for typing.
        EXPECT_EQ(QApplication::focusWidget(), editorOf(w, QStringLiteral("FIRMA_KODU")));

        type(QStringLiteral("KOD"));
        w.cxButton5->click();
        // Still one message: the second Tamam succeeds without asking anything.
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_FALSE(w.isEditing());
        w.cxButton4->click();
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:%1,KOD:%2").arg(db.ledgerName(), Ledger));
    EXPECT_TRUE(ledgerExists(Ledger));
}

TEST_F(CompanyDefinitions, TwoCompaniesInOneSecondGetTwoLedgers)
{
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        addCompanyInWindow(w, QStringLiteral("A"), QStringLiteral("A A.Ş."));
        addCompanyInWindow(w, QStringLiteral("B"), QStringLiteral("B A.Ş."));
    });
    // %2 is used twice: A takes the plain name and B, made in the same moment, takes the name with
    // "_2".
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:%1,A:%2,B:%2_2").arg(db.ledgerName(), Ledger));
    EXPECT_TRUE(ledgerExists(Ledger));
    EXPECT_TRUE(ledgerExists(Ledger + QStringLiteral("_2")));
}

TEST_F(CompanyDefinitions, CancelAfterAddLeavesNoRowAndNoFile)
{
    const QStringList before = databaseFiles();
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton1->click();
        // Add left the focus on the code editor, so the text goes into the new row's code.
        type(QStringLiteral("VAZGEÇ"));
        // İptal must remove the row that Add already posted; the list shows only DEMO again.
        w.cxButton6->click();
        EXPECT_FALSE(w.isEditing());
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet1);
        EXPECT_FALSE(w.cxButton5->isEnabled());
        EXPECT_FALSE(w.cxButton6->isEnabled());
        EXPECT_EQ(shown(w), QStringLiteral("DEMO:") + db.ledgerName());
        w.cxButton4->click();
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
    // Cancelling an add makes no ledger file.
    EXPECT_EQ(databaseFiles(), before);
}

TEST_F(CompanyDefinitions, ChangeKeepsTheLedgerAndMakesNoFile)
{
    const QStringList before = databaseFiles();
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton2->click();
        EXPECT_EQ(w.editMode(), TFrm_Firma_Tanimlari::EditMode::Change);
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet2);
        EXPECT_EQ(QApplication::focusWidget(), editorOf(w, QStringLiteral("FIRMA_KODU")));
        type(QStringLiteral("MERKEZ"));   // the code's text is selected: typing replaces it
        w.cxButton5->click();
        EXPECT_FALSE(w.isEditing());
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Only the code changed; DEMO's ledger name stays and no file is made.
    EXPECT_EQ(companiesCommitted(), QStringLiteral("MERKEZ:") + db.ledgerName());
    EXPECT_EQ(databaseFiles(), before);
}

TEST_F(CompanyDefinitions, CancelUndoesAChange)
{
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton2->click();
        type(QStringLiteral("BAŞKA"));
        // The typed code already sits in the record before Enter or Tamam, so İptal has to undo a
        // value in the data set, not just in the editor.
        EXPECT_EQ(w.companies().field(QStringLiteral("FIRMA_KODU")).asString(), QStringLiteral("BAŞKA"));
        w.cxButton6->click();
        EXPECT_EQ(shown(w), QStringLiteral("DEMO:") + db.ledgerName());
        // Opening the edit page again shows that the editor, too, holds the restored code.
        w.cxPageControl1->setCurrentIndex(1);
        EXPECT_EQ(static_cast<QLineEdit *>(editorOf(w, QStringLiteral("FIRMA_KODU")))->text(), QStringLiteral("DEMO"));
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
}

TEST_F(CompanyDefinitions, NoCompanyToChangeOrDelete)
{
    // With the catalogue empty, Change and Delete have no row to act on.
    catalogueExecute(QStringLiteral("delete from FIRMA_TANIM"));
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        struct Case { QPushButton *button; const char *text; };
        for (const Case &c : {Case{w.cxButton2, "Değiştirilecek firma kaydı bulunamadı !"},
                              Case{w.cxButton3, "Silinecek firma kaydı bulunamadı !"}}) {
            // Cleared before each press, so the size and last() refer only to this button's
            // message.
            dialogs.clear();
            c.button->click();
            ASSERT_EQ(dialogs.shown().size(), 1) << c.text;
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.text));
            EXPECT_EQ(dialogs.last().caption, QStringLiteral("Bilgi"));
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
            EXPECT_EQ(dialogs.last().buttons, Dialogs::Buttons(Dialogs::Ok));
            // The refusal comes before any edit: the window stays in browse state on the list
            // page.
            EXPECT_FALSE(w.isEditing());
            EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet1);
        }
        dialogs.clear();
    });
}

// The list cannot move while a company is being edited: "Tamam" completes the company
// that was started, never the one the list would point at.
TEST_F(CompanyDefinitions, TheListIsLockedWhileTheEditPageIsActive)
{
    addCompany(QStringLiteral("İKİNCİ"), QStringLiteral("2022_10_00_00"));
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton1->click();
        type(QStringLiteral("ÜÇÜNCÜ"));
        // Back on the list page while an add is open: the grid and the add, change and delete
        // buttons are disabled, while Kapat stays enabled.
        w.cxPageControl1->setCurrentIndex(0);
        EXPECT_FALSE(w.cxGrid1->isEnabled());
        for (QPushButton *button : {w.cxButton1, w.cxButton2, w.cxButton3})
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        EXPECT_TRUE(w.cxButton4->isEnabled());
        // Up on the grid's middle band would move to the other row; the disabled grid ignores it,
        // so Tamam below saves ÜÇÜNCÜ as a new row instead of overwriting İKİNCİ.
        QTest::keyClick(w.cxGrid1->bandView(GridBand::Middle), Qt::Key_Up);
        w.cxPageControl1->setCurrentIndex(1);
        w.cxButton5->click();
        // Once Tamam ends the edit, the list and its buttons are usable again.
        EXPECT_TRUE(w.cxGrid1->isEnabled());
        for (QPushButton *button : {w.cxButton1, w.cxButton2, w.cxButton3})
            EXPECT_TRUE(button->isEnabled());
    });
    EXPECT_EQ(companiesCommitted(),
              QStringLiteral("DEMO:%1,İKİNCİ:2022_10_00_00,ÜÇÜNCÜ:%2").arg(db.ledgerName(), Ledger));
}

TEST_F(CompanyDefinitions, CloseInBrowseStateAsksNothing)
{
    runWindow([&](TFrm_Firma_Tanimlari &w) { w.cxButton4->click(); });
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// "Kapat" while a company is open on the edit page, answered Yes or No, in either mode.
TEST_F(CompanyDefinitions, CloseWithWorkOpenAsksAndYesSavesLikeTamam)
{
    struct Case {
        bool adding;
        Dialogs::Button answer;
        QString committed;   // %1: DEMO's ledger, %2: the new ledger
        bool ledgerMade;
    };
    // Only adding answered Yes makes a ledger; a change answered Yes renames DEMO and keeps DEMO's
    // ledger, so that row uses only %1.
    const Case cases[] = {
        {true, Dialogs::Yes, QStringLiteral("DEMO:%1,KAPAT:%2"), true},
        {true, Dialogs::No, QStringLiteral("DEMO:%1"), false},
        {false, Dialogs::Yes, QStringLiteral("KAPAT:%1"), false},
        {false, Dialogs::No, QStringLiteral("DEMO:%1"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "adding " << c.adding << " answer " << c.answer);
        // Resets the catalogue between cases: keeps only the row with DEMO's ledger, restores its
        // code after a change case, and removes any ledger an earlier add case made.
        catalogueExecute(QStringLiteral("delete from FIRMA_TANIM where DATA_YOL is distinct from '%1'").arg(db.ledgerName()));
        catalogueExecute(QStringLiteral("update FIRMA_TANIM set FIRMA_KODU = 'DEMO'"));
        QFile::remove(ledgerPath(Ledger));
        dialogs.clear();
        runWindow([&](TFrm_Firma_Tanimlari &w) {
            (c.adding ? w.cxButton1 : w.cxButton2)->click();
            type(QStringLiteral("KAPAT"));
            // The answer is set before Kapat so that the question it raises gets it.
            dialogs.answer(c.answer);
            w.cxButton4->click();
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"));
            EXPECT_EQ(dialogs.last().caption, QStringLiteral("Onay"));
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
            EXPECT_EQ(dialogs.last().buttons, Dialogs::Yes | Dialogs::No);
        });
        QString expected = c.committed;
        // Plain replacement copes with patterns that lack %2, for which arg with two values would
        // have no place for the second.
        expected.replace(QStringLiteral("%1"), db.ledgerName()).replace(QStringLiteral("%2"), Ledger);
        EXPECT_EQ(companiesCommitted(), expected);
        EXPECT_EQ(ledgerExists(Ledger), c.ledgerMade);
    }
}

// "Kapat" on a company opened for a change asks only when the code or the title differs
// from what is stored, or text was typed and not yet entered; left as it was, the window
// just closes, and nothing is saved or lost.
TEST_F(CompanyDefinitions, CloseAfterAChangeAsksOnlyWhenSomethingChanged)
{
    struct Case
    {
        const char *name;
        std::function<void()> act;
        bool asked;
    };
    // Return in the focused editor enters its text into the row and moves the focus to the next
    // row.
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    // Retyping the stored code counts as no change, while text still unentered in an editor counts
    // as one.
    const Case cases[] = {
        {"nothing touched", [] {}, false},
        {"walked through with Enter", [&] { enter(); enter(); }, false},
        {"the code typed again as it was", [&] { type(QStringLiteral("DEMO")); enter(); }, false},
        {"the code changed and entered", [&] { type(QStringLiteral("YENİ")); enter(); }, true},
        {"the code changed, not yet entered", [&] { type(QStringLiteral("YENİ")); }, true},
        {"the title changed", [&] { enter(); type(QStringLiteral("Yeni Ünvan")); enter(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        runWindow([&](TFrm_Firma_Tanimlari &w) {
            w.cxButton2->click();
            c.act();
            w.cxButton4->click();   // a question gets the harmless answer, No
            // Whatever was asked, the window is gone after Kapat, because No lets it close.
            EXPECT_FALSE(w.isVisible());
        });
        if (c.asked) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"));
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
        }
        // The catalogue holds only DEMO here, so the unfiltered select reads DEMO's title, which
        // is expected unchanged.
        EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
        EXPECT_EQ(scalar(db.catalogueFile(), QStringLiteral("select UNVANI from FIRMA_TANIM")).toString(), QStringLiteral("DEMO"));
    }
}

// Even a company left without anything typed is asked about: it was posted at once, and
// leaving it for a later commit would make a company without a code or a ledger.
TEST_F(CompanyDefinitions, CloseRightAfterAddAsksTooAndYesNeedsTheCode)
{
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton1->click();
        dialogs.answer(Dialogs::Yes);
        // Yes tries to save like Tamam, which refuses the empty code: two messages, and the window
        // stays open.
        w.cxButton4->click();
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"));
        EXPECT_EQ(dialogs.shown().at(1).text, QStringLiteral("Firma Kodu boş bırakılamaz"));
        EXPECT_TRUE(w.isVisible()) << "a company that cannot be saved keeps the window open";
        // No then gives the posted row up and lets the window close.
        dialogs.answer(Dialogs::No);
        w.cxButton4->click();
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
    // The refused save made no ledger file either.
    EXPECT_FALSE(ledgerExists(Ledger));
}

TEST_F(CompanyDefinitions, CloseFromOutsideWhileAddingGivesTheCompanyUp)
{
    const QStringList before = databaseFiles();
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton1->click();
        type(QStringLiteral("YARIM"));
        w.close();   // as the window manager would
    });
    // A close from outside asks nothing and drops the company being added, leaving the folder as
    // before.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
    EXPECT_EQ(databaseFiles(), before);
    // Nothing is left waiting in the catalogue's transaction for a later commit.
    catalogue.IBTransaction.commit();
    // The catalogue's transaction is committed here so that a row still left in it would show up.
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
}

TEST_F(CompanyDefinitions, TheFolderIsReadFromTheSettingsEachTimeTheWindowShows)
{
    // A temporary folder, removed when the test ends, stands for a second database location.
    QTemporaryDir other;
    // The window reads the settings each time it is shown, so the next window, after the folder is
    // written back, sees the fixture's folder again.
    writeDatabaseFolder(databaseSettingsPath(), other.path());
    inWindow([&](TFrm_Firma_Tanimlari &w) { EXPECT_EQ(w.settings().folder, other.path()); });
    writeDatabaseFolder(databaseSettingsPath(), db.folder());
    inWindow([&](TFrm_Firma_Tanimlari &w) { EXPECT_EQ(w.settings().folder, db.folder()); });
}

} // namespace
