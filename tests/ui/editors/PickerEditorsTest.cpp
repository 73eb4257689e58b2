// The editors that pick a value (drop-downs, check box, spin) and what all editors share:
// read-only mode and a record that cannot be written.

#include "CheckEditor.h"
#include "CurrencyEditor.h"
#include "DateEditor.h"
#include "EditorTestSupport.h"
#include "PictureComboEditor.h"
#include "SpinEditor.h"
#include "TextComboEditor.h"
#include "TextEditor.h"

#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

class PickerEditorsTest : public ::testing::Test
{
protected:
    // SetUp runs before each test, so every test starts from a record that addFilterFields has
    // just given its fields.
    void SetUp() override { addFilterFields(record); }

    Field field(const char *name) { return record.field(QString::fromLatin1(name)); }
    // Wraps the write in edit and post so the record is back in browse state afterwards. Editors
    // that are already bound see the value arrive from the record, not from their own input.
    void store(const char *name, const QVariant &value)
    {
        record.edit();
        field(name).setValue(value);
        record.post();
    }

    // The paid-state filter of the report windows.
    PictureComboEditor *paidFilter()
    {
        // The combo is given window as its parent, so window deletes it and the test keeps only a
        // raw pointer. The items are added in this order, which gives TÜMÜ index 0 storing null,
        // ÖDENDİ index 1 storing 1, and ÖDENMEDİ index 2 storing 0. Down and Up step through them
        // in that order.
        auto *combo = new PictureComboEditor(&record, QStringLiteral("ODEME"), &window);
        combo->addValue(QStringLiteral("TÜMÜ"), QVariant());
        combo->addValue(QStringLiteral("ÖDENDİ"), 1);
        combo->addValue(QStringLiteral("ÖDENMEDİ"), 0);
        return combo;
    }

    // Declared before window, so it is destroyed after it. The window deletes its child editors,
    // which point at this record, while the record still exists.
    MemDataSet record{QStringLiteral("Tbl_Sorgu")};
    QWidget window;
    RecordedErrors errors;
};

TEST_F(PickerEditorsTest, PictureComboStoresEachItemsValueAndItsEmptyItemStoresNull)
{
    PictureComboEditor *combo = paidFilter();
    focusEditor(combo);
    EXPECT_EQ(combo->currentText(), QStringLiteral("TÜMÜ")) << "an empty field is the item that stores nothing";

    // The stored values are compared as qint64 although addValue was given plain ints, so the
    // field hands its integers back as 64-bit values.
    const struct {
        Qt::Key key;
        const char *shown;
        QVariant stored;
    } steps[] = {
        {Qt::Key_Down, "ÖDENDİ", QVariant::fromValue<qint64>(1)},
        {Qt::Key_Down, "ÖDENMEDİ", QVariant::fromValue<qint64>(0)},
        {Qt::Key_Up, "ÖDENDİ", QVariant::fromValue<qint64>(1)},
        {Qt::Key_Up, "TÜMÜ", QVariant()},
    };
    // Each keystroke writes to the field at once; no Enter is sent before the value is checked.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.shown);
        QTest::keyClick(combo, step.key);
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(step.shown));
        EXPECT_EQ(field("ODEME").value(), step.stored);
    }
}

