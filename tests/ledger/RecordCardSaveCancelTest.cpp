// What "Kaydet" and "İptal" leave in the ledger, for both cards, read back through a
// connection of its own.

#include "CardTestSupport.h"

#include "AmountLimit.h"
#include "CurrencyEditor.h"
#include "DataError.h"
#include "DataSet.h"
#include "Money.h"

#include <QDate>
#include <QLineEdit>

// Every test runs once for each card kind. kind() is the current parameter, and rows() counts that
// kind's table through the outside connection, so it sees only committed rows.
class CardSaveCancel : public CardFixture, public ::testing::WithParamInterface<CardKind>
{
protected:
    const CardKind &kind() const { return GetParam(); }
    int rows() { return outsideCount(kind().table); }
};

TEST_P(CardSaveCancel, ListNewThenCancelLeavesNoRowAndSaveKeepsThePreparedRecord)
{
    CardPreparation::newRecord(kind().kind);
    // The first run cancels at once; the second saves with only an amount typed, which relies on
    // the prepared date.
    runCard(kind(), [](RecordCard &card) { card.cxButton8->click(); });
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(cardDataSet(kind().kind).isActive()) << "the card closes its dataset";

    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [this](RecordCard &card) {
        type(card, kind().amountColumn, QStringLiteral("75"));
        card.bt_kaydet->click();
    });
    ASSERT_EQ(rows(), 1);
    // A record prepared from the list gets today as both its date and its payment date, and TL as
    // its currency.
    const QString where = QStringLiteral("TARIH = CURRENT_DATE and ODEME_TARIHI = CURRENT_DATE and PARA_BIRIMI = 'TL'");
    EXPECT_EQ(outsideCount(kind().table, where), 1) << "dated today, in TL";
}

TEST_P(CardSaveCancel, SaveCommitsEveryRecordStartedInTheCardAndCancelUndoesThemAll)
{
    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [this](RecordCard &card) {
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("birinci"));
        type(card, kind().amountColumn, QStringLiteral("10"));
        // "Yeni" in the card writes the shown record and starts an empty one, with the focus in
        // the date and the description blank.
        card.bt_yeni->click();
        EXPECT_EQ(QApplication::focusWidget(), card.editorOf(QStringLiteral("TARIH")));
        EXPECT_TRUE(card.editorOf(QStringLiteral("ACIKLAMA"))->property("text").toString().isEmpty());
        type(card, QStringLiteral("TARIH"), QStringLiteral("2.3.26"));
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("ikinci"));
        type(card, kind().amountColumn, QStringLiteral("20"));
        card.bt_yeni->click();
        type(card, QStringLiteral("TARIH"), QStringLiteral("3.3.26"));
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("üçüncü"));
        type(card, kind().amountColumn, QStringLiteral("30"));
        card.bt_kaydet->click();
    });
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("ACIKLAMA in ('birinci', 'ikinci', 'üçüncü')")), 3);
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("ACIKLAMA = 'ikinci' and ODEME_TARIHI is null and PARA_BIRIMI = 'TL'")), 1)
        << "the card's own new record takes no date, and TL as its currency: one without any was counted in "
           "the lists' totals and in no report";

    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [this](RecordCard &card) {
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("vazgeçilen"));
        type(card, kind().amountColumn, QStringLiteral("10"));
        // The cancel discards both the prepared record and the one started by "Yeni", so the count
        // is still the 3 from before.
        card.bt_yeni->click();
        card.cxButton8->click();
    });
    EXPECT_EQ(rows(), 3);
}

