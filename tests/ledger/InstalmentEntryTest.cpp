// The instalment entry window in both modes: its rows and defaults, the preview, what
// "Kaydet" writes (read back through a connection of its own), its refusals, and a save
// that fails half-way.

#include "AmountLimit.h"
#include "BoundEditor.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "LedgerWindowFixture.h"
#include "MemDataSet.h"
#include "Money.h"
#include "Query.h"
#include "ScheduleRowSource.h"
#include "TFrm_Taksit_Giris.h"
#include "VerticalGrid.h"
#include "WindowOpener.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace {

// Holds what differs between the two modes of the instalment entry window, as the parameterised
// tests see it. Each instance is one test parameter.
struct EntryKind
{
    const char *name;
    LedgerKind kind;
    // The value the instalmentMode global holds while the window is open for this kind: 1 for
    // expenses and 2 for collections, going by the two constants below. The tests expect it back
    // at 0 once the window closes.
    int mode;
    QString table;
    QString amountColumn;
    // Both modes' rows are always in the grid, so these are checked by visibility and not by the
    // row count.
    QStringList ownRows;     // shown only in this mode
    QStringList otherRows;   // shown only in the other mode
};

// Its own rows are the collection entry's other rows and the other way round. If a row is added to
// one list, it must also be added to the mirrored list in the other constant.
const EntryKind ExpenseEntry{"harcama", LedgerKind::Expense, 1, QStringLiteral("TBL_HARCAMA"), QStringLiteral("HARCAMA"),
                             {QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("HARCAMA_TURU"), QStringLiteral("HARCAMA_ALT_TURU")},
                             {QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("TAHSILAT_TURU"), QStringLiteral("KIMDEN")}};
const EntryKind CollectionEntry{"tahsilat", LedgerKind::Collection, 2, QStringLiteral("TBL_TAHSILAT"), QStringLiteral("TAHSILAT"),
                                {QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("TAHSILAT_TURU"), QStringLiteral("KIMDEN")},
                                {QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("HARCAMA_TURU"), QStringLiteral("HARCAMA_ALT_TURU")}};

// gtest calls this to print the parameter in failure messages. Without it, the raw bytes of the
// struct would be printed.
void PrintTo(const EntryKind &kind, std::ostream *os)
{
    *os << kind.name;
}

// Shared by the parameterised suite and the plain suite further down, so both open the window and
// type into it in the same way.
class InstalmentEntryFixture : public LedgerWindowFixture
{
protected:
    // Opens the window for the kind as the lists do, runs the step inside it and checks
    // that no window was left over.
    void runEntry(LedgerKind kind, const std::function<void(TFrm_Taksit_Giris &)> &step)
    {
        // The step registered with then() runs inside the window once it is shown. The counts
        // checked after openInstalmentEntry returns show that the step did run and that no other
        // window came up.
        ModalScript script;
        script.then([&](QDialog &window) {
            // Focus moves only in the active window. The focusedRow checks, and the Tab that
            // leaves each editor, depend on this activation.
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            // The cast relies on openInstalmentEntry showing a TFrm_Taksit_Giris as its first
            // modal window.
            step(static_cast<TFrm_Taksit_Giris &>(window));
            // A step stopped by a failed assertion must not leave the test waiting on the window.
            if (window.isVisible()) {
                // Closing here lets openInstalmentEntry return, so a failed step is reported and
                // the run does not hang.
                ADD_FAILURE() << "the step left the window open";
                window.close();
            }
        });
        // Sets the mode for the kind as the lists do and then shows the window, so instalmentMode
        // reads 1 or 2 inside the step.
        openInstalmentEntry(kind);
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(script.unexpectedWindows(), 0);
    }

    // Types into the row's editor as the user does, arriving as Tab does (the old text
    // selected), and leaves it with Tab.
    static void enter(TFrm_Taksit_Giris &window, const QString &field, const QString &text)
    {
        // Focusing the row first makes the editor arrive as Tab would, with its old text selected,
        // so the typed characters replace it instead of being appended. For example, 500 followed
        // by 0 gives 0, not 5000.
        VerticalGrid *grid = window.inputGrid;
        grid->focusRow(grid->rowOf(field));
        QWidget *editor = window.editorOf(field);
        // Each character goes as text with Key_unknown, so Turkish letters and separators such as
        // the comma reach the editor as typed.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Leaving with Tab is what puts the value into Tbl_Taksit. Later checks read the field
        // from the data set, not from the editor.
        QTest::keyClick(editor, Qt::Key_Tab);
    }

