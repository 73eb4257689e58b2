// The one-line editors (amount, date, text) against an in-memory record, typed into as the
// user types.

#include "CalendarPopup.h"
#include "CurrencyEditor.h"
#include "DateEditor.h"
#include "EditorTestSupport.h"
#include "Money.h"
#include "SpinEditor.h"
#include "TextEditor.h"
#include "YearEditor.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Builds an amount from hundredths at scale 2; for example, amount(123450) is 1234.50.
Money amount(qint64 hundredths)
{
    return Money::fromScaled(hundredths, 2);
}

} // namespace

class LineEditorsTest : public ::testing::Test
{
protected:
    // Each test starts from a fresh open record with the filter fields and no row yet. The first
    // keystroke into an editor puts it into edit.
    void SetUp() override { addFilterFields(record); }

    Field field(const char *name) { return record.field(QString::fromLatin1(name)); }

    // Types into the editor as the user does after tabbing into it, then leaves it with Enter.
    static void typeAndEnter(QWidget *editor, const QString &text)
    {
        // focusEditor selects the whole text, so typing replaces the previous value. An empty
        // entry is made with Backspace, which erases that selection. Return then leaves the
        // editor.
        focusEditor(editor);
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Declared before window, so the record outlives the editors bound to it when the fixture is
    // destroyed.
    MemDataSet record{QStringLiteral("Tbl_Sorgu")};
    QWidget window;
    RecordedErrors errors;
};

// --- amounts ---------------------------------------------------------------------------

TEST_F(LineEditorsTest, AmountTypedTheTurkishWayIsStoredExactlyAndShownInThePattern)
{
    struct Case {
        const char *typed;
        // An empty stored value means the field must end up null, not zero.
        std::optional<Money> stored;
        const char *shown;
    };
    // Dots are thousands separators and the comma is the decimal separator. For example, "1.234,5"
    // becomes 123450 hundredths, shown as "1.234,50 ". An empty entry is stored as null yet shown
    // as "0,00 ".
    const Case cases[] = {
        {"1234,5", amount(123450), "1.234,50 "},
        {"1.234,5", amount(123450), "1.234,50 "},
        {"1.234.567,89", amount(123456789), "1.234.567,89 "},
        {"-12,25", amount(-1225), "-12,25 "},
        {"0,1", amount(10), "0,10 "},
        {"7", amount(700), "7,00 "},
        {"", std::nullopt, "0,00 "},
    };
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &window);
    // One editor serves every case; each entry replaces the one before it because focusing selects
    // the text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        typeAndEnter(editor, QString::fromUtf8(c.typed));
        if (c.stored)
            EXPECT_EQ(field("TUTAR").value().value<Money>(), *c.stored);
        else
            EXPECT_TRUE(field("TUTAR").isNull());
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(LineEditorsTest, AmountWritesThroughWhileTypingSoAPostNeedsNoCommit)
{
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &window);
    focusEditor(editor);
    QTest::keyClicks(editor, QStringLiteral("99,9"));
    // No commit is made before post: each keystroke that forms an amount has already written it to
    // the field.
    EXPECT_TRUE(record.isEditing()) << "the first keystroke puts the record into edit";
    record.post();
    EXPECT_EQ(field("TUTAR").asMoney(), amount(9990));
    EXPECT_EQ(editor->text(), QStringLiteral("99,90 ")) << "after the post the editor shows the pattern";
}

TEST_F(LineEditorsTest, AmountKeystrokesThatCanNeverMakeAnAmountAreIgnored)
{
    // Each case pairs what is typed with what stays in the editor. Keystrokes that cannot lead to
    // a valid amount are dropped as they come.
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"12a", "12"},         // letters
        {"1,239", "1,23"},     // a third decimal under a two-decimal pattern
        {"1,2,3", "1,23"},     // a second decimal separator
        {"5-", "5"},           // a minus after digits
    };
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &window);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        focusEditor(editor);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.kept));
        // The kept text is committed so that no pending text carries into the next case.
        editor->commit();
    }
}