// With 0 stored, the combo shows ÖDENMEDİ. With 7 stored, no item matches, and the index is -1,
// the QComboBox value for no current item.
TEST_F(PickerEditorsTest, ComboShowsTheItemOfTheStoredValueAndNothingForAnUnknownOne)
{
    PictureComboEditor *combo = paidFilter();
    store("ODEME", 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("ÖDENMEDİ"));
    store("ODEME", 7);
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(PickerEditorsTest, DeleteEmptiesAComboOnlyWhenTheWindowAsksForIt)
{
    auto *currency = new TextComboEditor(&record, QStringLiteral("PARA_BIRIMI"),
                                         {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"), QStringLiteral("GP")},
                                         &window);
    store("PARA_BIRIMI", QStringLiteral("USD"));
    EXPECT_EQ(currency->currentText(), QStringLiteral("USD"));
    focusEditor(currency);

    // clearOnDelete is off by default, so this Delete changes nothing.
    QTest::keyClick(currency, Qt::Key_Delete);
    EXPECT_EQ(field("PARA_BIRIMI").asString(), QStringLiteral("USD"));

    currency->setClearOnDelete(true);
    QTest::keyClick(currency, Qt::Key_Delete);
    EXPECT_TRUE(field("PARA_BIRIMI").isNull());
    EXPECT_EQ(currency->currentIndex(), -1);

    // The field was null before this key, so the key alone writes EURO.
    QTest::keyClick(currency, Qt::Key_E);   // typing the start of an item picks it
    EXPECT_EQ(field("PARA_BIRIMI").asString(), QStringLiteral("EURO"));
}

TEST_F(PickerEditorsTest, CheckBoxReadsOneAndTrueAsCheckedAndStoresOneOrZero)
{
    // The table fixes how each kind of stored value reads. Integer 1 is checked, while 0 and null
    // are not. A Boolean true or false maps directly. Text is checked for "True" and "1", and
    // "hayır" is not.
    const struct {
        const char *field;
        QVariant stored;
        bool checked;
    } reads[] = {
        {"ODENDI", 1, true},
        {"ODENDI", 0, false},
        {"ODENDI", QVariant(), false},
        {"ONAY", true, true},       // a Boolean column reads as "True"/"False"
        {"ONAY", false, false},
        {"ACIKLAMA", QStringLiteral("True"), true},
        {"ACIKLAMA", QStringLiteral("1"), true},
        {"ACIKLAMA", QStringLiteral("hayır"), false},
    };
    for (const auto &r : reads) {
        SCOPED_TRACE(std::string(r.field) + " " + r.stored.toString().toStdString());
        // The box has no parent and lives on the stack for one iteration. It is built before
        // store, so its state must follow a later change of the record, not only the value present
        // when it was constructed.
        CheckEditor box(&record, QString::fromLatin1(r.field));
        store(r.field, r.stored);
        EXPECT_EQ(box.isChecked(), r.checked);
    }

    // Null counts as unchecked, so the first Space writes 1 and the second writes 0. Both read
    // back as the text "1" and "0".
    auto *paid = new CheckEditor(&record, QStringLiteral("ODENDI"), &window);
    store("ODENDI", QVariant());
    focusEditor(paid);
    QTest::keyClick(paid, Qt::Key_Space);
    EXPECT_EQ(field("ODENDI").asString(), QStringLiteral("1"));
    QTest::keyClick(paid, Qt::Key_Space);
    EXPECT_EQ(field("ODENDI").asString(), QStringLiteral("0"));
}

TEST_F(PickerEditorsTest, SpinTakesAnyWholeNumberStepsAndEmpties)
{
    auto *count = new SpinEditor(&record, QStringLiteral("YIL"), &window);
    focusEditor(count);
    EXPECT_EQ(count->text(), QString());

    // Up from an empty field gives 1, which shows that stepping treats empty as 0.
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(field("YIL").asInteger(), 1) << "an empty field steps from 0";

    focusEditor(count);
    QTest::keyClicks(count, QStringLiteral("-40x"));
    QTest::keyClick(count, Qt::Key_Return);
    // The result is compared as qint64, the same 64-bit form the combo stores.
    EXPECT_EQ(field("YIL").value(), QVariant::fromValue<qint64>(-40)) << "no lower bound; the letter is ignored";
    QTest::keyClick(count, Qt::Key_Down);
    EXPECT_EQ(field("YIL").asInteger(), -41);

    focusEditor(count);
    // 5000000000 is beyond the 32-bit int maximum of 2147483647. That it is stored whole shows the
    // value path is 64-bit.
    QTest::keyClicks(count, QStringLiteral("5000000000"));
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(field("YIL").asInteger(), 5000000000LL) << "no upper bound either";

    // Delete empties both the field and the text, rather than writing 0.
    QTest::keyClick(count, Qt::Key_Delete);
    EXPECT_TRUE(field("YIL").isNull());
    EXPECT_EQ(count->text(), QString());
}

TEST_F(PickerEditorsTest, ReadOnlyEditorsTakeNoInputAndLeaveTheRecordBrowsing)
{
    using Make = std::function<QWidget *(RecordSet *, QWidget *)>;
    // Each row holds a factory that builds one editor kind under the window, plus a value stored
    // before the editor exists. One loop can then run every editor kind through the same keys.
    const struct {
        const char *name;
        const char *field;
        Make make;
        QVariant stored;
    } editors[] = {
        {"text", "ACIKLAMA", [](RecordSet *s, QWidget *p) { return new TextEditor(s, QStringLiteral("ACIKLAMA"), p); }, QStringLiteral("Kira")},
        {"amount", "TUTAR", [](RecordSet *s, QWidget *p) { return new CurrencyEditor(s, QStringLiteral("TUTAR"), p); }, QStringLiteral("5")},
        {"date", "TARIH", [](RecordSet *s, QWidget *p) { return new DateEditor(s, QStringLiteral("TARIH"), p); }, QDate(2023, 3, 5)},
        {"spin", "YIL", [](RecordSet *s, QWidget *p) { return new SpinEditor(s, QStringLiteral("YIL"), p); }, 3},
        {"check", "ODENDI", [](RecordSet *s, QWidget *p) { return new CheckEditor(s, QStringLiteral("ODENDI"), p); }, 0},
        {"combo", "PARA_BIRIMI",
         [](RecordSet *s, QWidget *p) {
             // clearOnDelete is switched on so that Delete would empty this combo; only read-only
             // mode stands in the way.
             auto *c = new TextComboEditor(s, QStringLiteral("PARA_BIRIMI"), {QStringLiteral("TL"), QStringLiteral("USD")}, p);
             c->setClearOnDelete(true);
             return c;
         },
         QStringLiteral("TL")},
    };
    for (const auto &e : editors) {
        SCOPED_TRACE(e.name);
        store(e.field, e.stored);
        QWidget *editor = e.make(&record, &window);
        // setReadOnly is reached through BoundEditor::of, so the same call serves every editor
        // type in the table.
        BoundEditor::of(editor)->setReadOnly(true);
        focusEditor(editor);
        const QVariant before = field(e.field).value();
        // The keys cover what each editor acts on: Delete clears, Space toggles the check box,
        // Down and Up step, and 7 types. Return then tries to commit.
        for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Space, Qt::Key_Down, Qt::Key_Up, Qt::Key_7})
            QTest::keyClick(editor, key);
        QTest::keyClick(editor, Qt::Key_Return);
        // Browse state means none of the keys even started an edit of the record.
        EXPECT_EQ(record.state(), RecordSet::State::Browse);
        EXPECT_EQ(field(e.field).value(), before);
    }
    // Input refused in read-only mode is silent, unlike the closed record in the next test.
    EXPECT_TRUE(errors.messages.isEmpty());
}

// Closing the record before the editors are built means every write attempt fails. Each attempt is
// reported through errors and rolled back in the editor.
TEST_F(PickerEditorsTest, TypingIntoAClosedRecordIsReportedAndUndone)
{
    record.close();
    auto *text = new TextEditor(&record, QStringLiteral("ACIKLAMA"), &window);
    PictureComboEditor *combo = paidFilter();
    focusEditor(text);
    // Three keys make three refusals. The combo's Down adds a fourth, which gives the four equal
    // messages expected below, each naming the record "Tbl_Sorgu".
    QTest::keyClicks(text, QStringLiteral("abc"));
    EXPECT_EQ(text->text(), QString());
    focusEditor(combo);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QStringLiteral("TÜMÜ"));
    // Each of the three keystrokes and the combo's choice was refused.
    EXPECT_EQ(errors.messages, QStringList(4, QStringLiteral("Tbl_Sorgu açık değil.")));
}
