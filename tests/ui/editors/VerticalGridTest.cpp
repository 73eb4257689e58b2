// The vertical grid as the instalment entry and the definition windows use it: one record,
// rows of caption and editor, driven from the keyboard.

#include "CheckEditor.h"
#include "CurrencyEditor.h"
#include "DateEditor.h"
#include "EditorTestSupport.h"
#include "Money.h"
#include "SpinEditor.h"
#include "TextComboEditor.h"
#include "TextEditor.h"
#include "VerticalGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// These are row indexes in the order SetUp adds them, with categories counted like rows. Heading
// is 0, Date 1, Amount 2, Currency 3, Year 4 (hidden), Separator 5 (a category with an empty
// caption), Locked 6, Paid 7, Note 8.
enum Rows { Heading, Date, Amount, Currency, Year, Separator, Locked, Paid, Note };

} // namespace

class VerticalGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addFilterFields(record);
        // The layout reparents grid and after to window, and window deletes them. The button comes
        // after the grid, so Tab on the grid's last row reaches it.
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(after);

        grid->addCategory(QStringLiteral("TAKSİT GİRİŞİ"));
        grid->addRow(QStringLiteral("İşlem Tarihi"), new DateEditor(&record, QStringLiteral("TARIH")));
        grid->addRow(QStringLiteral("İşlem Tutarı"), new CurrencyEditor(&record, QStringLiteral("TUTAR")));
        grid->addRow(QStringLiteral("Para Birimi"),
                     new TextComboEditor(&record, QStringLiteral("PARA_BIRIMI"), {QStringLiteral("TL"), QStringLiteral("USD")}));
        grid->addRow(QStringLiteral("Yıl"), new SpinEditor(&record, QStringLiteral("YIL")));
        // Year starts hidden, so keyboard navigation skips it until a test shows it.
        grid->setRowVisible(Year, false);
        grid->addCategory(QString());
        // This row and Note are both bound to ACIKLAMA. ReadOnly together with NotFocusable keeps
        // Enter and Tab from ever stopping on this row.
        grid->addRow(QStringLiteral("Veri Tabanı Adı"), new TextEditor(&record, QStringLiteral("ACIKLAMA")),
                     VerticalGrid::ReadOnly | VerticalGrid::NotFocusable);
        grid->addRow(QStringLiteral("Ödendi"), new CheckEditor(&record, QStringLiteral("ODENDI")));
        grid->addRow(QStringLiteral("Açıklama"), new TextEditor(&record, QStringLiteral("ACIKLAMA")), VerticalGrid::Emphasized);
        // The window must be shown for focus to move at all, and every test starts on the Date
        // row.
        window.show();
        focusEditor(grid->editor(Date)->widget());
    }

    QWidget *editorWidget(int row) { return grid->editor(row)->widget(); }

    // Declared before window, so the editors the grid holds are deleted before the record they
    // point at.
    MemDataSet record{QStringLiteral("Tbl_Taksit")};
    QWidget window;
    VerticalGrid *grid = new VerticalGrid;
    QPushButton *after = new QPushButton(QStringLiteral("Taksitlendir"));
    RecordedErrors errors;
};

TEST_F(VerticalGridTest, EnterAndTabVisitTheRowsThatTakeInputInOrder)
{
    // The expected rows show the rule. Hidden Year, the Separator category and the unfocusable
    // Locked row are skipped. Enter on the last row stays there (Note twice). Tab or Shift+Tab
    // past either end gives -1, because the focus has left the grid.
    const struct {
        const char *name;
        int start;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> visited;
    } cases[] = {
        {"Enter", Date, Qt::Key_Return, Qt::NoModifier, {Amount, Currency, Paid, Note, Note}},
        {"Tab", Date, Qt::Key_Tab, Qt::NoModifier, {Amount, Currency, Paid, Note, -1}},
        {"Shift+Tab", Note, Qt::Key_Backtab, Qt::ShiftModifier, {Paid, Currency, Amount, Date, -1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid->focusRow(c.start);
        ASSERT_EQ(grid->currentRow(), c.start);
        std::vector<int> visited;
        for (size_t i = 0; i < c.visited.size(); ++i) {
            // Keys go to whichever widget has the focus now, because each step moves the focus to
            // another row's editor.
            QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
            visited.push_back(grid->currentRow());
        }
        EXPECT_EQ(visited, c.visited);
    }
    grid->focusRow(Note);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "Tab on the last row goes on to the next control";
}

// Showing Year puts it back between Currency and Paid in the Enter order. Focusing a category row
// is ignored, so the current row stays Year.
TEST_F(VerticalGridTest, AShownRowJoinsTheOrderAndCategoriesNeverTakeTheFocus)
{
    grid->setRowVisible(Year, true);
    grid->focusRow(Currency);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), Year);

    grid->focusRow(Heading);
    EXPECT_EQ(grid->currentRow(), Year) << "a category row cannot be focused";
    EXPECT_TRUE(grid->isCategory(Separator));
    EXPECT_EQ(grid->caption(Heading), QStringLiteral("TAKSİT GİRİŞİ"));
}