TEST_F(LineEditorsTest, AmountWithMisplacedThousandsSeparatorIsRefusedNotMisread)
{
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &window);
    // 50 is stored first, giving the refusal a value to fall back to.
    typeAndEnter(editor, QStringLiteral("50"));
    // "1234.5" would read as 12345 if the "." were simply skipped. "1234" went through
    // while it was being typed; it must not stay in the field.
    typeAndEnter(editor, QStringLiteral("1234.5"));
    // One box, for the Enter only; the partial amounts passed through while typing raise none.
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(errors.messages.first(), QStringLiteral("'1234.5' geçerli bir tutar değil."));
    EXPECT_EQ(field("TUTAR").asMoney(), amount(5000)) << "the field keeps its value";
    EXPECT_EQ(editor->text(), QStringLiteral("1234.5")) << "the text stays, to be corrected";
}

TEST_F(LineEditorsTest, FieldNeverHoldsPartOfATextBeingTyped)
{
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &window);
    typeAndEnter(editor, QStringLiteral("50"));
    focusEditor(editor);
    // Trace: "1234" is a complete amount and reaches the field as 123400 hundredths. The "." makes
    // "1234.", which is not an amount, so the field returns to 5000, its value from before the
    // typing. Backspace and then ",5" give "1234,5", which is 123450.
    QTest::keyClicks(editor, QStringLiteral("1234"));
    EXPECT_EQ(field("TUTAR").asMoney(), amount(123400)) << "a complete amount goes through at once";
    QTest::keyClick(editor, Qt::Key_Period);
    EXPECT_EQ(field("TUTAR").asMoney(), amount(5000)) << "\"1234.\" is no amount: the field has its value back";
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral(",5"));
    EXPECT_EQ(field("TUTAR").asMoney(), amount(123450));
    EXPECT_TRUE(errors.messages.isEmpty());
}

// --- refused text ----------------------------------------------------------------------