    // Empties a row by pressing Delete on its selected text and then leaving with Tab. The cases
    // table below uses it wherever the typed value is null.
    static void clear(TFrm_Taksit_Giris &window, const QString &field)
    {
        VerticalGrid *grid = window.inputGrid;
        grid->focusRow(grid->rowOf(field));
        QTest::keyClick(window.editorOf(field), Qt::Key_Delete);
        QTest::keyClick(window.editorOf(field), Qt::Key_Tab);
    }

    // Compared with rowOf to check which row a warning moved the focus to.
    static int focusedRow(TFrm_Taksit_Giris &window) { return window.inputGrid->currentRow(); }
    static int rowOf(TFrm_Taksit_Giris &window, const QString &field) { return window.inputGrid->rowOf(field); }

    // 500,00 in three, the first on 10 December, later ones on the 5th.
    static void enterDecemberPlan(TFrm_Taksit_Giris &window)
    {
        enter(window, QStringLiteral("TARIH"), QStringLiteral("01.12.2025"));
        enter(window, QStringLiteral("TUTAR"), QStringLiteral("500"));
        enter(window, QStringLiteral("ILK_TAKSIT"), QStringLiteral("10.12.2025"));
        enter(window, QStringLiteral("HER_AYIN"), QStringLiteral("5"));
        enter(window, QStringLiteral("TAKSIT_ADET"), QStringLiteral("3"));
        enter(window, QStringLiteral("ACIKLAMA"), QStringLiteral("Buzdolabı taksitli"));
    }

    // Gives each lookup table one row, with ID 1, so typing a first letter in its combo picks that
    // row. Saved records then carry 1 in every lookup column, as
    // KaydetWritesThePlanWholeUnderTheFirstRecordsKey checks.
    void addLookups()
    {
        for (const char *sql : {
                 "insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (1, 'Kredi Kartı')",
                 "insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (1, 'Merkez')",
                 "insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) values (1, 'Beyaz Eşya')",
                 "insert into TBL_HARCAMA_ALT_TURU (ID, HARCAMA_ALT_TURU) values (1, 'Mutfak')",
                 "insert into TBL_TAHSILAT_BIRIMI (ID, TAHSILAT_BIRIMI) values (1, 'Şube')",
                 "insert into TBL_TAHSILAT_TURU (ID, TAHSILAT_TURU) values (1, 'Satış')",
             })
            outsideExecute(QString::fromUtf8(sql));
    }

    // Reads the first value of a query through the separate outside connection, so what it sees is
    // what was committed and not what a window still holds.
    QString outsideText(const QString &sql) { return outside(sql).toString(); }
};

// Instantiated further down with ExpenseEntry and CollectionEntry, so every TEST_P body runs once
// for each mode.
class InstalmentEntryModes : public InstalmentEntryFixture, public ::testing::WithParamInterface<EntryKind>
{
protected:
    const EntryKind &kind() const { return GetParam(); }
    // Counts the rows of this mode's table through the outside connection. The default condition
    // 1=1 counts them all.
    int rows(const QString &where = QStringLiteral("1=1")) { return outsideCount(kind().table, where); }
};

} // namespace

