#pragma once

#include "CardPreparation.h"
#include "LedgerWindowFixture.h"
#include "RecordCard.h"
#include "TFrm_Harcama_Kart.h"
#include "TFrm_Tahsilat_Kart.h"
#include "WindowOpener.h"

#include <QPushButton>

#include <functional>

// What differs between the two cards, as the tests see it.
struct CardKind
{
    const char *name;
    LedgerKind kind;
    QString table;
    QString amountColumn;
    std::function<void()> open;   // opens the card modally
};

inline const CardKind ExpenseCard{"harcama", LedgerKind::Expense, QStringLiteral("TBL_HARCAMA"),
                                  QStringLiteral("HARCAMA"), [] { WindowOpener::openModal(Frm_Harcama_Kart); }};
inline const CardKind CollectionCard{"tahsilat", LedgerKind::Collection, QStringLiteral("TBL_TAHSILAT"),
                                     QStringLiteral("TAHSILAT"), [] { WindowOpener::openModal(Frm_Tahsilat_Kart); }};

inline void PrintTo(const CardKind &kind, std::ostream *os)
{
    *os << kind.name;
}

// Opens the card, runs the step inside it and checks that no window was left over.
class CardFixture : public LedgerWindowFixture
{
protected:
    void runCard(const CardKind &kind, const std::function<void(RecordCard &)> &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            // Focus moves only in the active window.
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            step(static_cast<RecordCard &>(window));
            // A step stopped by a failed assertion must not leave the test waiting on the card.
            if (window.isVisible()) {
                ADD_FAILURE() << "the step left the card open";
                window.close();
            }
        });
        kind.open();
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(script.unexpectedWindows(), 0);
    }

    // Types into an editor of the card as the user does (Turkish letters too), then
    // leaves it with Tab.
    static void type(RecordCard &card, const QString &column, const QString &text)
    {
        QWidget *editor = card.editorOf(column);
        editor->setFocus(Qt::TabFocusReason);
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
    }

    static void typeText(QWidget *widget, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Two committed expenses and one collection, as the lists would show them.
    void addRecords()
    {
        outsideExecute(QStringLiteral(
            "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, TAKSIT_ID, ODEME_TARIHI, ODENDI) "
            "values (1, '05.03.2026', 'Kira Mart', 'USD', 1500.25, 7, '10.03.2026', 1)"));
        outsideExecute(QStringLiteral("insert into TBL_HARCAMA (ID, ACIKLAMA) values (2, 'Elektrik')"));
        outsideExecute(QStringLiteral(
            "insert into TBL_TAHSILAT (ID, TARIH, ACIKLAMA, KIMDEN, PARA_BIRIMI, TAHSILAT, TAKSIT_ID, ODEME_TARIHI, ODENDI) "
            "values (1, '05.03.2026', 'Satış', 'Ayşe Çınar', 'USD', 1500.25, 7, '10.03.2026', 1)"));
        outsideExecute(QStringLiteral("alter sequence GEN_TBL_HARCAMA_ID restart with 10"));
        outsideExecute(QStringLiteral("alter sequence GEN_TBL_TAHSILAT_ID restart with 10"));
    }
};