// An amount, a date and a whole number refused on Enter: the box names the text and has
// nothing beneath it; the text stays, selected, with the focus; every further attempt is
// refused again until the text is corrected, and Escape gives it up.
TEST_F(LineEditorsTest, RefusedTextStaysWithTheFocusUntilCorrectedOrGivenUp)
{
    using Make = std::function<QWidget *(RecordSet *, QWidget *)>;
    // Each case gives the value stored before, how the editor shows it, the refused text with its
    // message, and the correction with the value it stores.
    const struct {
        const char *name;
        const char *field;
        Make make;
        QVariant before;
        const char *shown;
        const char *refused;
        const char *message;
        const char *corrected;
        QVariant stored;
    } cases[] = {
        {"amount", "TUTAR", [](RecordSet *r, QWidget *p) { return new CurrencyEditor(r, QStringLiteral("TUTAR"), p); },
         QVariant::fromValue(amount(5000)), "50,00 ", "1234.5", "'1234.5' geçerli bir tutar değil.", "1.234,5",
         QVariant::fromValue(amount(123450))},
        {"date", "TARIH", [](RecordSet *r, QWidget *p) { return new DateEditor(r, QStringLiteral("TARIH"), p); },
         QDate(2023, 1, 1), "01.01.2023", "31.02.2023", "'31.02.2023' geçerli bir tarih değil.", "28.02.2023",
         QDate(2023, 2, 28)},
        {"whole number", "YIL", [](RecordSet *r, QWidget *p) { return new SpinEditor(r, QStringLiteral("YIL"), p); },
         QVariant::fromValue<qint64>(7), "7", "-", "'-' geçerli bir tam sayı değil.", "-12", QVariant::fromValue<qint64>(-12)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Posting the before value first makes the new editor start by showing it.
        record.edit();
        field(c.field).setValue(c.before);
        record.post();
        // Both the dialog fake's record and the list of messages are reset, so each case counts
        // boxes from zero.
        errors.clear();
        errors.messages.clear();
        QWidget *editor = c.make(&record, &window);
        BoundEditor *bound = BoundEditor::of(editor);
        // An editor that is itself a line edit is used directly; otherwise its child line edit is
        // searched for.
        auto *line = qobject_cast<QLineEdit *>(editor) ? qobject_cast<QLineEdit *>(editor) : editor->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QString::fromUtf8(c.shown));

        focusEditor(editor);
        typeText(editor, QString::fromUtf8(c.refused));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(errors.shown().size(), 1);
        EXPECT_EQ(errors.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(errors.last().icon, Dialogs::Icon::Error);
        EXPECT_TRUE(errors.last().details.isEmpty()) << "no details button for a refused text";
        EXPECT_EQ(line->text(), QString::fromUtf8(c.refused));
        EXPECT_EQ(line->selectedText(), line->text()) << "selected: typing replaces it, the arrows correct it";
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(field(c.field).value(), c.before);
        EXPECT_TRUE(bound->hasPendingEdit());

        // Every attempt to leave or save is refused again.
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(bound->commit());
        EXPECT_FALSE(BoundEditor::commitAll(&window));
        // Four boxes: the first Enter, the second Enter, the direct commit and commitAll.
        EXPECT_EQ(errors.shown().size(), 4);
        EXPECT_EQ(line->text(), QString::fromUtf8(c.refused));

        // Escape gives the text up.
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(line->text(), QString::fromUtf8(c.shown));
        EXPECT_FALSE(bound->hasPendingEdit());
        EXPECT_EQ(field(c.field).value(), c.before);
        // With the pending text given up, nothing under the window refuses a commit.
        EXPECT_TRUE(BoundEditor::commitAll(&window));

        // Refused again, then corrected: the corrected text goes in.
        typeText(editor, QString::fromUtf8(c.refused));
        QTest::keyClick(editor, Qt::Key_Return);
        typeText(editor, QString::fromUtf8(c.corrected));   // replaces the selected text
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(field(c.field).value(), c.stored);
        EXPECT_FALSE(bound->hasPendingEdit());
        // The fifth box is the renewed refusal; the corrected text adds none.
        EXPECT_EQ(errors.shown().size(), 5);
        // The editor is deleted, so the next case's commitAll sees only that case's editor.
        delete editor;
    }
}

TEST_F(LineEditorsTest, EscapeGivesUpWhatWasTypedAndIsLeftToTheWindowOtherwise)
{
    // A dialog is used as the parent so the test can see whether Escape closes the window.
    QDialog dialog;
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &dialog);
    typeAndEnter(editor, QStringLiteral("50"));
    // The post makes 50 the value the field returns to when Escape gives up the typing.
    record.post();
    focusEditor(editor);
    QTest::keyClicks(editor, QStringLiteral("99,9"));
    ASSERT_EQ(field("TUTAR").asMoney(), amount(9990)) << "written through while typing";
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(field("TUTAR").asMoney(), amount(5000)) << "the field has its value from before the typing";
    EXPECT_EQ(editor->text(), QStringLiteral("50,00 "));
    EXPECT_TRUE(dialog.isVisible()) << "the Escape that gave up the text closes nothing";

    // Nothing is pending now, so Escape passes through to the dialog, which closes.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "with nothing to give up, Escape is the window's";
    EXPECT_TRUE(errors.messages.isEmpty());
}