TEST_P(InstalmentEntryModes, ShowsTheRowsOfItsModeWithTodayAndThirtyDaysAndTheFocusOnTheDate)
{
    // Checks that no earlier test left a mode behind. Otherwise the mode check inside the window
    // would prove nothing.
    ASSERT_EQ(instalmentMode, 0);
    bool ran = false;
    runEntry(kind().kind, [&](TFrm_Taksit_Giris &window) {
        ran = true;
        // The Frm_Taksit_Giris global points to the shown window only while it is open. After
        // close it is checked to be null.
        EXPECT_EQ(Frm_Taksit_Giris, &window);
        EXPECT_EQ(instalmentMode, kind().mode);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Taksit Girişi"));
        VerticalGrid *grid = window.inputGrid;
        EXPECT_EQ(grid->captionWidth(), 106);

        // Lists all 17 rows, both modes' rows included. Row 0 and row 9 (with the empty caption)
        // are category rows.
        const QStringList captions = {
            QStringLiteral("TAKSİT GİRİŞİ"), QStringLiteral("İşlem Tarihi"), QStringLiteral("İşlem Tutarı"),
            QStringLiteral("Para Birimi"), QStringLiteral("Ödeme Aracı"), QStringLiteral("İlk Taksit Tarihi"),
            QStringLiteral("Her Ayın"), QStringLiteral("Vade Aralığı"), QStringLiteral("Taksit Adedi"), QString(),
            QStringLiteral("Açıklama"), QStringLiteral("Harcama Birimi"), QStringLiteral("Harcama Türü"),
            QStringLiteral("Harcama Alt Türü"), QStringLiteral("Tahsilat Birimi"), QStringLiteral("Tahsilat Turu"),
            QStringLiteral("Kimden")};
        ASSERT_EQ(grid->rowCount(), captions.size());
        for (int row = 0; row < grid->rowCount(); ++row)
            EXPECT_EQ(grid->caption(row), captions.at(row)) << row;
        EXPECT_TRUE(grid->isCategory(0));
        EXPECT_TRUE(grid->isCategory(9));
        // Editor class names by row. Category rows have no editor, so they have an empty entry and
        // the loop below skips them.
        const QStringList editors = {
            {}, QStringLiteral("DateEditor"), QStringLiteral("CurrencyEditor"), QStringLiteral("TextComboEditor"),
            QStringLiteral("LookupComboEditor"), QStringLiteral("DateEditor"), QStringLiteral("SpinEditor"),
            QStringLiteral("SpinEditor"), QStringLiteral("SpinEditor"), {}, QStringLiteral("TextEditor"),
            QStringLiteral("LookupComboEditor"), QStringLiteral("LookupComboEditor"), QStringLiteral("LookupComboEditor"),
            QStringLiteral("LookupComboEditor"), QStringLiteral("LookupComboEditor"), QStringLiteral("TextEditor")};
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (!grid->isCategory(row)) {
                EXPECT_EQ(QString::fromLatin1(grid->editor(row)->widget()->metaObject()->className()), editors.at(row)) << row;
            }
        }
        // Only the horizontal bits of the alignment are compared, so a vertical alignment flag
        // does not affect the check.
        EXPECT_EQ(window.editorOf(QStringLiteral("TUTAR"))->property("alignment").toInt() & Qt::AlignHorizontal_Mask,
                  int(Qt::AlignLeft));
        for (const QString &field : kind().ownRows)
            EXPECT_TRUE(grid->isRowVisible(rowOf(window, field))) << field.toStdString();
        for (const QString &field : kind().otherRows)
            EXPECT_FALSE(grid->isRowVisible(rowOf(window, field))) << field.toStdString();

        // Defaults of a new entry: today for both dates, a 30-day interval and TL. Amount, payment
        // means, day of month, count and description start empty.
        MemDataSet &input = *window.Tbl_Taksit;
        const QDate today = QDate::currentDate();
        EXPECT_EQ(input.field(QStringLiteral("TARIH")).asDate(), today);
        EXPECT_EQ(input.field(QStringLiteral("ILK_TAKSIT")).asDate(), today);
        EXPECT_EQ(input.field(QStringLiteral("VADE_ARALIK")).asInteger(), 30);
        EXPECT_EQ(input.field(QStringLiteral("PARA_BIRIMI")).asString(), QStringLiteral("TL")) << "as a new card";
        EXPECT_EQ(window.editorOf(QStringLiteral("PARA_BIRIMI"))->property("currentText").toString(), QStringLiteral("TL"));
        for (const char *empty : {"TUTAR", "ODEME_ARACI", "HER_AYIN", "TAKSIT_ADET", "ACIKLAMA"})
            EXPECT_TRUE(input.field(QLatin1String(empty)).isNull()) << empty;
        // A numeric field rather than a floating-point one, so amounts such as 166,67 are stored
        // exactly.
        EXPECT_EQ(input.field(QStringLiteral("TUTAR")).info().type, FieldType::Numeric) << "an exact amount";
        EXPECT_EQ(focusedRow(window), rowOf(window, QStringLiteral("TARIH")));

        // The window opens these lookup lists itself, and its combos need them open to offer any
        // choices.
        for (DataSet *list : {&ledger.Tbl_HarcamaBirimi, &ledger.Tbl_HarcamaTuru, &ledger.Tbl_HarcamaAltTuru,
                              &ledger.Tbl_OdemeAraci, &ledger.Tbl_TahsilatBirimi, &ledger.Tbl_TahsilatTuru})
            EXPECT_TRUE(list->isActive()) << list->name().toStdString();

        // The preview stays empty until Taksitlendir runs.
        EXPECT_EQ(window.preview().fetchedCount(), 0);
        // cxButton2 is İptal. The checks below show it writes nothing and resets the mode.
        window.cxButton2->click();
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(instalmentMode, 0) << "reset on close";
    EXPECT_EQ(Frm_Taksit_Giris, nullptr);
    EXPECT_EQ(rows(), 0) << "İptal writes nothing";
}

TEST_P(InstalmentEntryModes, TaksitlendirFillsThePreviewAndItsFooter)
{
    runEntry(kind().kind, [&](TFrm_Taksit_Giris &window) {
        enterDecemberPlan(window);
        // cxButton3 is Taksitlendir, which fills the preview from the input as it stands.
        window.cxButton3->click();
        DataGrid *preview = window.previewGrid;
        ASSERT_EQ(preview->rowCount(), 3);
        // 500 divided by 3 is 166,666…: the first two instalments round to 166,67 and the last
        // takes the remainder, 166,66, so the footer sums to exactly 500,00.
        const QStringList expected = {QStringLiteral("10.12.2025"), QStringLiteral("166,67 "),
                                      QStringLiteral("05.01.2026"), QStringLiteral("166,67 "),
                                      QStringLiteral("05.02.2026"), QStringLiteral("166,66 ")};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(preview->displayText(row, column), expected.at(row * 2 + column));
        EXPECT_EQ(preview->footerText(0), QStringLiteral("Taksit Sayısı : 3"));
        EXPECT_EQ(preview->footerText(1), QStringLiteral("500,00 "));
        EXPECT_EQ(preview->columns().at(0).caption, QStringLiteral("Vade Tarihi"));
        EXPECT_EQ(preview->columns().at(1).caption, QStringLiteral("Taksit Tutarı"));
        EXPECT_TRUE(dialogs.shown().isEmpty());

        // A step that stops says why and clears the preview: the rows of an earlier run
        // are not the plan of the input as it stands.
        enter(window, QStringLiteral("TUTAR"), QStringLiteral("0"));
        window.cxButton3->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("İşlem tutarını giriniz."));
        EXPECT_EQ(focusedRow(window), rowOf(window, QStringLiteral("TUTAR")));
        EXPECT_EQ(preview->rowCount(), 0);
        EXPECT_EQ(preview->footerText(0), QStringLiteral("Taksit Sayısı : 0"));
        enter(window, QStringLiteral("TUTAR"), QStringLiteral("500"));
        window.cxButton3->click();
        EXPECT_EQ(preview->rowCount(), 3);
        // Clearing the count stops the run in the same way. This is the second dialog, since the
        // first was never cleared.
        clear(window, QStringLiteral("TAKSIT_ADET"));
        window.cxButton3->click();
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Taksit adedi giriniz."));
        EXPECT_EQ(focusedRow(window), rowOf(window, QStringLiteral("TAKSIT_ADET")));
        EXPECT_EQ(preview->rowCount(), 0);

        // Every run replaces the rows.
        enter(window, QStringLiteral("TUTAR"), QStringLiteral("100"));
        enter(window, QStringLiteral("TAKSIT_ADET"), QStringLiteral("6"));
        window.cxButton3->click();
        EXPECT_EQ(preview->rowCount(), 6);
        EXPECT_EQ(preview->footerText(0), QStringLiteral("Taksit Sayısı : 6"));
        EXPECT_EQ(preview->footerText(1), QStringLiteral("100,00 "));
        EXPECT_EQ(preview->displayText(5, 1), QStringLiteral("16,65 "));
        window.cxButton2->click();
    });
    EXPECT_EQ(rows(), 0);
}

