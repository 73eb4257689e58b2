// The card's own rules: the add right, Enter as Tab, the lookup buttons and their
// editors, and what a failed step leaves behind.

#include "CardTestSupport.h"

#include "Connection.h"
#include "CurrencyEditor.h"
#include "DataSet.h"
#include "LookupComboEditor.h"
#include "LookupEditor.h"
#include "Query.h"
#include "Transaction.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Fixture for the card's own rules; its helper seeds the lookup tables that the instrument test
// needs, on top of what CardFixture provides.
class CardBehaviour : public CardFixture
{
protected:
    // Seeds one unit and one payment instrument, both with the explicit key 1, through the outside
    // connection.
    void addUnitAndInstrument()
    {
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (1, 'Merkez')"));
        outsideExecute(QStringLiteral("insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (1, 'Nakit')"));
        // Restarting the sequences keeps them in step with the rows just inserted under key 1, so
        // keys drawn from them later are not taken from a sequence that ignores those rows.
        outsideExecute(QStringLiteral("alter sequence GEN_TBL_HARCAMA_BIRIMI_ID restart with 1"));
        outsideExecute(QStringLiteral("alter sequence GEN_TBL_ODEME_ARACI_ID restart with 1"));
    }
};

// Without the EKLE right, "Yeni" and each of the four lookup buttons show the same warning, and
// none starts a record or opens an editor; the record already shown can still be edited and saved.
TEST_F(CardBehaviour, WithoutTheAddRightNewAndLookupButtonsAreRefusedButTheShownRecordIsSaved)
{
    addRecords();
    // The right is taken away before the record is prepared, so the card opens already without it.
    withoutRight(QStringLiteral("EKLE"));
    CardPreparation::editRecord(LedgerKind::Expense, 2);
    // runCard counts any window that opens besides the card: no editor may open.
    runCard(ExpenseCard, [this](RecordCard &card) {
        card.bt_yeni->click();
        for (const char *button : {"cxButton1", "cxButton2", "cxButton3", "cxButton4"})
            card.lookupButton(QLatin1String(button))->click();
        // Five boxes: one for bt_yeni and one for each of the four lookup buttons. ASSERT, because
        // the loop below checks every box and a wrong count would make its messages misleading.
        ASSERT_EQ(dialogs.shown().size(), 5);
        for (const Dialogs::Message &m : dialogs.shown()) {
            EXPECT_EQ(m.text, QStringLiteral("Yetkiniz Yok !"));
            EXPECT_EQ(m.caption, QStringLiteral("Uyarı"));
            EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        }
        // Still one record, the prepared record 2, so the refused "Yeni" left the dataset as it
        // was.
        EXPECT_EQ(card.card().recordCount(), 1) << "no new record was started";
        type(card, QStringLiteral("TARIH"), QStringLiteral("28.2.26"));
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("Elektrik Şubat"));
        type(card, QStringLiteral("HARCAMA"), QStringLiteral("310"));
        card.bt_kaydet->click();
    });
    // Read back through the outside connection, so this passes only if the save committed the edit
    // of record 2.
    EXPECT_EQ(outside(QStringLiteral("select ACIKLAMA from TBL_HARCAMA where ID = 2")).toString(),
              QStringLiteral("Elektrik Şubat"));
    // The count is unchanged from addRecords, so the save wrote record 2 and added no row.
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA")), 2);
}