// With the real error box, which takes the focus away and gives it back: one box for each
// attempt, never a box that brings on the next, and the focus back in the refused editor.
TEST_F(LineEditorsTest, RefusalWithTheRealBoxShowsOnceAndLeavingByMouseComesBack)
{
    // The layout makes both editors visible, so the mouse can click the second one.
    auto *layout = new QVBoxLayout(&window);
    auto *date = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    auto *note = new TextEditor(&record, QStringLiteral("ACIKLAMA"), &window);
    layout->addWidget(date);
    layout->addWidget(note);
    // RealBoxes shows real modal boxes until the end of the test. Its destructor puts errors back
    // as the installed dialogs.
    RealBoxes boxes(errors);

    focusEditor(date);
    QTest::keyClicks(date, QStringLiteral("31.02.2023"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("'31.02.2023' geçerli bir tarih değil.")});
    EXPECT_TRUE(date->hasFocus());

    // The click is one attempt to leave, which brings one box. The box taking the focus and
    // handing it back must not count as a second attempt.
    QTest::mouseClick(note, Qt::LeftButton);
    EXPECT_EQ(errors.messages.size(), 2) << "one box for the one attempt to leave";
    EXPECT_TRUE(date->hasFocus()) << "the focus is back in the refused editor";
    EXPECT_EQ(date->text(), QStringLiteral("31.02.2023"));
    EXPECT_TRUE(field("TARIH").isNull());

    // Corrected, the editor lets the focus go.
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("28.02.2023"));
    QTest::mouseClick(note, Qt::LeftButton);
    EXPECT_TRUE(note->hasFocus());
    EXPECT_EQ(field("TARIH").asDate(), QDate(2023, 2, 28));
    // The corrected date lets the focus go without any further box.
    EXPECT_EQ(errors.messages.size(), 2);
}

// A button that the mouse gives the focus acts on its own: a cancel drops the refused
// text without a box, a save that commits first stops on it.
TEST_F(LineEditorsTest, ButtonsClickedWhileARefusedTextStandsDecideThemselves)
{
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &window);
    auto *save = new QPushButton(QStringLiteral("Kaydet"), &window);
    auto *cancel = new QPushButton(QStringLiteral("İptal"), &window);
    for (QWidget *w : {static_cast<QWidget *>(editor), static_cast<QWidget *>(save), static_cast<QWidget *>(cancel)})
        layout->addWidget(w);
    // The save button must take the focus on click; otherwise the click would not try to take the
    // focus from the editor.
    ASSERT_TRUE(save->focusPolicy() & Qt::ClickFocus);
    int saves = 0;
    int cancels = 0;
    QObject::connect(save, &QPushButton::clicked, [&] {
        // Save commits all editors first and posts only when none refuses.
        if (BoundEditor::commitAll(&window)) {
            record.post();
            ++saves;
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, [&] {
        // Cancel commits nothing; it only cancels the record.
        record.cancel();
        ++cancels;
    });
    // 50 is stored and posted before the real boxes are installed, so this setup shows none.
    typeAndEnter(editor, QStringLiteral("50"));
    record.post();
    RealBoxes boxes(errors);

    focusEditor(editor);
    // Each round adds two boxes, one from Tab and one from the save's commitAll, giving counts of
    // 1 and 2, then 3 and 4.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTest::keyClicks(editor, QStringLiteral("1234.5"));   // replaces the selected text
        QTest::keyClick(editor, Qt::Key_Tab);   // refused: the focus stays
        ASSERT_EQ(errors.messages.size(), 2 * attempt + 1);
        ASSERT_TRUE(editor->hasFocus());

        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(errors.messages.size(), 2 * attempt + 2) << "the save's own commit refused it";
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->text(), QStringLiteral("1234.5"));
    }
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    // The focus moving to the cancel button raises no box, and the refused text is dropped while
    // 50,00 comes back.
    EXPECT_EQ(errors.messages.size(), 4) << "cancelling shows nothing";
    EXPECT_EQ(editor->text(), QStringLiteral("50,00 "));
    EXPECT_EQ(field("TUTAR").asMoney(), amount(5000));

    // With nothing refused, the save commits and posts.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(saves, 1);
}