TEST_F(VerticalGridTest, EnterCommitsWhatWasTypedBeforeMovingOn)
{
    grid->focusRow(Date);
    QTest::keyClicks(editorWidget(Date), QStringLiteral("05.03.2023"));
    QTest::keyClick(editorWidget(Date), Qt::Key_Return);
    // The amount is typed with a comma decimal. It is stored as 1234.50, which is Money scaled
    // 123450 at 2 places. It is shown as "1.234,50 ", with a dot for thousands and a trailing
    // space.
    QTest::keyClicks(editorWidget(Amount), QStringLiteral("1234,5"));
    QTest::keyClick(editorWidget(Amount), Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), Currency);
    // Both values are already in the record when the focus reaches Currency, so Enter commits
    // before it moves on.
    EXPECT_EQ(record.field(QStringLiteral("TARIH")).asDate(), QDate(2023, 3, 5));
    EXPECT_EQ(record.field(QStringLiteral("TUTAR")).asMoney(), Money::fromScaled(123450, 2));
    EXPECT_EQ(qobject_cast<QLineEdit *>(editorWidget(Amount))->text(), QStringLiteral("1.234,50 "));

}

TEST_F(VerticalGridTest, ARefusedTextKeepsTheFocusInItsRowUntilCorrectedOrGivenUp)
{
    grid->focusRow(Date);
    QTest::keyClicks(editorWidget(Date), QStringLiteral("05.03.2023"));
    QTest::keyClick(editorWidget(Date), Qt::Key_Return);

    // No month thirteen: refused on the way out, and the grid stays on the row.
    grid->focusRow(Date);
    // Month 13 cannot be parsed. Return and Tab each report it once and neither leaves the row,
    // which gives two equal messages. The record keeps the earlier 5 March 2023.
    QTest::keyClicks(editorWidget(Date), QStringLiteral("12.13"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        QTest::keyClick(editorWidget(Date), key);
        EXPECT_EQ(grid->currentRow(), Date);
    }
    EXPECT_EQ(errors.messages, QStringList(2, QStringLiteral("'12.13' geçerli bir tarih değil.")));
    EXPECT_EQ(qobject_cast<QLineEdit *>(editorWidget(Date))->text(), QStringLiteral("12.13."));
    EXPECT_EQ(record.field(QStringLiteral("TARIH")).asDate(), QDate(2023, 3, 5));

    // The window's commit before it acts stops there too, with one box.
    errors.messages.clear();
    QTest::keyClicks(editorWidget(Date), QStringLiteral("12.13"));
    // Moving the focus away by program reports once more and pulls the focus back. commit() then
    // refuses too, so the count is 2 again after the clear.
    grid->focusRow(Amount);   // leaving refuses it once more, the focus comes back
    EXPECT_EQ(grid->currentRow(), Date);
    EXPECT_FALSE(grid->commit());
    EXPECT_EQ(errors.messages.size(), 2);

    // Escape gives the text up; then Enter moves on.
    QTest::keyClick(editorWidget(Date), Qt::Key_Escape);
    // Escape puts back the text of the stored date, so the next Enter has nothing refused to
    // commit.
    EXPECT_EQ(qobject_cast<QLineEdit *>(editorWidget(Date))->text(), QStringLiteral("05.03.2023"));
    QTest::keyClick(editorWidget(Date), Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), Amount);
    // The commit now succeeds and adds no message, so the count stays 2.
    EXPECT_TRUE(grid->commit());
    EXPECT_EQ(errors.messages.size(), 2);
}

TEST_F(VerticalGridTest, RowOptionsLockOrEmphasizeTheValue)
{
    record.edit();
    record.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("2023_09_05"));
    record.post();
    auto *locked = qobject_cast<QLineEdit *>(editorWidget(Locked));
    // The Locked row's options make its editor read-only with no focus, and it still shows the
    // posted value.
    EXPECT_TRUE(locked->isReadOnly());
    EXPECT_EQ(locked->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(locked->text(), QStringLiteral("2023_09_05"));

    QWidget *note = editorWidget(Note);
    // Emphasized makes the editor text bold and blue. Amount, which has no options, is not bold.
    EXPECT_TRUE(note->font().bold());
    EXPECT_EQ(note->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_FALSE(editorWidget(Amount)->font().bold());

    // Setting NoRowOptions undoes every effect on both rows, so the options are removed again and
    // not only applied once at addRow.
    grid->setRowOptions(Note, VerticalGrid::NoRowOptions);
    EXPECT_FALSE(note->font().bold());
    EXPECT_NE(note->palette().color(QPalette::Text), QColor(Qt::blue));
    grid->setRowOptions(Locked, VerticalGrid::NoRowOptions);
    EXPECT_FALSE(locked->isReadOnly());
    EXPECT_NE(locked->focusPolicy(), Qt::NoFocus);
}

TEST_F(VerticalGridTest, CaptionsColumnHasTheGivenWidthAndRowsAreFoundByField)
{
    grid->setCaptionWidth(96);
    // Lets the layout apply the new width before a caption label is measured.
    QApplication::processEvents();
    const QList<QLabel *> captions = grid->findChildren<QLabel *>();
    const auto caption = std::find_if(captions.cbegin(), captions.cend(),
                                      [](QLabel *l) { return l->text() == QStringLiteral("İşlem Tutarı"); });
    ASSERT_NE(caption, captions.cend());
    EXPECT_EQ((*caption)->width(), 96);
    // The lookup ignores case: "tutar" finds TUTAR. For a field bound twice it returns the first
    // row, and for an unknown field it returns -1.
    EXPECT_EQ(grid->rowOf(QStringLiteral("tutar")), Amount);
    EXPECT_EQ(grid->rowOf(QStringLiteral("ACIKLAMA")), Locked) << "the first row of the field";
    EXPECT_EQ(grid->rowOf(QStringLiteral("YOK")), -1);
}