// On an empty table: there is no largest key to number the group after.
TEST_P(InstalmentEntryModes, KaydetWritesThePlanWholeUnderTheFirstRecordsKey)
{
    // The lookup rows are needed so that the single letters typed below select an entry.
    addLookups();
    // The list is opened before saving, so that the record count read after the window closes
    // shows it was refreshed.
    DataSet &list = listDataSet(kind().kind);
    list.open();
    ASSERT_EQ(list.recordCount(), 0);
    runEntry(kind().kind, [&](TFrm_Taksit_Giris &window) {
        enterDecemberPlan(window);
        // U picks USD in the currency combo, as the check on PARA_BIRIMI below confirms.
        enter(window, QStringLiteral("PARA_BIRIMI"), QStringLiteral("U"));
        enter(window, QStringLiteral("ODEME_ARACI"), QStringLiteral("K"));
        if (kind().kind == LedgerKind::Expense) {
            enter(window, QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("M"));
            enter(window, QStringLiteral("HARCAMA_TURU"), QStringLiteral("B"));
            enter(window, QStringLiteral("HARCAMA_ALT_TURU"), QStringLiteral("M"));
        } else {
            enter(window, QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("Ş"));
            enter(window, QStringLiteral("TAHSILAT_TURU"), QStringLiteral("S"));
            enter(window, QStringLiteral("KIMDEN"), QStringLiteral("Ayşe Çınar"));
        }
        // cxButton1 is Kaydet. A save that goes through shows no dialog.
        window.cxButton1->click();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
    });
    EXPECT_EQ(instalmentMode, 0);
    ASSERT_EQ(rows(), 3);
    // With an empty table there is no earlier key. The group is numbered by the smallest ID
    // written, and all three records carry it in TAKSIT_ID.
    const QString first = outsideText(QStringLiteral("select min(ID) from %1").arg(kind().table));
    EXPECT_EQ(rows(QStringLiteral("TAKSIT_ID = %1").arg(first)), 3) << "one group, numbered by its first record";
    // Every record keeps the transaction date 01.12.2025, split into VYIL, VAY and VGUN, and
    // leaves ODENDI null.
    EXPECT_EQ(rows(QStringLiteral("TARIH = '01.12.2025' and ACIKLAMA = 'Buzdolabı taksitli' and PARA_BIRIMI = 'USD' "
                                  "and ODEME_ARACI = 1 and ODENDI is null and VYIL = 2025 and VAY = 12 and VGUN = 1")),
              3);
    const QString lookups = kind().kind == LedgerKind::Expense
        ? QStringLiteral("HARCAMA_BIRIMI = 1 and HARCAMA_TURU = 1 and HARCAMA_ALT_TURU = 1")
        : QStringLiteral("TAHSILAT_BIRIMI = 1 and TAHSILAT_TURU = 1 and KIMDEN = 'Ayşe Çınar'");
    EXPECT_EQ(rows(lookups), 3);
    // Due dates in the order of the preview, with its amounts, adding up to the total.
    EXPECT_EQ(outsideText(QStringLiteral("select list(ODEME_TARIHI || '=' || %1, ' ') from (select * from %2 order by ID)")
                              .arg(kind().amountColumn, kind().table)),
              QStringLiteral("2025-12-10=166.67 2026-01-05=166.67 2026-02-05=166.66"));
    EXPECT_EQ(outsideText(QStringLiteral("select cast(sum(%1) as varchar(30)) from %2").arg(kind().amountColumn, kind().table)),
              QStringLiteral("500.00"));
    EXPECT_EQ(list.recordCount(), 3) << "the list behind the window shows the new records";

    // A second plan is a group of its own, numbered by its own first record.
    list.close();
    runEntry(kind().kind, [&](TFrm_Taksit_Giris &window) {
        enter(window, QStringLiteral("TUTAR"), QStringLiteral("100"));
        enter(window, QStringLiteral("TAKSIT_ADET"), QStringLiteral("2"));
        window.cxButton1->click();
    });
    EXPECT_FALSE(list.isActive()) << "a closed list stays closed";
    ASSERT_EQ(rows(), 5);
    // The smallest ID beyond the first group's three is taken as the first record of the second
    // plan.
    const QString second = outsideText(QStringLiteral("select min(ID) from %1 where ID > %2 + 2").arg(kind().table, first));
    EXPECT_EQ(rows(QStringLiteral("TAKSIT_ID = %1 and ID >= %1").arg(second)), 2);
    // The currency was left as offered, so both records are saved with TL.
    EXPECT_EQ(rows(QStringLiteral("TAKSIT_ID = %1 and PARA_BIRIMI = 'TL'").arg(second)), 2)
        << "a currency left as it was offered is TL";
    EXPECT_EQ(rows(QStringLiteral("TAKSIT_ID = %1").arg(first)), 3);
}

