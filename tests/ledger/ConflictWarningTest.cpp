// The card and the list when another user got to the record first: "Kaydet" warns, the
// card stays open with what was typed, "Sil" leaves the other user's change in place, and
// nothing offered overwrites the other user's work.

#include "ListTestSupport.h"

#include "CurrencyEditor.h"
#include "DataError.h"
#include "DataSet.h"
#include "OtherUser.h"

#include <QLineEdit>

class ConflictWarning : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        addRecords();
    }

    // The user's changes to record 1: a description and an amount.
    static void typeChanges(RecordCard &card)
    {
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("Kira Mart (A)"));
        auto *amount = static_cast<CurrencyEditor *>(card.editorOf(QStringLiteral("HARCAMA")));
        amount->setFocus();
        amount->selectAll();
        typeText(amount, QStringLiteral("1600,5"));
        QTest::keyClick(amount, Qt::Key_Tab);
    }

    static void expectTypedValuesShown(RecordCard &card)
    {
        EXPECT_TRUE(card.isVisible());
        EXPECT_EQ(static_cast<QLineEdit *>(card.editorOf(QStringLiteral("ACIKLAMA")))->text(), QStringLiteral("Kira Mart (A)"));
        EXPECT_EQ(static_cast<CurrencyEditor *>(card.editorOf(QStringLiteral("HARCAMA")))->text(), QStringLiteral("1.600,50 "));
        DataSet &ds = cardDataSet(LedgerKind::Expense);
        EXPECT_EQ(ds.state(), RecordSet::State::Edit);
        EXPECT_EQ(ds.field(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("Kira Mart (A)"));
    }

    void expectWarning(const QString &text)
    {
        ASSERT_FALSE(dialogs.shown().isEmpty());
        const Dialogs::Message shown = dialogs.last();
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(shown.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(shown.buttons, Dialogs::Buttons(Dialogs::Ok)) << "nothing that would save over the other user's work";
    }

    QString ledgerRow()
    {
        return outside(QStringLiteral("select ACIKLAMA || '|' || HARCAMA from TBL_HARCAMA where ID = 1")).toString();
    }
};

TEST_F(ConflictWarning, SaveOverAnotherUsersChangeWarnsAndKeepsTheCardOpenWithTheTypedValues)
{
    CardPreparation::editRecord(LedgerKind::Expense, 1);
    runCard(ExpenseCard, [this](RecordCard &card) {
        typeChanges(card);
        outsideExecute(QStringLiteral("update TBL_HARCAMA set ACIKLAMA = 'Kira Mart (B)', HARCAMA = 1750 where ID = 1"));
        card.bt_kaydet->click();
        expectWarning(RowConflictError::text());
        expectTypedValuesShown(card);
        EXPECT_EQ(ledgerRow(), QStringLiteral("Kira Mart (B)|1750.00"));

        // Asking again changes nothing; "İptal" leaves the other user's record as it is.
        dialogs.clear();
        card.bt_kaydet->click();
        expectWarning(RowConflictError::text());
        card.cxButton8->click();
    });
    EXPECT_EQ(ledgerRow(), QStringLiteral("Kira Mart (B)|1750.00")) << "lost updates: 0";

    // Read again, the user's change saves.
    CardPreparation::editRecord(LedgerKind::Expense, 1);
    dialogs.clear();
    runCard(ExpenseCard, [](RecordCard &card) {
        typeChanges(card);
        card.bt_kaydet->click();
    });
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
    EXPECT_EQ(ledgerRow(), QStringLiteral("Kira Mart (A)|1600.50"));
}

TEST_F(ConflictWarning, SaveWhileAnotherUserIsSavingTheRecordWarnsThatItIsBusy)
{
    CardPreparation::editRecord(LedgerKind::Expense, 1);
    OtherUser other(db.ledgerFile());
    runCard(ExpenseCard, [&](RecordCard &card) {
        typeChanges(card);
        other.run(QStringLiteral("update TBL_HARCAMA set ODENDI = 0 where ID = 1"));
        card.bt_kaydet->click();
        expectWarning(QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından düzenleniyor. Biraz sonra tekrar deneyin."));
        expectTypedValuesShown(card);

        // The other user gave up: the row is as read and the save goes through.
        other.rollback();
        dialogs.clear();
        card.bt_kaydet->click();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
    });
    EXPECT_EQ(ledgerRow(), QStringLiteral("Kira Mart (A)|1600.50"));
}

TEST_F(ConflictWarning, SilOfARecordAnotherUserChangedWarnsAndTheListShowsTheirChange)
{
    outsideExecute(QStringLiteral("update TBL_HARCAMA set TARIH = current_date where ID = 1"));
    runList(ExpenseList, [this](RecordList &list) {
        select(list, 1);
        outsideExecute(QStringLiteral("update TBL_HARCAMA set ODENDI = 0 where ID = 1"));
        dialogs.answer(Dialogs::Yes);
        dialogs.answer(Dialogs::No);   // only this record, not its group
        list.cxButton4->click();
        expectWarning(RowConflictError::text());
        EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA"), QStringLiteral("ID = 1 and ODENDI = 0")), 1);
        // Read again, the list shows the record as it is now, and the delete goes through.
        ASSERT_TRUE(list.list().locate(QStringLiteral("ID"), 1));
        EXPECT_EQ(list.list().field(QStringLiteral("ODENDI")).asInteger(), 0);
        dialogs.clear();
        dialogs.answer(Dialogs::Yes);
        dialogs.answer(Dialogs::No);
        list.cxButton4->click();
        EXPECT_EQ(dialogs.shown().size(), 2) << dialogs.last().text.toStdString();
    });
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA"), QStringLiteral("ID = 1")), 0);
}