TEST_P(CardSaveCancel, SaveRereadsAnOpenListAndLeavesAClosedOneClosed)
{
    // The list's dataset is opened empty. After a save it must show the new row without being
    // reopened.
    DataSet &list = listDataSet(kind().kind);
    list.open();
    EXPECT_EQ(list.recordCount(), 0);
    const auto save = [this](RecordCard &card) {
        type(card, kind().amountColumn, QStringLiteral("75"));
        card.bt_kaydet->click();
    };
    CardPreparation::newRecord(kind().kind);
    runCard(kind(), save);
    EXPECT_EQ(list.recordCount(), 1);

    list.close();
    CardPreparation::newRecord(kind().kind);
    // Once the list is closed, a save must not reopen it.
    runCard(kind(), save);
    EXPECT_FALSE(list.isActive());
}

// The copied record is an instalment of group 7: the copy is a record of its own, outside
// the group, so that deleting the plan later does not take it.
TEST_P(CardSaveCancel, CopyTakesEveryColumnButTheKeyAndTheGroupAndCancelLeavesNoCopy)
{
    addRecords();
    CardPreparation::copyRecord(kind().kind, 1);
    // The copy is prepared in Edit state with the group already cleared, before the card is shown.
    EXPECT_EQ(cardDataSet(kind().kind).state(), RecordSet::State::Edit);
    EXPECT_TRUE(cardDataSet(kind().kind).field(QStringLiteral("TAKSIT_ID")).isNull()) << "the card shows no group";
    runCard(kind(), [](RecordCard &card) { card.cxButton8->click(); });
    // Cancelling the copy leaves no row with a key of 10 or more.
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("ID >= 10")), 0);

    CardPreparation::copyRecord(kind().kind, 1);
    runCard(kind(), [](RecordCard &card) { card.bt_kaydet->click(); });
    // Every column matches record 1 except the key and the group, so the saved row is a separate
    // record outside group 7.
    const QString same = QStringLiteral(
        "ID <> 1 and TARIH = '05.03.2026' and PARA_BIRIMI = 'USD' and %1 = 1500.25 and TAKSIT_ID is null "
        "and ODEME_TARIHI = '10.03.2026' and ODENDI = 1").arg(kind().amountColumn);
    EXPECT_EQ(outsideCount(kind().table, same), 1);
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("TAKSIT_ID = 7")), 1) << "the group is as it was";
}

TEST_P(CardSaveCancel, EditShowsTheRecordAndSavesWhatWasTyped)
{
    addRecords();
    CardPreparation::editRecord(kind().kind, 1);
    runCard(kind(), [this](RecordCard &card) {
        auto *amount = static_cast<CurrencyEditor *>(card.editorOf(kind().amountColumn));
        // Amounts are shown with thousands dots, a decimal comma and a trailing space; the stored
        // 1500.25 appears as "1.500,25 ".
        EXPECT_EQ(amount->text(), QStringLiteral("1.500,25 "));
        EXPECT_EQ(card.editorOf(QStringLiteral("TARIH"))->property("text").toString(), QStringLiteral("05.03.2026"));
        amount->setFocus();
        amount->selectAll();
        typeText(amount, QStringLiteral("1234,5"));
        // Tab leaves the editor, and leaving it reformats the text: the typed "1234,5" becomes
        // "1.234,50 ".
        QTest::keyClick(amount, Qt::Key_Tab);
        EXPECT_EQ(amount->text(), QStringLiteral("1.234,50 "));
        card.bt_kaydet->click();
    });
    // Casting to varchar compares the stored value as text with its two decimals, exactly 1234.50.
    EXPECT_EQ(outside(QStringLiteral("select cast(%1 as varchar(30)) from %2 where ID = 1").arg(kind().amountColumn, kind().table)).toString(),
              QStringLiteral("1234.50"));
}