// Enter visits the fields in the card's tab order and then the buttons, pressing none.
TEST_F(CardBehaviour, EnterMovesThroughTheTabOrderAndNeverPressesAButton)
{
    // Each card kind with its expected Enter path, given as column names that editorOf turns into
    // the editor widgets.
    const struct {
        const CardKind &kind;
        QStringList order;
    } cases[] = {
        {ExpenseCard,
         {"TARIH", "ACIKLAMA", "HARCAMA_BIRIMI", "HARCAMA_TURU", "HARCAMA_ALT_TURU", "ODEME_ARACI", "PARA_BIRIMI",
          "HARCAMA", "ODEME_TARIHI", "ODENDI"}},
        {CollectionCard,
         {"TARIH", "ACIKLAMA", "KIMDEN", "TAHSILAT_BIRIMI", "TAHSILAT_TURU", "ODEME_ARACI", "TAHSILAT", "PARA_BIRIMI",
          "ODEME_TARIHI", "ODENDI"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.name);
        // Each case prepares a new record of its own kind before the card opens.
        CardPreparation::newRecord(c.kind.kind);
        runCard(c.kind, [&](RecordCard &card) {
            QList<QWidget *> expected;
            for (const QString &column : c.order)
                expected << card.editorOf(column);
            // After the fields, the path goes through bt_yeni, bt_kaydet and cxButton8 and then
            // wraps back to the date, so the last press also checks that the cycle is closed.
            expected << card.bt_yeni << card.bt_kaydet << card.cxButton8 << card.editorOf(QStringLiteral("TARIH"));
            EXPECT_EQ(card.focusWidget(), expected.first()) << "focus starts in the date";
            EXPECT_EQ(static_cast<QLineEdit *>(card.editorOf(QStringLiteral("ACIKLAMA")))->maxLength(), 500)
                << "no more text than the column holds";
            // Starts at 1, since expected[0] is the starting focus checked above. Each press is
            // sent to whatever holds the focus, so a single wrong hop also fails every later step.
            for (int step = 1; step < expected.size(); ++step) {
                QTest::keyClick(card.focusWidget(), Qt::Key_Return);
                EXPECT_EQ(card.focusWidget(), expected[step]) << "after " << step << " Enter presses";
            }
            EXPECT_EQ(card.card().recordCount(), 1) << "Enter on \"Yeni\" started nothing";
            EXPECT_TRUE(card.isVisible()) << "Enter on \"Kaydet\" and \"İptal\" closed nothing";
            // cxButton8 closes the card, which ends the modal loop that runCard is waiting on.
            card.cxButton8->click();
        });
    }
}

// A unit added through the lookup editor opened from the card appears in the card's unit combo at
// once, and it can be chosen and saved with the record.
TEST_F(CardBehaviour, AnEntryAddedInALookupEditorIsOfferedAtOnceInTheCard)
{
    CardPreparation::newRecord(LedgerKind::Expense);
    // Two steps run in order. The first runs in the card. The lookup click inside it opens the
    // editor modally, and that editor is handled by the second step. The click returns only after
    // that step has closed the editor.
    ModalScript script;
    script
        .then([](QDialog &window) {
            auto &card = static_cast<RecordCard &>(window);
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            // The amount is typed first so that the save at the end has one; the date is the
            // prepared record's default.
            type(card, QStringLiteral("HARCAMA"), QStringLiteral("85"));
            card.lookupButton(QStringLiteral("cxButton1"))->click();   // runs the next step
            auto *units = static_cast<LookupComboEditor *>(card.editorOf(QStringLiteral("HARCAMA_BIRIMI")));
            // No units were seeded, so exactly one item means the combo was refilled with the
            // entry the editor just added.
            ASSERT_EQ(units->count(), 1);
            EXPECT_EQ(units->itemText(0), QStringLiteral("Şube Ödemeleri"));
            // Chosen as the user does, from the keyboard.
            units->setFocus();
            // Down moves the combo from no selection to its first item, the same way a user would
            // choose it from the keyboard.
            QTest::keyClick(units, Qt::Key_Down);
            EXPECT_EQ(units->currentText(), QStringLiteral("Şube Ödemeleri"));
            card.bt_kaydet->click();
        })
        .then([](QDialog &window) {
            auto &editor = static_cast<LookupEditor &>(window);
            editor.cxButton3->click();
            // The name is set directly on the editor's list dataset after cxButton3. cxButton1
            // must then end the editor's modal loop, because the card's step resumes only then.
            editor.list().edit();
            editor.list().field(QStringLiteral("HARCAMA_BIRIMI")).setValue(QStringLiteral("Şube Ödemeleri"));
            editor.cxButton1->click();
        });
    WindowOpener::openModal(Frm_Harcama_Kart);
    EXPECT_EQ(script.unexpectedWindows(), 0);
    // The windows opened, in order: the card, then the unit editor; no other window opened.
    EXPECT_EQ(script.opened(), (QStringList{"TFrm_Harcama_Kart", "TFrm_HarcamaBirimi"}));
    // The join shows that the saved expense refers to the new unit by its key.
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA h join TBL_HARCAMA_BIRIMI b on b.ID = h.HARCAMA_BIRIMI"),
                           QStringLiteral("b.HARCAMA_BIRIMI = 'Şube Ödemeleri'")),
              1);
}

