// The lookup-list editor's own behaviour, driven through the expense-unit window as the user
// drives it: adding and naming entries in place, saving, cancelling, deleting, closing.
// What the six windows differ in is in LookupEditorsTest.

#include "DataGrid.h"
#include "DataSet.h"
#include "LookupEditorFixture.h"
#include "LookupEditors.h"

#include <QPushButton>
#include <QTableView>

namespace {

// The expense-unit table and its name column; the checks read them from outside the window, so
// they see only committed rows, as in "1:Merkez" after one added entry.
const QString Table = QStringLiteral("TBL_HARCAMA_BIRIMI");
const QString Name = QStringLiteral("HARCAMA_BIRIMI");

class LookupEditorTest : public LookupEditorFixture
{
protected:
    // Every test counts on an empty table, so the IDs in its expected strings begin at 1 from
    // addEntries; a fatal failure here keeps the test body from running.
    void SetUp() override
    {
        LookupEditorFixture::SetUp();
        ASSERT_EQ(outsideCount(Table), 0) << "a fresh ledger has no units";
    }

    void runUnits(const Step &step)
    {
        // The editor is opened through its global and the step runs inside its modal loop; both
        // checks below run only after the window has closed.
        runEditor([] { WindowOpener::openModal(Frm_HarcamaBirimi); }, step);
        EXPECT_EQ(Frm_HarcamaBirimi, nullptr) << "the closed window clears its global";
        EXPECT_TRUE(ledger.Tbl_HarcamaBirimi.isActive()) << "the cards' drop-downs keep reading the list";
    }

    QString committedUnits() { return committed(Table, Name); }

    // "Kayıt Ekle" as the user presses it: the mouse takes the focus to the button.
    static void add(LookupEditor &e)
    {
        // The editor then puts the focus on the new row's name cell, which is why typeIntoFocus
        // right after reaches that cell.
        QTest::mouseClick(e.cxButton3, Qt::LeftButton);
    }