// A record needs a date and an amount: "Kaydet" and the card's "Yeni" (which writes the
// shown record) refuse one without, in a plain box, with the focus on the field; the card
// stays open with what was typed, no further record is started and nothing is committed.
// Zero counts as no amount: an empty amount shows as 0,00 too.
TEST_P(CardSaveCancel, ARecordWithoutDateOrAmountIsRefused)
{
    using Edit = std::pair<const char *, const char *>;   // column ("AMOUNT": the card's), typed (null: cleared)
    // Each case is a series of edits, given as a column and the typed text (null clears the
    // field), together with the expected refusal and the column that should get the focus.
    const struct {
        QList<Edit> edits;
        QString message;
        const char *focus;
    } cases[] = {
        {{}, QStringLiteral("Tutar giriniz."), "AMOUNT"},
        {{{"AMOUNT", "0"}}, QStringLiteral("Tutar giriniz."), "AMOUNT"},
        {{{"AMOUNT", "0,00"}}, QStringLiteral("Tutar giriniz."), "AMOUNT"},
        {{{"AMOUNT", "125"}, {"AMOUNT", nullptr}}, QStringLiteral("Tutar giriniz."), "AMOUNT"},
        {{{"TARIH", nullptr}, {"AMOUNT", "125"}}, QStringLiteral("Tarih giriniz."), "TARIH"},
        {{{"TARIH", nullptr}}, QStringLiteral("Tarih giriniz."), "TARIH"},
    };
    for (const auto &c : cases) {
        // Each case runs once against "Kaydet" and once against the card's "Yeni", since both
        // write the shown record.
        for (const bool yeni : {false, true}) {
            SCOPED_TRACE(c.message.toStdString() + (yeni ? " / Yeni" : " / Kaydet") + " after "
                         + std::to_string(c.edits.size()) + " edits");
            CardPreparation::newRecord(kind().kind);
            dialogs.clear();
            runCard(kind(), [&](RecordCard &card) {
                // Maps the placeholder "AMOUNT" to the current kind's amount column; every other
                // name is used as it stands.
                const auto column = [&](const char *name) {
                    return qstrcmp(name, "AMOUNT") == 0 ? kind().amountColumn : QLatin1String(name);
                };
                type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("Kırtasiye"));
                for (const auto &[name, typed] : c.edits) {
                    if (typed) {
                        auto *editor = static_cast<QLineEdit *>(card.editorOf(column(name)));
                        // TabFocusReason selects the whole text in a line edit, so the Delete
                        // below clears the field before Tab leaves it.
                        editor->setFocus(Qt::TabFocusReason);
                        editor->selectAll();
                        type(card, column(name), QString::fromUtf8(typed));
                    } else {
                        QWidget *editor = card.editorOf(column(name));
                        editor->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(editor, Qt::Key_Delete);
                        QTest::keyClick(editor, Qt::Key_Tab);
                    }
                }
                // The focus goes to the description before the click, so the focus check below
                // proves the card moved it to the missing field.
                card.editorOf(QStringLiteral("ACIKLAMA"))->setFocus();
                QTest::mouseClick(yeni ? card.bt_yeni : card.bt_kaydet, Qt::LeftButton);
                ASSERT_EQ(dialogs.shown().size(), 1);
                EXPECT_EQ(dialogs.last().text, c.message);
                EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::None) << "a plain box";
                EXPECT_EQ(dialogs.last().buttons, Dialogs::Buttons(Dialogs::Ok));
                EXPECT_EQ(QApplication::focusWidget(), card.editorOf(column(c.focus)));
                EXPECT_TRUE(card.isVisible());
                EXPECT_EQ(card.card().recordCount(), 1) << "no further record was started";
                EXPECT_EQ(card.editorOf(QStringLiteral("ACIKLAMA"))->property("text").toString(), QStringLiteral("Kırtasiye"));
                card.cxButton8->click();
            });
        }
    }
    // Everything pending is committed first, so zero rows shows that no refused record was posted.
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(rows(), 0);
}