// The editor searches the ledger in the cards' transaction: a payment instrument used
// only by a collection, or only by the card's own record not yet saved, cannot go.
TEST_F(CardBehaviour, AnInstrumentInUseCannotBeDeletedFromTheExpenseCard)
{
    addUnitAndInstrument();
    // Instrument 1 is used only by a collection, which this expense card does not show.
    outsideExecute(QStringLiteral("insert into TBL_TAHSILAT (ID, ODEME_ARACI) values (1, 1)"));
    // Instrument 2 is in no committed row; the card's own record below is the only one that uses
    // it.
    outsideExecute(QStringLiteral("insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (2, 'Çek')"));
    CardPreparation::newRecord(LedgerKind::Expense);
    // The card's dataset points to instrument 2 and is posted but not committed. Only a search
    // inside the cards' transaction can see that use.
    cardDataSet(LedgerKind::Expense).edit();
    cardDataSet(LedgerKind::Expense).field(QStringLiteral("ODEME_ARACI")).setValue(2);
    cardDataSet(LedgerKind::Expense).post();

    ModalScript script;
    script.then([](QDialog &window) {
        auto &card = static_cast<RecordCard &>(window);
        // The editor opens once for each entry; each step below runs in one of them.
        card.lookupButton(QStringLiteral("cxButton4"))->click();
        card.lookupButton(QStringLiteral("cxButton4"))->click();
        card.cxButton8->click();
    });
    // The key is captured by value because the steps run after this loop has ended.
    for (int key : {1, 2})
        script.then([this, key](QDialog &window) {
            auto &editor = static_cast<LookupEditor &>(window);
            ASSERT_TRUE(editor.list().locate(QStringLiteral("ID"), key));
            // cxButton4 tries the delete; the refusal box proves the use was found.
            editor.cxButton4->click();
            EXPECT_EQ(dialogs.last().text, QStringLiteral("İşlem gören kayıt silinemez !")) << "entry " << key;
            // cxButton2 closes the editor so the card's step can go on to the next click.
            editor.cxButton2->click();
        });
    WindowOpener::openModal(Frm_Harcama_Kart);
    // Both entries are still there, since each delete was refused.
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_ODEME_ARACI")), 2);
}

// A post the database refuses (the row is being changed by another user) is reported; the
// card stays open with the record still in edit and nothing committed.
TEST_F(CardBehaviour, AFailedSaveKeepsTheCardOpenInEditAndCommitsNothing)
{
    addRecords();
    // A second connection with a transaction of its own. Its update to record 2 stays uncommitted
    // until the rollback below, so it holds that row against the card's save.
    Connection other;
    other.setDatabaseName(db.ledgerFile());
    other.connect();
    ::Transaction otherTransaction(other);
    Query lock(QStringLiteral("lock"), otherTransaction);
    lock.setSql({QStringLiteral("update TBL_HARCAMA set ACIKLAMA = 'başkası' where ID = 2")});
    lock.execQuery();

    // The card edits the same record 2 in the ledger's own connection, so its post runs into the
    // held row.
    CardPreparation::editRecord(LedgerKind::Expense, 2);
    runCard(ExpenseCard, [this](RecordCard &card) {
        type(card, QStringLiteral("TARIH"), QStringLiteral("28.2.26"));
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("benim"));
        type(card, QStringLiteral("HARCAMA"), QStringLiteral("310"));
        card.bt_kaydet->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        // The box carries the database's own error text in its details.
        EXPECT_FALSE(dialogs.last().details.isEmpty()) << "the engine's own words go with the message";
        EXPECT_TRUE(card.isVisible());
        // The dataset is still in Edit, so the user can correct the record and save again.
        EXPECT_EQ(card.card().state(), RecordSet::State::Edit);
        EXPECT_EQ(card.editorOf(QStringLiteral("ACIKLAMA"))->property("text").toString(), QStringLiteral("benim"));
        card.cxButton8->click();
    });
    // The rollback frees the row and discards the other change. The check after it then finds the
    // text from addRecords, which shows that neither update was committed.
    otherTransaction.rollback();
    EXPECT_EQ(outside(QStringLiteral("select ACIKLAMA from TBL_HARCAMA where ID = 2")).toString(), QStringLiteral("Elektrik"));
}

// Clicked with the mouse, as a user does: the amount being typed is still pending when
// the button acts, and its refusal stops "Kaydet" and "Yeni".
TEST_F(CardBehaviour, AnAmountBeyondWhatCanBeStoredIsRefusedAndNothingIsCommitted)
{
    CardPreparation::newRecord(LedgerKind::Collection);
    runCard(CollectionCard, [this](RecordCard &card) {
        auto *amount = static_cast<CurrencyEditor *>(card.editorOf(QStringLiteral("TAHSILAT")));
        // The same pending amount is tried against each button in turn. It is retyped each time,
        // and the boxes are cleared so that each button accounts for exactly one.
        for (QPushButton *button : {card.bt_kaydet, card.bt_yeni}) {
            // Focusing with TabFocusReason and then selectAll makes the typed text replace
            // whatever the editor held.
            amount->setFocus(Qt::TabFocusReason);
            amount->selectAll();
            typeText(amount, QStringLiteral("99999999999999999999"));
            dialogs.clear();
            // A mouse click, not click(), so that the focus really leaves the amount and its
            // pending text is checked before the button acts.
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_EQ(dialogs.shown().size(), 1) << button->text().toStdString();
            EXPECT_EQ(dialogs.last().text, QStringLiteral("'99999999999999999999' çok büyük: bir tutar en çok "
                                                          "922.337.203.685.477,58 olabilir."));
            EXPECT_TRUE(dialogs.last().details.isEmpty());
            EXPECT_EQ(amount->text(), QStringLiteral("99999999999999999999")) << "the text stays, to be corrected";
            EXPECT_TRUE(amount->hasFocus());
            EXPECT_TRUE(card.isVisible());
            // Still one record, so the refused "Yeni" did not start another.
            EXPECT_EQ(card.card().recordCount(), 1) << "no further record was started";
        }
        card.cxButton8->click();
    });
    // Cancelling with cxButton8 left no collection behind.
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_TAHSILAT")), 0);
}

