// The editors bound to the ledger's own datasets, on a real embedded ledger: the expense
// card's fields and a lookup list.

#include "LedgerFixture.h"

#include "CheckEditor.h"
#include "CurrencyEditor.h"
#include "DateEditor.h"
#include "EditorTestSupport.h"
#include "LookupComboEditor.h"
#include "Money.h"
#include "TextComboEditor.h"
#include "TextEditor.h"

#include <QListView>

// Fixture for editors bound to the card dataset and, for lookups, the units dataset. Every editor
// is parented to one window, so BoundEditor::commitAll(&window) reaches them all. RecordedErrors
// gathers the text of any error box while the fixture lives.
class DataSetBindingTest : public LedgerFixture
{
protected:
    // As the expense list's "Yeni" leaves the card: a posted record, browsing.
    void prepareCard()
    {
        // There is no where clause, so the card reads the whole table. Insert followed by post
        // leaves one new posted row with the card in Browse, which the first test asserts before
        // it types.
        card.setSelectSql({QStringLiteral("Select * from TBL_HARCAMA ")});
        card.open();
        card.insert();
        card.post();
    }

    qint64 addUnit(const QString &name)
    {
        // The ID is read only after post, so the key returned is whatever the posted row carries.
        // The lookup tests store it in the card or compare it with the combo's item data.
        units.append();
        units.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(name);
        units.post();
        return units.field(QStringLiteral("ID")).asInteger();
    }

    LookupComboEditor *unitCombo()
    {
        // The combo is bound to HARCAMA_BIRIMI on the card and lists units, keyed by ID and
        // showing HARCAMA_BIRIMI. It is a child of window, so it is deleted with the fixture.
        return new LookupComboEditor(&card, QStringLiteral("HARCAMA_BIRIMI"), &units, QStringLiteral("ID"),
                                     QStringLiteral("HARCAMA_BIRIMI"), &window);
    }

    // These are references to the ledger's own datasets, not copies. They are valid because the
    // base fixture holding m is constructed before these members.
    DataSet &card = m.Tbl_HarcamaKarti;
    DataSet &units = m.Tbl_HarcamaBirimi;
    // Members are destroyed in reverse order of declaration. The window, and with it every editor,
    // therefore goes before errors but after nothing it depends on, while the datasets it is bound
    // to belong to m and outlive it.
    QWidget window;
    RecordedErrors errors;
};