// Names the instantiations by the parameter's name, so each test appears once as harcama and once
// as tahsilat.
INSTANTIATE_TEST_SUITE_P(Modes, InstalmentEntryModes, ::testing::Values(ExpenseEntry, CollectionEntry),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

class InstalmentEntry : public InstalmentEntryFixture
{
protected:
    // Counts TBL_HARCAMA through the outside connection. All the tests below use expense mode.
    int expenses(const QString &where = QStringLiteral("1=1")) { return outsideCount(QStringLiteral("TBL_HARCAMA"), where); }
};

} // namespace

// Each missing or unusable input stops "Taksitlendir" and "Kaydet" alike with its warning,
// the focus on its row, the preview cleared and nothing written; the window stays open
// with what was entered. Only "Kaydet" needs the transaction date.
TEST_F(InstalmentEntry, AnUnusableInputIsRefusedWithItsWarning)
{
    using Edit = std::pair<const char *, const char *>;   // field, typed (null: cleared)
    // Each case lists edits applied in order over a valid plan, the expected warning and the row
    // the focus must land on. Null text means the row is cleared, and savingOnly skips the
    // Taksitlendir button.
    const struct {
        QList<Edit> edits;
        QString message;
        const char *focus;
        // Only the transaction-date case sets this, since Taksitlendir does not need that date.
        bool savingOnly = false;
    } cases[] = {
        {{{"TAKSIT_ADET", nullptr}}, QStringLiteral("Taksit adedi giriniz."), "TAKSIT_ADET"},
        {{{"TAKSIT_ADET", "0"}}, QStringLiteral("Taksit adedi giriniz."), "TAKSIT_ADET"},
        {{{"TAKSIT_ADET", "-3"}}, QStringLiteral("Taksit adedi giriniz."), "TAKSIT_ADET"},
        {{{"TUTAR", "0"}}, QStringLiteral("İşlem tutarını giriniz."), "TUTAR"},
        {{{"TUTAR", nullptr}}, QStringLiteral("İşlem tutarını giriniz."), "TUTAR"},
        {{{"TUTAR", "1.000.000.000"}}, AmountLimit::refusal(), "TUTAR"},
        {{{"TUTAR", "-1.000.000.000"}}, AmountLimit::refusal(), "TUTAR"},
        {{{"TUTAR", "922.337.203.685.477,58"}}, AmountLimit::refusal(), "TUTAR"},
        {{{"ILK_TAKSIT", nullptr}}, QStringLiteral("İlk taksit tarihini giriniz."), "ILK_TAKSIT"},
        {{{"TAKSIT_ADET", "10000"}}, QStringLiteral("Taksit adedi en çok 9.999 olabilir."), "TAKSIT_ADET"},
        {{{"HER_AYIN", "32"}}, QStringLiteral("Her ayın günü en fazla 31 olabilir."), "HER_AYIN"},
        {{{"HER_AYIN", "40"}}, QStringLiteral("Her ayın günü en fazla 31 olabilir."), "HER_AYIN"},
        {{{"HER_AYIN", nullptr}, {"VADE_ARALIK", "0"}}, QStringLiteral("Vade aralığı en az 1 gün olmalıdır."), "VADE_ARALIK"},
        {{{"HER_AYIN", "0"}, {"VADE_ARALIK", "-7"}}, QStringLiteral("Vade aralığı en az 1 gün olmalıdır."), "VADE_ARALIK"},
        {{{"HER_AYIN", nullptr}, {"VADE_ARALIK", nullptr}}, QStringLiteral("Vade aralığı en az 1 gün olmalıdır."),
         "VADE_ARALIK"},
        {{{"TUTAR", "0,01"}, {"TAKSIT_ADET", "360"}}, QStringLiteral("Bir taksit 0,01'den az olamaz; taksit adedini azaltınız."),
         "TAKSIT_ADET"},
        {{{"TUTAR", "100"}, {"TAKSIT_ADET", "360"}}, QStringLiteral("Bir taksit 0,01'den az olamaz; taksit adedini azaltınız."),
         "TAKSIT_ADET"},
        {{{"TARIH", nullptr}}, QStringLiteral("İşlem tarihini giriniz."), "TARIH", true},
    };
    // All cases run in one window, so after each refusal the window must still be usable for the
    // next case.
    runEntry(LedgerKind::Expense, [&](TFrm_Taksit_Giris &window) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.message.toStdString() + " / " + c.edits.constLast().first);
            // Every case is tried with Taksitlendir and then with Kaydet. Both must refuse with
            // the same warning and focus.
            for (QPushButton *button : {window.cxButton3, window.cxButton1}) {
                if (c.savingOnly && button == window.cxButton3)
                    continue;
                SCOPED_TRACE(button->text().toStdString());
                // Starts from a valid plan and a preview of three rows, so the check below that
                // the preview is empty shows the refusal cleared it.
                enterDecemberPlan(window);
                enter(window, QStringLiteral("VADE_ARALIK"), QStringLiteral("30"));
                window.cxButton3->click();
                ASSERT_EQ(window.previewGrid->rowCount(), 3);
                for (const auto &[field, typed] : c.edits) {
                    if (typed)
                        enter(window, QLatin1String(field), QString::fromUtf8(typed));
                    else
                        clear(window, QLatin1String(field));
                }
                // Moving the focus to ACIKLAMA first means a correct focus check proves the
                // warning moved it there.
                window.inputGrid->focusRow(rowOf(window, QStringLiteral("ACIKLAMA")));
                // Cleared so that exactly one dialog per click is counted.
                dialogs.clear();
                button->click();
                ASSERT_EQ(dialogs.shown().size(), 1);
                EXPECT_EQ(dialogs.last().text, c.message);
                EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
                EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
                EXPECT_EQ(focusedRow(window), rowOf(window, QLatin1String(c.focus)));
                EXPECT_TRUE(window.isVisible());
                if (!c.savingOnly) {
                    EXPECT_EQ(window.previewGrid->rowCount(), 0) << "the plan shown before is not this input's";
                }
                // Checks that the refusal left what the user entered in place.
                EXPECT_EQ(window.Tbl_Taksit->field(QStringLiteral("ACIKLAMA")).asString(),
                          QStringLiteral("Buzdolabı taksitli"));
            }
        }
        window.cxButton2->click();
    });
    EXPECT_EQ(expenses(), 0);
}