TEST_F(LineEditorsTest, EmptyAmountShowsZeroAndDeleteEmptiesTheField)
{
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &window);
    EXPECT_EQ(editor->text(), QStringLiteral("0,00 "));
    typeAndEnter(editor, QStringLiteral("12,5"));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(field("TUTAR").isNull());
    EXPECT_EQ(editor->text(), QStringLiteral("0,00 "));
}

TEST_F(LineEditorsTest, AmountPatternDecidesDecimalsAndWorksOnIntegerAndFloatFields)
{
    auto *year = new CurrencyEditor(&record, QStringLiteral("YIL"), &window);
    // The pattern "0" has no decimals, so the comma typed below is ignored and "2025,5" is stored
    // as the integer 20255.
    year->setPattern(QStringLiteral("0"));
    EXPECT_EQ(year->text(), QStringLiteral("0"));
    typeAndEnter(year, QStringLiteral("2025,5"));   // no decimals under "0": the comma is ignored
    EXPECT_EQ(field("YIL").value(), QVariant::fromValue<qint64>(20255));
    EXPECT_EQ(year->text(), QStringLiteral("20255"));

    // The instalment entry keeps its total in a floating-point field.
    auto *total = new CurrencyEditor(&record, QStringLiteral("ORAN"), &window);
    // On a float field, "1.234,56" is stored as 1234.56 and shown in the two-decimal pattern.
    typeAndEnter(total, QStringLiteral("1.234,56"));
    EXPECT_DOUBLE_EQ(field("ORAN").asDouble(), 1234.56);
    EXPECT_EQ(total->text(), QStringLiteral("1.234,56 "));
}

// A report's year: plain digits, and nothing at all while it is empty (every year).
TEST_F(LineEditorsTest, EmptyYearShowsNothingAndDeleteEmptiesIt)
{
    auto *year = new YearEditor(&record, QStringLiteral("YIL"), &window);
    // Unlike the amount editor, an empty year shows no text at all, not a zero.
    EXPECT_EQ(year->text(), QString());
    typeAndEnter(year, QStringLiteral("2024"));
    EXPECT_EQ(field("YIL").asInteger(), 2024);
    EXPECT_EQ(year->text(), QStringLiteral("2024"));
    QTest::keyClick(year, Qt::Key_Delete);
    EXPECT_TRUE(field("YIL").isNull());
    EXPECT_EQ(year->text(), QString());
    // Emptied by typing, the same.
    typeAndEnter(year, QStringLiteral("2025"));
    typeAndEnter(year, QString());
    EXPECT_TRUE(field("YIL").isNull());
    EXPECT_EQ(year->text(), QString());
    // And set from elsewhere.
    record.edit();
    // The editor follows changes made to the field from outside, including clearing it.
    field("YIL").setValue(1999);
    EXPECT_EQ(year->text(), QStringLiteral("1999"));
    field("YIL").clear();
    EXPECT_EQ(year->text(), QString());
}

// --- dates -----------------------------------------------------------------------------

TEST_F(LineEditorsTest, DateTypedThroughTheMaskIsDayMonthYear)
{
    const struct {
        const char *typed;
        QDate stored;
    } cases[] = {
        {"05.03.2023", QDate(2023, 3, 5)},
        {"31122024", QDate(2024, 12, 31)},   // the dots come with the mask
        {"29.02.2024", QDate(2024, 2, 29)},
    };
    auto *editor = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // The mask supplies the dots, so "31122024" reads as day, month and year.
        typeAndEnter(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(field("TARIH").asDate(), c.stored);
        EXPECT_EQ(editor->text(), c.stored.toString(QStringLiteral("dd.MM.yyyy")));
    }
    EXPECT_TRUE(errors.messages.isEmpty());
}

