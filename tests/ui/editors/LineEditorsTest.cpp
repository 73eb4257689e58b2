// The one-line editors (amount, date, text) against an in-memory record, typed into as the
// user types.

#include "CalendarPopup.h"
#include "CurrencyEditor.h"
#include "DateEditor.h"
#include "EditorTestSupport.h"
#include "Money.h"
#include "TextEditor.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Money amount(qint64 hundredths)
{
    return Money::fromScaled(hundredths, 2);
}

} // namespace

class LineEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override { addFilterFields(record); }

    Field field(const char *name) { return record.field(QString::fromLatin1(name)); }

    // Types into the editor as the user does after tabbing into it, then leaves it with Enter.
    static void typeAndEnter(QWidget *editor, const QString &text)
    {
        focusEditor(editor);
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    MemDataSet record{QStringLiteral("Tbl_Sorgu")};
    QWidget window;
    RecordedErrors errors;
};

// --- amounts ---------------------------------------------------------------------------

TEST_F(LineEditorsTest, AmountTypedTheTurkishWayIsStoredExactlyAndShownInThePattern)
{
    struct Case {
        const char *typed;
        std::optional<Money> stored;
        const char *shown;
    };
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
    EXPECT_TRUE(record.isEditing()) << "the first keystroke puts the record into edit";
    record.post();
    EXPECT_EQ(field("TUTAR").asMoney(), amount(9990));
    EXPECT_EQ(editor->text(), QStringLiteral("99,90 ")) << "after the post the editor shows the pattern";
}

TEST_F(LineEditorsTest, AmountKeystrokesThatCanNeverMakeAnAmountAreIgnored)
{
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
        editor->commit();
    }
}

TEST_F(LineEditorsTest, AmountWithMisplacedThousandsSeparatorIsRefusedNotMisread)
{
    auto *editor = new CurrencyEditor(&record, QStringLiteral("TUTAR"), &window);
    typeAndEnter(editor, QStringLiteral("50"));
    // "1234.5" would read as 12345 if the "." were simply skipped.
    typeAndEnter(editor, QStringLiteral("1234.5"));
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(errors.messages.first(), QStringLiteral("'1234.5' geçerli bir tutar değil."));
    EXPECT_EQ(field("TUTAR").asMoney(), amount(5000)) << "the field keeps its value";
    EXPECT_EQ(editor->text(), QStringLiteral("50,00 ")) << "the editor shows the field again";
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
    year->setPattern(QStringLiteral("0"));
    EXPECT_EQ(year->text(), QStringLiteral("0"));
    typeAndEnter(year, QStringLiteral("2025,5"));   // no decimals under "0": the comma is ignored
    EXPECT_EQ(field("YIL").value(), QVariant::fromValue<qint64>(20255));
    EXPECT_EQ(year->text(), QStringLiteral("20255"));

    // The instalment entry keeps its total in a floating-point field.
    auto *total = new CurrencyEditor(&record, QStringLiteral("ORAN"), &window);
    typeAndEnter(total, QStringLiteral("1.234,56"));
    EXPECT_DOUBLE_EQ(field("ORAN").asDouble(), 1234.56);
    EXPECT_EQ(total->text(), QStringLiteral("1.234,56 "));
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
        typeAndEnter(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(field("TARIH").asDate(), c.stored);
        EXPECT_EQ(editor->text(), c.stored.toString(QStringLiteral("dd.MM.yyyy")));
    }
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(LineEditorsTest, UnfinishedOrImpossibleDateIsRefusedAndTheFieldKeepsItsDate)
{
    const struct {
        const char *typed;
        const char *message;
    } cases[] = {
        {"05.03.20", "'05.03.20__' geçerli bir tarih değil."},
        {"31.02.2023", "'31.02.2023' geçerli bir tarih değil."},
        {"5", "'5_.__.____' geçerli bir tarih değil."},
    };
    auto *editor = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    typeAndEnter(editor, QStringLiteral("01.01.2023"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        errors.messages.clear();
        typeAndEnter(editor, QString::fromLatin1(c.typed));
        ASSERT_EQ(errors.messages.size(), 1);
        EXPECT_EQ(errors.messages.first(), QString::fromUtf8(c.message));
        EXPECT_EQ(field("TARIH").asDate(), QDate(2023, 1, 1));
        EXPECT_EQ(editor->text(), QStringLiteral("01.01.2023"));
    }
}

TEST_F(LineEditorsTest, DeleteEmptiesTheDateAndLeavingAnEmptiedMaskStoresNull)
{
    auto *editor = new DateEditor(&record, QStringLiteral("TARIH"), &window);
    typeAndEnter(editor, QStringLiteral("05.03.2023"));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(field("TARIH").isNull());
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
    EXPECT_EQ(popup->calendar()->selectedDate(), QDate(2023, 3, 5)) << "opens on the field's date";
    popup->clearButton()->click();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(field("TARIH").isNull());

    for (QPushButton *button : {popup->todayButton(), popup->nowButton()}) {
        SCOPED_TRACE(button->text().toStdString());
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
    EXPECT_EQ(editor->maxLength(), 12);
    typeAndEnter(editor, QStringLiteral("Kırtasiye ve kağıt"));
    EXPECT_EQ(field("ACIKLAMA").asString(), QStringLiteral("Kırtasiye ve"));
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
    record.cancel();
    EXPECT_EQ(text->text(), QStringLiteral("Kira"));

    record.edit();
    field("TARIH").setValue(QDate(2024, 7, 1));
    EXPECT_EQ(date->text(), QStringLiteral("01.07.2024"));
    record.close();
    EXPECT_EQ(text->text(), QString());
}