// The largest amount a record may carry, split into instalments, and the smallest plan
// that still gives every instalment a cent, are written.
TEST_F(InstalmentEntry, TheLargestAmountAndACentAnInstalmentAreSaved)
{
    // 999.999.999,99 in three gives exactly 333.333.333,33 each, and 3,60 in 360 gives 0,01 each.
    // Both go through Kaydet without any Taksitlendir first.
    for (const auto &[total, count] : {std::pair{"999.999.999,99", "3"}, std::pair{"3,60", "360"}}) {
        runEntry(LedgerKind::Expense, [&](TFrm_Taksit_Giris &window) {
            enter(window, QStringLiteral("TUTAR"), QLatin1String(total));
            enter(window, QStringLiteral("TAKSIT_ADET"), QLatin1String(count));
            window.cxButton1->click();
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
        });
    }
    EXPECT_EQ(expenses(QStringLiteral("HARCAMA = 333333333.33")), 3);
    EXPECT_EQ(expenses(QStringLiteral("HARCAMA = 0.01")), 360);
}

// The preview shows the plan and takes no input: what "Kaydet" writes is computed from the
// input, so a cell typed over would show a plan that is not the one saved. Keys, a
// double-click and F2 on a cell open no editor; the cells and their sum stay as computed.
TEST_F(InstalmentEntry, ThePreviewCannotBeTypedOver)
{
    runEntry(LedgerKind::Expense, [&](TFrm_Taksit_Giris &window) {
        enter(window, QStringLiteral("TUTAR"), QStringLiteral("1200"));
        enter(window, QStringLiteral("TAKSIT_ADET"), QStringLiteral("12"));
        window.cxButton3->click();
        DataGrid *preview = window.previewGrid;
        ASSERT_EQ(preview->rowCount(), 12);
        // A copy of the computed plan, compared again after every attempt to change the preview.
        const QList<InstalmentSchedule::Instalment> computed = window.preview().rows();
        EXPECT_TRUE(preview->isReadOnly());

        // The middle band's view is the one that takes keys and clicks on the preview's cells.
        QTableView *view = preview->bandView(GridBand::Middle);
        for (const QString &column : {QStringLiteral("TAKSIT_TUTARI"), QStringLiteral("VADE_TARIHI")}) {
            SCOPED_TRACE(column.toStdString());
            preview->focusCell(column);
            for (const QChar c : QStringLiteral("555"))
                QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // An open cell editor would appear as a QLineEdit in the viewport, so finding none
            // shows no editor opened.
            EXPECT_EQ(view->viewport()->findChild<QLineEdit *>(), nullptr) << "typing opened an editor";
            QTest::keyClick(view, Qt::Key_F2);
            EXPECT_EQ(view->viewport()->findChild<QLineEdit *>(), nullptr) << "F2 opened an editor";
            const QRect cell = view->visualRect(view->currentIndex());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            EXPECT_EQ(view->viewport()->findChild<QLineEdit *>(), nullptr) << "a double-click opened an editor";
            // Return must not reach a default button. The window still being open shows Kaydet did
            // not run.
            QTest::keyClick(view, Qt::Key_Return);
            EXPECT_TRUE(window.isVisible()) << "Enter in the preview saved nothing";
        }
        // Nor does a value set from elsewhere change the rows.
        window.preview().setValue(1, QStringLiteral("555"));
        window.preview().post();
        EXPECT_FALSE(window.preview().isEditing());
        EXPECT_EQ(window.preview().rows(), computed);
        for (int row = 0; row < 12; ++row)
            EXPECT_EQ(preview->displayText(row, 1), QStringLiteral("100,00 ")) << row;
        EXPECT_EQ(preview->footerText(1), QStringLiteral("1.200,00 "));

        // The save writes the twelve computed instalments of 100, as counted after the window
        // closes.
        window.cxButton1->click();
    });
    EXPECT_EQ(expenses(QStringLiteral("HARCAMA = 100")), 12);
}

