// What "Kaydet" and "İptal" leave in the ledger, for both cards, read back through a
// connection of its own.

#include "CardTestSupport.h"

#include "CurrencyEditor.h"
#include "DataError.h"
#include "DataSet.h"
#include "Money.h"

#include <QDate>

class CardSaveCancel : public CardFixture, public ::testing::WithParamInterface<CardKind>
{
protected:
    const CardKind &kind() const { return GetParam(); }
    int rows() { return outsideCount(kind().table); }
};

TEST_P(CardSaveCancel, ListNewThenCancelLeavesNoRowAndSaveWithoutChangeKeepsThePreparedRecord)
{
    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [](RecordCard &card) { card.cxButton8->click(); });
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(cardDataSet(kind().kind).isActive()) << "the card closes its dataset";

    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [](RecordCard &card) { card.bt_kaydet->click(); });
    ASSERT_EQ(rows(), 1);
    const QString where = QStringLiteral("TARIH = CURRENT_DATE and ODEME_TARIHI = CURRENT_DATE and PARA_BIRIMI = 'TL'");
    EXPECT_EQ(outsideCount(kind().table, where), 1) << "dated today, in TL";
}

TEST_P(CardSaveCancel, SaveCommitsEveryRecordStartedInTheCardAndCancelUndoesThemAll)
{
    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [](RecordCard &card) {
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("birinci"));
        card.bt_yeni->click();
        EXPECT_EQ(QApplication::focusWidget(), card.editorOf(QStringLiteral("TARIH")));
        EXPECT_TRUE(card.editorOf(QStringLiteral("ACIKLAMA"))->property("text").toString().isEmpty());
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("ikinci"));
        card.bt_yeni->click();
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("üçüncü"));
        card.bt_kaydet->click();
    });
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("ACIKLAMA in ('birinci', 'ikinci', 'üçüncü')")), 3);
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("ACIKLAMA = 'ikinci' and TARIH is null and PARA_BIRIMI is null")), 1)
        << "the card's own new record takes no defaults";

    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [](RecordCard &card) {
        type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("vazgeçilen"));
        card.bt_yeni->click();
        card.bt_yeni->click();
        card.cxButton8->click();
    });
    EXPECT_EQ(rows(), 3);
}

TEST_P(CardSaveCancel, SaveRereadsAnOpenListAndLeavesAClosedOneClosed)
{
    DataSet &list = listDataSet(kind().kind);
    list.open();
    EXPECT_EQ(list.recordCount(), 0);
    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [](RecordCard &card) { card.bt_kaydet->click(); });
    EXPECT_EQ(list.recordCount(), 1);

    list.close();
    CardPreparation::newRecord(kind().kind);
    runCard(kind(), [](RecordCard &card) { card.bt_kaydet->click(); });
    EXPECT_FALSE(list.isActive());
}

// The copied record is an instalment of group 7: the copy is a record of its own, outside
// the group, so that deleting the plan later does not take it.
TEST_P(CardSaveCancel, CopyTakesEveryColumnButTheKeyAndTheGroupAndCancelLeavesNoCopy)
{
    addRecords();
    CardPreparation::copyRecord(kind().kind, 1);
    EXPECT_EQ(cardDataSet(kind().kind).state(), RecordSet::State::Edit);
    EXPECT_TRUE(cardDataSet(kind().kind).field(QStringLiteral("TAKSIT_ID")).isNull()) << "the card shows no group";
    runCard(kind(), [](RecordCard &card) { card.cxButton8->click(); });
    EXPECT_EQ(outsideCount(kind().table, QStringLiteral("ID >= 10")), 0);

    CardPreparation::copyRecord(kind().kind, 1);
    runCard(kind(), [](RecordCard &card) { card.bt_kaydet->click(); });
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
        EXPECT_EQ(amount->text(), QStringLiteral("1.500,25 "));
        EXPECT_EQ(card.editorOf(QStringLiteral("TARIH"))->property("text").toString(), QStringLiteral("05.03.2026"));
        amount->setFocus();
        amount->selectAll();
        typeText(amount, QStringLiteral("1234,5"));
        QTest::keyClick(amount, Qt::Key_Tab);
        EXPECT_EQ(amount->text(), QStringLiteral("1.234,50 "));
        card.bt_kaydet->click();
    });
    EXPECT_EQ(outside(QStringLiteral("select cast(%1 as varchar(30)) from %2 where ID = 1").arg(kind().amountColumn, kind().table)).toString(),
              QStringLiteral("1234.50"));
}

INSTANTIATE_TEST_SUITE_P(Cards, CardSaveCancel, ::testing::Values(ExpenseCard, CollectionCard),
                         [](const auto &info) { return std::string(info.param.name); });

class CardPreparationTest : public CardFixture
{
};

TEST_F(CardPreparationTest, CopyOfARecordThatIsGoneIsRefusedAndPostsNothing)
{
    addRecords();
    EXPECT_THROW(CardPreparation::copyRecord(LedgerKind::Expense, 99), DataError);
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA")), 2);
    ledger.Transaction.commitRetaining();
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_HARCAMA")), 2);
}