// A date the calendar does not have, typed into the card and left with the mouse: the box
// shows once, the text stays with the focus, "Kaydet" saves nothing while it stands, and
// "İptal" still closes the card. Corrected, it is saved.
TEST_F(CardBehaviour, ARefusedDateStopsTheSaveButNotTheCancel)
{
    // Two passes over the same refusal. In the first pass ("vazgeçilen") the card is cancelled; in
    // the second ("düzeltilen") the date is corrected and the record saved.
    for (bool correct : {false, true}) {
        SCOPED_TRACE(correct ? "düzeltilen" : "vazgeçilen");
        CardPreparation::newRecord(LedgerKind::Expense);
        dialogs.clear();
        runCard(ExpenseCard, [this, correct](RecordCard &card) {
            type(card, QStringLiteral("HARCAMA"), QStringLiteral("42"));
            auto *date = static_cast<QLineEdit *>(card.editorOf(QStringLiteral("TARIH")));
            QWidget *note = card.editorOf(QStringLiteral("ACIKLAMA"));
            date->setFocus(Qt::TabFocusReason);
            typeText(date, QStringLiteral("31.02.26"));
            // Clicking the description takes the focus out of the date, and that is when the date
            // is checked.
            QTest::mouseClick(note, Qt::LeftButton);
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("'31.02.26' geçerli bir tarih değil."));
            EXPECT_TRUE(dialogs.last().details.isEmpty()) << "nothing beneath the message of a refused text";
            EXPECT_TRUE(date->hasFocus());
            EXPECT_EQ(date->text(), QStringLiteral("31.02.26"));

            // Each further attempt to leave the field shows the box again: two boxes now, three
            // after the click on "Kaydet".
            QTest::keyClick(date, Qt::Key_Return);   // Enter as Tab: refused again, the focus stays
            EXPECT_EQ(dialogs.shown().size(), 2);
            EXPECT_TRUE(date->hasFocus());

            QTest::mouseClick(card.bt_kaydet, Qt::LeftButton);
            EXPECT_EQ(dialogs.shown().size(), 3);
            EXPECT_TRUE(card.isVisible()) << "not saved while the refused text stands";
            EXPECT_TRUE(date->hasFocus());

            if (correct) {
                // The refused text is left selected, so the new date replaces it instead of being
                // appended.
                typeText(date, QStringLiteral("5.3.26"));   // replaces the selected text
                QTest::mouseClick(card.bt_kaydet, Qt::LeftButton);
            } else {
                QTest::mouseClick(card.cxButton8, Qt::LeftButton);
            }
            // No further box: the corrected save and the cancel each close the card silently.
            EXPECT_EQ(dialogs.shown().size(), 3);
            EXPECT_FALSE(card.isVisible());
        });
        // Once the card has closed, the global form pointer is reset to null in either pass.
        EXPECT_EQ(Frm_Harcama_Kart, nullptr);
    }
    // The commit happens before the count, so the cancelled pass is seen to have left nothing even
    // after everything pending in the ledger is committed.
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA")), 1) << "only the corrected record";
    // "5.3.26" is stored as 5 March 2026: the day comes first and the two-digit year falls in
    // 2026.
    EXPECT_EQ(outside(QStringLiteral("select TARIH from TBL_HARCAMA")).toDate(), QDate(2026, 3, 5));
}

// Escape leaves the card open. Closing it from outside, as close() does, acts like cancelling and
// discards the prepared record.
TEST_F(CardBehaviour, EscapeDoesNotCloseTheCardAndAClosingFromOutsideCancels)
{
    CardPreparation::newRecord(LedgerKind::Expense);
    runCard(ExpenseCard, [](RecordCard &card) {
        QTest::keyClick(card.focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(card.isVisible());
        card.close();
    });
    EXPECT_EQ(Frm_Harcama_Kart, nullptr);
    // The commit comes before the count, so nothing is still pending that could turn into a row
    // later.
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA")), 0) << "the prepared record went with the close";
}

} // namespace