// The separator key ends the day or the month typed so far, whichever separator the
// bookkeeper is used to. A two-digit year is 2000-2049 for 00-49 and 1950-1999 for 50-99;
// a day and a month alone are a date of this year.
TEST_F(LineEditorsTest, ShortDatesTypedKeyByKeyAreReadAsABookkeeperMeansThem)
{
    // The day-and-month cases depend on the current year, read at run time.
    const int thisYear = QDate::currentDate().year();
    const struct {
        const char *typed;
        QDate stored;
    } cases[] = {
        {"5.3.26", QDate(2026, 3, 5)},
        {"5.3.2026", QDate(2026, 3, 5)},
        {"05.03.26", QDate(2026, 3, 5)},
        {"0503.26", QDate(2026, 3, 5)},
        {"5,3,26", QDate(2026, 3, 5)},
        {"5/3/26", QDate(2026, 3, 5)},
        {"5-3-26", QDate(2026, 3, 5)},
        {"05..03..26", QDate(2026, 3, 5)},   // a separator after a full part is not a second one
        {"29.2.24", QDate(2024, 2, 29)},
        {"1.1.49", QDate(2049, 1, 1)},
        {"1.1.50", QDate(1950, 1, 1)},
        {"5.3", QDate(thisYear, 3, 5)},
        {"5.3.", QDate(thisYear, 3, 5)},
    };
    auto *editor = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeAndEnter(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(field("TARIH").asDate(), c.stored);
        EXPECT_EQ(editor->text(), c.stored.toString(QStringLiteral("dd.MM.yyyy")));
    }
    EXPECT_TRUE(errors.messages.isEmpty());

    // The way there: each separator closes its part, and the cursor waits in the next.
    focusEditor(editor);
    for (const char *key : {"5", ".", "3", ".", "2", "6"})
        QTest::keyClick(editor, key[0]);
    // The two blanks are the unfilled year positions of the mask. "26" is already a full year and
    // means 2026, so the date has been written through.
    EXPECT_EQ(editor->displayText(), QStringLiteral("05.03.26  "));
    EXPECT_EQ(field("TARIH").asDate(), QDate(2026, 3, 5)) << "written through as soon as it is a date";

    // The keypad's decimal key, which gives "," on a Turkish keyboard.
    focusEditor(editor);
    QTest::keyClick(editor, Qt::Key_1);
    // The keypad's decimal key acts as a separator too. Here 1, 2 and 2027 give 1 February 2027.
    QTest::keyClick(editor, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(editor, Qt::Key_2);
    QTest::keyClick(editor, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClicks(editor, QStringLiteral("2027"));
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(field("TARIH").asDate(), QDate(2027, 2, 1));
}

TEST_F(LineEditorsTest, UnfinishedOrImpossibleDateIsRefusedAsTyped)
{
    // The messages quote the text as the editor holds it after reading the separators; for
    // example, "5.3.2" appears as "05.03.2".
    const struct {
        const char *typed;
        const char *message;
    } cases[] = {
        {"31.02.2023", "'31.02.2023' geçerli bir tarih değil."},
        {"5", "'5' geçerli bir tarih değil."},
        {"5.3.2", "'05.03.2' geçerli bir tarih değil."},
        {"5.3.202", "'05.03.202' geçerli bir tarih değil."},
        {"12.13", "'12.13' geçerli bir tarih değil."},
        {"5..26", "'05.26' geçerli bir tarih değil."},   // the second "." ended nothing
    };
    auto *editor = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    // 1 January 2023 is the value each refusal must leave in place, and Escape brings it back into
    // the editor.
    typeAndEnter(editor, QStringLiteral("01.01.2023"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        errors.messages.clear();
        typeAndEnter(editor, QString::fromLatin1(c.typed));
        ASSERT_EQ(errors.messages.size(), 1);
        EXPECT_EQ(errors.messages.first(), QString::fromUtf8(c.message));
        EXPECT_EQ(field("TARIH").asDate(), QDate(2023, 1, 1));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(editor->text(), QStringLiteral("01.01.2023"));
    }
}

TEST_F(LineEditorsTest, DeleteEmptiesTheDateAndLeavingAnEmptiedMaskStoresNull)
{
    auto *editor = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    typeAndEnter(editor, QStringLiteral("05.03.2023"));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(field("TARIH").isNull());
    // Once emptied, the mask still shows its two dots.
    EXPECT_EQ(editor->text().trimmed(), QStringLiteral(".."));

    typeAndEnter(editor, QStringLiteral("05.03.2023"));
    typeAndEnter(editor, QString());   // everything selected and erased
    EXPECT_TRUE(field("TARIH").isNull());
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(LineEditorsTest, CalendarButtonsClearOrSetTodayAndF4OpensIt)
{
    auto *editor = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    typeAndEnter(editor, QStringLiteral("05.03.2023"));
    CalendarPopup *popup = editor->popup();

    QTest::keyClick(editor, Qt::Key_F4);
    ASSERT_TRUE(popup->isVisible());
    // F4 opens the popup on the date stored in the field.
    EXPECT_EQ(popup->calendar()->selectedDate(), QDate(2023, 3, 5)) << "opens on the field's date";
    popup->clearButton()->click();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(field("TARIH").isNull());

    for (QPushButton *button : {popup->todayButton(), popup->nowButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        // Cancelling first ensures the button, not an earlier click, is what sets the date.
        record.cancel();
        editor->showPopup();
        button->click();
        EXPECT_EQ(field("TARIH").asDate(), QDate::currentDate());
    }
    EXPECT_EQ(popup->todayButton()->text(), QStringLiteral("Bugün"));
    EXPECT_EQ(popup->nowButton()->text(), QStringLiteral("Şimdi"));
    EXPECT_EQ(popup->clearButton()->text(), QStringLiteral("Temizle"));
}

// --- text ------------------------------------------------------------------------------

TEST_F(LineEditorsTest, TextTakesNoMoreThanTheColumnAndEmptyIsNull)
{
    auto *editor = new TextEditor(&record, QStringLiteral("ACIKLAMA"), &window);
    // 12 is the length given to ACIACLAMA in addFilterFields.
    EXPECT_EQ(editor->maxLength(), 12);
    typeAndEnter(editor, QStringLiteral("Kırtasiye ve kağıt"));
    // Only the first 12 characters are kept: nine for "Kırtasiye", the space, then "ve".
    EXPECT_EQ(field("ACIKLAMA").asString(), QStringLiteral("Kırtasiye ve"));
    // Erasing the text stores null, not an empty string.
    typeAndEnter(editor, QString());
    EXPECT_TRUE(field("ACIKLAMA").isNull());
}

TEST_F(LineEditorsTest, PasswordModeMasksWhatIsTypedButStoresIt)
{
    auto *editor = new TextEditor(&record, QStringLiteral("ACIKLAMA"), &window);
    editor->setPasswordMode(true);
    typeAndEnter(editor, QStringLiteral("gizli"));
    EXPECT_EQ(field("ACIKLAMA").asString(), QStringLiteral("gizli"));
    EXPECT_NE(editor->displayText(), QStringLiteral("gizli"));
}

TEST_F(LineEditorsTest, EditorsFollowTheRecordWhenItIsCancelledOrChangedElsewhere)
{
    auto *text = new TextEditor(&record, QStringLiteral("ACIKLAMA"), &window);
    auto *date = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    typeAndEnter(text, QStringLiteral("Kira"));
    record.post();
    typeAndEnter(text, QStringLiteral("Elektrik"));
    // Cancel drops the unposted "Elektrik", and the editor shows the posted "Kira" again.
    record.cancel();
    EXPECT_EQ(text->text(), QStringLiteral("Kira"));

    record.edit();
    field("TARIH").setValue(QDate(2024, 7, 1));
    EXPECT_EQ(date->text(), QStringLiteral("01.07.2024"));
    // Closing the record empties every editor bound to it.
    record.close();
    EXPECT_EQ(text->text(), QString());
}