// The reports add up whole ledgers: an amount beyond the largest a record may carry is
// refused by "Kaydet" and the card's "Yeni" with the focus on it, in either direction;
// the largest itself is saved.
TEST_P(CardSaveCancel, AnAmountBeyondTheLargestIsRefused)
{
    // Four amounts beyond the largest allowed, 999.999.999,99, in both directions. The first two
    // are just 0,01 beyond it.
    for (const char *typed : {"1.000.000.000", "-1.000.000.000", "999.999.999.999,99", "922.337.203.685.477,58"}) {
        for (const bool yeni : {false, true}) {
            SCOPED_TRACE(std::string(typed) + (yeni ? " / Yeni" : " / Kaydet"));
            CardPreparation::newRecord(kind().kind);
            dialogs.clear();
            runCard(kind(), [&](RecordCard &card) {
                type(card, kind().amountColumn, QString::fromUtf8(typed));
                card.editorOf(QStringLiteral("ACIKLAMA"))->setFocus();
                QTest::mouseClick(yeni ? card.bt_yeni : card.bt_kaydet, Qt::LeftButton);
                ASSERT_EQ(dialogs.shown().size(), 1);
                EXPECT_EQ(dialogs.last().text, AmountLimit::refusal());
                EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::None);
                EXPECT_EQ(QApplication::focusWidget(), card.editorOf(kind().amountColumn));
                EXPECT_TRUE(card.isVisible());
                EXPECT_EQ(card.card().recordCount(), 1) << "no further record was started";
                card.cxButton8->click();
            });
        }
    }
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(rows(), 0);

    dialogs.clear();
    // The largest amount itself, once with each sign, is accepted without a box.
    for (const char *typed : {"999.999.999,99", "-999.999.999,99"}) {
        CardPreparation::newRecord(kind().kind);
        runCard(kind(), [&](RecordCard &card) {
            type(card, kind().amountColumn, QString::fromUtf8(typed));
            card.bt_kaydet->click();
        });
    }
    // If a box did appear, its text is printed with the failure.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
    // abs() matches both the positive and the negative row.
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("abs(%1) = 999999999.99").arg(kind().amountColumn)), 2);
}

// The card's own "Yeni" starts a record with nothing in it: it is refused until it has a
// date and an amount, and then saved with the record before it.
TEST_P(CardSaveCancel, TheCardsOwnNewRecordIsSavedOnceItHasDateAndAmount)
{
    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [this](RecordCard &card) {
        type(card, kind().amountColumn, QStringLiteral("40"));
        // No box: the first record has today's date and 40, so "Yeni" writes it and starts an
        // empty one.
        card.bt_yeni->click();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
        card.bt_kaydet->click();
        // The empty record is refused first for its date; once the date is typed it is refused for
        // its amount, which makes two boxes in all.
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Tarih giriniz."));
        type(card, QStringLiteral("TARIH"), QStringLiteral("6.3.26"));
        card.bt_kaydet->click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Tutar giriniz."));
        EXPECT_EQ(QApplication::focusWidget(), card.editorOf(kind().amountColumn));
        EXPECT_EQ(dialogs.shown().size(), 2);
        type(card, kind().amountColumn, QStringLiteral("60"));
        card.bt_kaydet->click();
        // Still two boxes, so the save with 60 went through.
        EXPECT_EQ(dialogs.shown().size(), 2);
    });
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("TARIH = CURRENT_DATE and %1 = 40").arg(kind().amountColumn)), 1);
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("TARIH = '06.03.2026' and %1 = 60").arg(kind().amountColumn)), 1);
}

// Each instance is named after the kind's name, so failures show which card failed.
INSTANTIATE_TEST_SUITE_P(Cards, CardSaveCancel, ::testing::Values(ExpenseCard, CollectionCard),
                         [](const auto &info) { return std::string(info.param.name); });

class CardPreparationTest : public CardFixture
{
};

// Copying a key that does not exist (99) throws DataError and posts nothing; the count of 2 holds
// both before and after the commit.
TEST_F(CardPreparationTest, CopyOfARecordThatIsGoneIsRefusedAndPostsNothing)
{
    addRecords();
    EXPECT_THROW(CardPreparation::copyRecord(LedgerKind::Expense, 99), DataError);
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA")), 2);
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA")), 2);
}