// The preview of an earlier run is never what is saved: "Kaydet" computes again from the
// input as it stands.
TEST_F(InstalmentEntry, KaydetWritesWhatTheInputGivesNotWhatThePreviewShows)
{
    runEntry(LedgerKind::Expense, [&](TFrm_Taksit_Giris &window) {
        enterDecemberPlan(window);
        window.cxButton3->click();
        ASSERT_EQ(window.previewGrid->rowCount(), 3);

        // Changing the input after Taksitlendir leaves the three-row preview on screen, but Kaydet
        // works from the new values.
        enter(window, QStringLiteral("TUTAR"), QStringLiteral("50"));
        enter(window, QStringLiteral("TAKSIT_ADET"), QStringLiteral("2"));
        window.cxButton1->click();
    });
    // 50 in two gives 25,00 each. The dates still come from the December plan's first date and day
    // 5.
    EXPECT_EQ(outside(QStringLiteral("select list(ODEME_TARIHI || '=' || HARCAMA, ' ') from (select * from TBL_HARCAMA order by ID)"))
                  .toString(),
              QStringLiteral("2025-12-10=25.00 2026-01-05=25.00"));
}

// An insert refused half-way (here by a rule that the test adds to the ledger) leaves no
// record of the plan, shows the database's error and keeps the window open with its
// input; what else the cards' transaction held is left as it was, and the next "Kaydet"
// writes the plan whole.
TEST_F(InstalmentEntry, AnInsertFailingHalfWayLeavesNothingOfThePlan)
{
    // The check refuses only the third instalment's due date, so two records of the plan are
    // inserted before the insert fails.
    outsideExecute(QStringLiteral("alter table TBL_HARCAMA add constraint CK_TEST_THIRD check (ODEME_TARIHI <> '05.02.2026')"));
    // Something of another window still waiting in the cards' transaction.
    Query &tmp = ledger.Tbl_Tmp;
    // An insert left pending in the cards' transaction through Tbl_Tmp, standing for another
    // window's unsaved work.
    tmp.setSql({QStringLiteral("insert into TBL_TAHSILAT (ID, ACIKLAMA) values (99, 'bekleyen')")});
    tmp.execQuery();

    runEntry(LedgerKind::Expense, [&](TFrm_Taksit_Giris &window) {
        enterDecemberPlan(window);
        window.cxButton1->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_TRUE(dialogs.last().details.contains(QStringLiteral("CK_TEST_THIRD"))) << dialogs.last().details.toStdString();
        EXPECT_TRUE(window.isVisible());
        // The amount typed is still in the input. fromScaled(500, 0) is 500 with no decimal
        // places.
        EXPECT_EQ(window.Tbl_Taksit->field(QStringLiteral("TUTAR")).asMoney(), Money::fromScaled(500, 0));
        EXPECT_EQ(window.previewGrid->rowCount(), 3) << "the preview shows the plan that was refused";

        // Not even the cards' own transaction sees a record of the plan.
        Query &look = ledger.Tbl_Tmp;
        look.setSql({QStringLiteral("select count(*) from TBL_HARCAMA")});
        look.execQuery();
        EXPECT_EQ(look.value(0).toInt(), 0);
        look.setSql({QStringLiteral("select count(*) from TBL_TAHSILAT where ID = 99")});
        look.execQuery();
        // The pending collection record outlived that undo, so the failed save did not roll back
        // the whole transaction.
        EXPECT_EQ(look.value(0).toInt(), 1) << "the other window's record is still waiting";
        look.close();

        // With the check dropped, the same Kaydet in the same window writes all three records.
        outsideExecute(QStringLiteral("alter table TBL_HARCAMA drop constraint CK_TEST_THIRD"));
        dialogs.clear();
        window.cxButton1->click();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
    });
    EXPECT_EQ(expenses(), 3);
    // The retried plan is numbered by its own first record, just as on a first save.
    EXPECT_EQ(expenses(QStringLiteral("TAKSIT_ID = (select min(ID) from TBL_HARCAMA)")), 3);
}