TEST_F(DataSetBindingTest, TypingIntoTheBrowsingCardPutsItIntoEditAndSaveStoresWhatWasTyped)
{
    prepareCard();
    auto *description = new TextEditor(&card, QStringLiteral("ACIKLAMA"), &window);
    auto *amount = new CurrencyEditor(&card, QStringLiteral("HARCAMA"), &window);
    auto *date = new DateEditor(&card, QStringLiteral("TARIH"), &window);
    auto *paid = new CheckEditor(&card, QStringLiteral("ODENDI"), &window);
    auto *currency = new TextComboEditor(&card, QStringLiteral("PARA_BIRIMI"),
                                         {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"), QStringLiteral("GP")},
                                         &window);
    // 500 comes from the column's length, not from the editor.
    EXPECT_EQ(description->maxLength(), 500) << "the limit of the ledger's column";
    // An empty amount is shown as zero in the two-decimal pattern, with a trailing space.
    EXPECT_EQ(amount->text(), QStringLiteral("0,00 "));
    ASSERT_EQ(card.state(), RecordSet::State::Browse);

    focusEditor(description);
    // typeText is used because "Kırtasiye" holds a non-ASCII letter, which QTest::keyClicks cannot
    // send.
    typeText(description, QStringLiteral("Kırtasiye"));
    EXPECT_EQ(card.state(), RecordSet::State::Edit) << "the first keystroke puts the card into edit";
    focusEditor(amount);
    // "1234,5" uses the comma as the decimal separator and is stored as 123450 hundredths, that is
    // 1234.50.
    QTest::keyClicks(amount, QStringLiteral("1234,5"));
    focusEditor(date);
    QTest::keyClicks(date, QStringLiteral("05.03.2023"));
    focusEditor(paid);
    // Space toggles the check, and ODENDI reads back below as the integer 1.
    QTest::keyClick(paid, Qt::Key_Space);
    focusEditor(currency);
    // G picks the only item starting with G, "GP".
    QTest::keyClick(currency, Qt::Key_G);

    // "Kaydet": the card commits its editors, posts and commits.
    ASSERT_TRUE(BoundEditor::commitAll(&window));
    card.post();
    // commitRetaining makes the row visible to the separate connection behind outside().
    m.Transaction.commitRetaining();
    EXPECT_EQ(outside(QStringLiteral("select ACIKLAMA from TBL_HARCAMA")).toString(), QStringLiteral("Kırtasiye"));
    EXPECT_EQ(outside(QStringLiteral("select HARCAMA from TBL_HARCAMA")).value<Money>(), Money::fromScaled(123450, 2));
    EXPECT_EQ(outside(QStringLiteral("select TARIH from TBL_HARCAMA")).toDate(), QDate(2023, 3, 5));
    EXPECT_EQ(outside(QStringLiteral("select ODENDI from TBL_HARCAMA")).toLongLong(), 1);
    EXPECT_EQ(outside(QStringLiteral("select PARA_BIRIMI from TBL_HARCAMA")).toString(), QStringLiteral("GP"));
    EXPECT_EQ(amount->text(), QStringLiteral("1.234,50 ")) << "the re-read row shows in the pattern";
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(DataSetBindingTest, LookupShowsTheNameOfTheStoredKeyAndStoresTheKeyOfTheChosenName)
{
    units.open();
    const qint64 centre = addUnit(QStringLiteral("Merkez"));
    const qint64 branch = addUnit(QStringLiteral("Şube"));
    prepareCard();
    card.edit();
    card.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(branch);
    card.post();

    // The combo is built after the card holds branch's key, so the test checks the name it finds
    // at construction.
    LookupComboEditor *combo = unitCombo();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Şube"));
    EXPECT_NE(qobject_cast<QListView *>(combo->view()), nullptr) << "one column, no header, no grid lines";

    focusEditor(combo);
    // Choosing "Merkez" by its first letter writes centre's key into the card and leaves the card
    // in Edit.
    QTest::keyClick(combo, Qt::Key_M);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Merkez"));
    EXPECT_EQ(card.state(), RecordSet::State::Edit);
    EXPECT_EQ(card.field(QStringLiteral("HARCAMA_BIRIMI")).asInteger(), centre);
}

TEST_F(DataSetBindingTest, LookupOffersEntriesAddedToItsListAtOnce)
{
    units.open();
    addUnit(QStringLiteral("Merkez"));
    prepareCard();
    LookupComboEditor *combo = unitCombo();
    // Only "Merkez" exists so far.
    ASSERT_EQ(combo->count(), 1);

    // Added in the lookup-list editor opened from the card: the same dataset.
    const qint64 added = addUnit(QStringLiteral("Depo"));
    EXPECT_EQ(combo->count(), 2);
    // The item data holds the key as text, so it is compared with QString::number.
    EXPECT_EQ(combo->itemData(combo->findText(QStringLiteral("Depo"))).toString(), QString::number(added));

    // Committed by someone else: offered after the list is read again.
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (900, 'Fabrika')"));
    EXPECT_EQ(combo->findText(QStringLiteral("Fabrika")), -1);
    units.fullRefresh();
    EXPECT_GE(combo->findText(QStringLiteral("Fabrika")), 0);

    // A deleted entry disappears, and a record that still names it shows nothing.
    card.edit();
    // The combo follows a change made directly to the field and shows the entry named by key 900.
    card.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(900);
    ASSERT_EQ(combo->currentText(), QStringLiteral("Fabrika"));
    ASSERT_TRUE(units.locate(QStringLiteral("ID"), 900));
    units.remove();
    EXPECT_EQ(combo->findText(QStringLiteral("Fabrika")), -1);
    // The card still holds 900, but no entry has that key now, so nothing is selected.
    EXPECT_EQ(combo->currentIndex(), -1);
}

// A list just opened holds its first row only: reading it for the items fetches the rest,
// and each name must be offered once.
TEST_F(DataSetBindingTest, LookupOverAListNotYetFetchedOffersEachEntryOnce)
{
    // The rows are inserted from outside before open, so open reads them while fetching only the
    // first. The combo must fetch the other four without listing "Birim 1" twice.
    for (int id = 1; id <= 5; ++id)
        execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (%1, 'Birim %1')").arg(id));
    units.open();
    ASSERT_FALSE(units.fetchedAll());
    prepareCard();
    LookupComboEditor *combo = unitCombo();
    ASSERT_EQ(combo->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo->itemText(i), QStringLiteral("Birim %1").arg(i + 1));
}

TEST_F(DataSetBindingTest, LookupDeleteEmptiesTheFieldOnlyWhenAsked)
{
    units.open();
    const qint64 key = addUnit(QStringLiteral("Merkez"));
    prepareCard();
    card.edit();
    card.field(QStringLiteral("HARCAMA_BIRIMI")).setValue(key);
    LookupComboEditor *combo = unitCombo();
    focusEditor(combo);

    // By default Delete leaves the key in place. After setClearOnDelete(true), the same key makes
    // the field null and clears the selection.
    QTest::keyClick(combo, Qt::Key_Delete);
    EXPECT_EQ(card.field(QStringLiteral("HARCAMA_BIRIMI")).asInteger(), key);
    combo->setClearOnDelete(true);
    QTest::keyClick(combo, Qt::Key_Delete);
    EXPECT_TRUE(card.field(QStringLiteral("HARCAMA_BIRIMI")).isNull());
    EXPECT_EQ(combo->currentIndex(), -1);
}