    // "Kayıt Ekle", then the name typed into the new row's cell, posted with Enter.
    static void addNamed(LookupEditor &e, const QString &name)
    {
        // Enter both posts the typed name and closes the cell's editor, so the next add starts
        // from the grid.
        add(e);
        typeIntoFocus(name);
        pressInFocus(Qt::Key_Return);
    }
};

// Three entries take IDs 1 to 3 and the generator restarts at 3, so the first added row gets 4 and
// the second 5; the rows are shown newest first.
TEST_F(LookupEditorTest, NewEntryStandsOnTopUnfilteredWithTheFocusOnItsName)
{
    addEntries(Table, Name, {QStringLiteral("Merkez"), QStringLiteral("Şube"), QStringLiteral("Depo")});
    runUnits([&](LookupEditor &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Harcama Birimi Tanımları"));
        EXPECT_EQ(e.size(), QSize(382, 360));
        EXPECT_EQ(shown(e), QStringLiteral("3:Depo,2:Şube,1:Merkez")) << "newest first";
        // The filter leaves only "Şube", so the add below has to clear it before the new row can
        // be seen.
        e.cxGrid1->setColumnFilter(0, QStringLiteral("Şube"));
        ASSERT_EQ(e.cxGrid1->rowCount(), 1);

        add(e);
        EXPECT_FALSE(e.cxGrid1->isFiltered()) << "the new row must be visible";
        EXPECT_EQ(shown(e), QStringLiteral("4:,3:Depo,2:Şube,1:Merkez"));
        EXPECT_EQ(e.cxGrid1->sourceRow(0), e.list().currentRow()) << "the new row is the current one";
        EXPECT_EQ(e.list().state(), RecordSet::State::Browse) << "posted at once";
        QTableView *view = e.cxGrid1->bandView(GridBand::Middle);
        EXPECT_EQ(QApplication::focusWidget(), view);
        EXPECT_EQ(view->currentIndex().row(), 0);
        EXPECT_EQ(view->currentIndex().column(), e.cxGrid1->columnIndex(Name));
        EXPECT_EQ(committedUnits(), QStringLiteral("1:Merkez,2:Şube,3:Depo")) << "not committed yet";

        // click() leaves the focus where it is, so this add is checked only by the rows it shows.
        e.cxButton3->click();
        EXPECT_EQ(shown(e), QStringLiteral("5:,4:,3:Depo,2:Şube,1:Merkez"));
        e.cxButton2->click();
    });
    // Cancel drops both added rows and the list is read again from the committed three.
    EXPECT_EQ(ledger.Tbl_HarcamaBirimi.recordCount(), 3);
}

// Merkez is 1, and the three additions become 2, 3 and 4 in the order they are added, whether or
// not a name is typed.
TEST_F(LookupEditorTest, SaveCommitsEveryAddedEntryWithTheNameTypedOrNone)
{
    addEntries(Table, Name, {QStringLiteral("Merkez")});
    runUnits([&](LookupEditor &e) {
        addNamed(e, QStringLiteral("Şube Ödemeleri"));
        addNamed(e, QStringLiteral("Depo"));
        e.cxButton3->click();   // left without a name
        EXPECT_EQ(shown(e), QStringLiteral("4:,3:Depo,2:Şube Ödemeleri,1:Merkez"));
        e.cxButton1->click();
    });
    EXPECT_EQ(committedUnits(), QStringLiteral("1:Merkez,2:Şube Ödemeleri,3:Depo,4:"));
    EXPECT_EQ(outsideCount(Table, QStringLiteral("ID = 4 and HARCAMA_BIRIMI is null")), 1)
        << "an entry never named is saved without a name";
}

// No Enter is pressed, so the name is still in the open cell editor when Save is clicked and must
// be taken from there.
TEST_F(LookupEditorTest, SaveWritesANameStillBeingTyped)
{
    runUnits([&](LookupEditor &e) {
        add(e);
        typeIntoFocus(QStringLiteral("Kırtasiye"));
        e.cxButton1->click();
    });
    EXPECT_EQ(committedUnits(), QStringLiteral("1:Kırtasiye"));
}

// The rename goes straight through the data set and is posted but not committed; together with the
// added Depo and the half-typed row, Cancel must undo all three.
TEST_F(LookupEditorTest, CancelUndoesEverythingSinceTheLastCommitAndRereadsTheList)
{
    addEntries(Table, Name, {QStringLiteral("Merkez")});
    runUnits([&](LookupEditor &e) {
        addNamed(e, QStringLiteral("Depo"));
        e.list().locate(QStringLiteral("ID"), 1);
        e.list().edit();
        e.list().field(Name).setValue(QStringLiteral("Genel Merkez"));
        e.list().post();
        add(e);
        typeIntoFocus(QStringLiteral("Yarım"));
        e.cxButton2->click();
    });
    EXPECT_EQ(committedUnits(), QStringLiteral("1:Merkez"));
    DataSet &list = ledger.Tbl_HarcamaBirimi;
    ASSERT_EQ(list.recordCount(), 1) << "the list shows the committed rows again";
    list.first();
    EXPECT_EQ(list.field(Name).asString(), QStringLiteral("Merkez"));
}

// A close from outside is handled like Cancel: the added Depo is dropped, and no question is asked
// first.
TEST_F(LookupEditorTest, CloseFromOutsideCancelsAndEscapeDoesNotClose)
{
    addEntries(Table, Name, {QStringLiteral("Merkez")});
    runUnits([&](LookupEditor &e) {
        addNamed(e, QStringLiteral("Depo"));
        pressInFocus(Qt::Key_Escape);
        EXPECT_TRUE(e.isVisible()) << "Escape would leave the new row uncommitted";
        e.close();   // as the window manager would
    });
    EXPECT_EQ(committedUnits(), QStringLiteral("1:Merkez"));
    EXPECT_EQ(ledger.Tbl_HarcamaBirimi.recordCount(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// On an empty list, Delete shows only the information box, and Save then adds no box of its own,
// so the count stays at one.
TEST_F(LookupEditorTest, EmptyListHasNothingToDeleteAndSavesWithoutFault)
{
    runUnits([&](LookupEditor &e) {
        e.cxButton4->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Kayıt Bulunamadı !"));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
        EXPECT_EQ(dialogs.last().buttons, Dialogs::Buttons(Dialogs::Ok));
        e.cxButton1->click();
    });
    EXPECT_EQ(dialogs.shown().size(), 1) << "saving an empty list shows nothing";
    EXPECT_EQ(outsideCount(Table), 0);
}

// Answering Yes commits the added Depo with the removal of entry 1 at once, so the later Cancel
// finds nothing left to undo.
TEST_F(LookupEditorTest, ConfirmedDeleteCommitsAtOnceWithEverythingPendingAndCancelCannotUndoIt)
{
    addEntries(Table, Name, {QStringLiteral("Merkez"), QStringLiteral("Şube")});
    runUnits([&](LookupEditor &e) {
        addNamed(e, QStringLiteral("Depo"));
        ASSERT_TRUE(e.list().locate(QStringLiteral("ID"), 1));
        dialogs.answer(Dialogs::Yes);
        e.cxButton4->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Onay"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        EXPECT_EQ(dialogs.last().buttons, Dialogs::Yes | Dialogs::No);
        EXPECT_EQ(committedUnits(), QStringLiteral("2:Şube,3:Depo")) << "the added entry is committed with the delete";
        EXPECT_EQ(shown(e), QStringLiteral("3:Depo,2:Şube"));
        e.cxButton2->click();
    });
    EXPECT_EQ(committedUnits(), QStringLiteral("2:Şube,3:Depo"));
    EXPECT_EQ(ledger.Tbl_HarcamaBirimi.recordCount(), 2);
}

// Answering No leaves the transaction open, so Cancel still drops the added Depo.
TEST_F(LookupEditorTest, DeleteAnsweredNoChangesNothingNotEvenTheTransaction)
{
    addEntries(Table, Name, {QStringLiteral("Merkez")});
    runUnits([&](LookupEditor &e) {
        addNamed(e, QStringLiteral("Depo"));
        ASSERT_TRUE(e.list().locate(QStringLiteral("ID"), 1));
        dialogs.answer(Dialogs::No);
        e.cxButton4->click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
        EXPECT_EQ(shown(e), QStringLiteral("2:Depo,1:Merkez"));
        EXPECT_EQ(committedUnits(), QStringLiteral("1:Merkez")) << "the added entry still waits";
        e.cxButton2->click();
    });
    EXPECT_EQ(committedUnits(), QStringLiteral("1:Merkez")) << "so cancel still undoes it";
    EXPECT_EQ(ledger.Tbl_HarcamaBirimi.recordCount(), 1);
}

// Both using records exist only in the ledger's open transactions, so the outside count is zero;
// the refusal shows the check sees what the ledger itself has posted.
TEST_F(LookupEditorTest, SearchSeesLedgerRecordsPostedButNotYetSaved)
{
    addEntries(Table, Name, {QStringLiteral("Merkez")});
    addEntries(QStringLiteral("TBL_ODEME_ARACI"), QStringLiteral("ODEME_ARACI"), {QStringLiteral("Nakit")});
    // An expense card's record, posted in the cards' transaction and waiting there.
    DataSet &card = ledger.Tbl_HarcamaKarti;
    card.open();
    card.insert();
    // Unit 1 is the entry added above, so this card uses it.
    card.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(1);
    card.post();
    // A collection written by a statement of the scratch query, also uncommitted.
    ledger.Tbl_Tmp.setSql({QStringLiteral("insert into TBL_TAHSILAT (ID, ODEME_ARACI) values (1, 1)")});
    ledger.Tbl_Tmp.execQuery();
    ASSERT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA")), 0);
    ASSERT_EQ(outsideCount(QStringLiteral("TBL_TAHSILAT")), 0);

    // The box list is cleared first so that last() is this editor's answer; Cancel then closes the
    // window as runEditor requires.
    const auto refuseToDelete = [&](LookupEditor &e) {
        dialogs.clear();
        e.cxButton4->click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("İşlem gören kayıt silinemez !"));
        e.cxButton2->click();
    };
    runUnits(refuseToDelete);
    // The payment editor is opened directly, so the global and list checks of runUnits are made
    // only for the unit editor.
    runEditor([] { WindowOpener::openModal(Frm_OdemeAraci); }, refuseToDelete);
    EXPECT_EQ(outsideCount(Table), 1);
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_ODEME_ARACI")), 1);
}

// Pressed from the keyboard or clicked with the mouse, which leaves the focus (and the
// typed name) in the grid.
TEST_F(LookupEditorTest, NameTheDatabaseRefusesKeepsTheWindowOpenWithNothingCommitted)
{
    // Each pass starts with no boxes, so the check that a box was shown refers to that pass only.
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "click()");
        dialogs.clear();
        runUnits([&](LookupEditor &e) {
            add(e);
            typeIntoFocus(QString(120, u'x'));   // the column takes 100 characters
            if (mouse)
                QTest::mouseClick(e.cxButton1, Qt::LeftButton);
            else
                e.cxButton1->click();
            // Only the icon is checked, since the text of the database's refusal is not fixed
            // here.
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
            EXPECT_TRUE(e.isVisible()) << "a failed save leaves the window open";
            EXPECT_EQ(outsideCount(Table), 0);
            e.cxButton2->click();
        });
        // After the refused save and Cancel, nothing is committed and the reread list is empty
        // again.
        EXPECT_EQ(outsideCount(Table), 0);
        EXPECT_EQ(ledger.Tbl_HarcamaBirimi.recordCount(), 0);
    }
}

} // namespace