TEST_F(InstalmentEntry, ClosedFromOutsideTheModeIsResetAndNothingWritten)
{
    runEntry(LedgerKind::Collection, [&](TFrm_Taksit_Giris &window) {
        enterDecemberPlan(window);
        window.cxButton3->click();
        // Closed by the window itself rather than by a button, which must still reset the mode and
        // write nothing.
        window.close();
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(instalmentMode, 0);
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_TAHSILAT")), 0);
}

// Opened without a mode (no list set one), the window has no table to write to.
TEST_F(InstalmentEntry, WithoutAModeNothingIsWritten)
{
    // Opened straight through WindowOpener, so no mode was set. The rows of both modes stay
    // hidden, and Kaydet shows an error instead of writing.
    ModalScript script;
    script.then([&](QDialog &dialog) {
        auto &window = static_cast<TFrm_Taksit_Giris &>(dialog);
        for (const char *field : {"HARCAMA_BIRIMI", "TAHSILAT_BIRIMI", "KIMDEN"})
            EXPECT_FALSE(window.inputGrid->isRowVisible(rowOf(window, QLatin1String(field)))) << field;
        enterDecemberPlan(window);
        window.cxButton1->click();
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        window.cxButton2->click();
    });
    WindowOpener::openModal(Frm_Taksit_Giris);
    EXPECT_EQ(script.pendingSteps(), 0);
    EXPECT_EQ(expenses(), 0);
    EXPECT_EQ(outsideCount(QStringLiteral("TBL_TAHSILAT")), 0);
}
