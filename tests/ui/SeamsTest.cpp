/*
 * Tests for the program's UI seams: how WindowOpener runs modal windows under a ModalScript, how
 * ErrorGuard turns any thrown failure into one error box, how RightsCheck warns on a refused
 * right, and how Dialogs answers both on screen and when scripted. ScriptedDialogs records every
 * box instead of showing it and returns queued answers in order, so most tests create one first.
 * Scripts nest: the newest living ModalScript handles each opened window, and a window with no
 * step left is closed and counted. Skin::activateTurkishTexts must succeed before the standard
 * button texts are Turkish.
 */
#include "DataError.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "Money.h"
#include "RightsCheck.h"
#include "ScriptedDialogs.h"
#include "Skin.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"
#include "WindowOpener.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <new>

namespace {

// A window that opens a nested window of the same kind from its button.
class NestingDialog : public QDialog
{
public:
    // The depth is the nesting level; the button opens another window of this kind at depth + 1
    // only while the depth is below 2, so at most three windows open, at depths 0, 1 and 2.
    explicit NestingDialog(int depth) : m_depth(depth)
    {
        button = new QPushButton(QStringLiteral("Aç"), this);
        // The handler is connected through ErrorGuard, so a failure inside the nested window is
        // shown as a box rather than escaping the click.
        ErrorGuard::connect(button, &QPushButton::clicked, this, [this] {
            if (m_depth < 2)
                WindowOpener::openModal(inner, m_depth + 1);
        });
    }
    // Public so a script step can click it.
    QPushButton *button;
    // Passed to openModal as the slot for the open window; the tests expect it set while that
    // window is open and null again once it closes.
    static NestingDialog *inner;
    static NestingDialog *outer;

private:
    int m_depth;
};
// Both start null, and every test expects them back at null, so the next test starts from a clean
// state.
NestingDialog *NestingDialog::inner = nullptr;
NestingDialog *NestingDialog::outer = nullptr;

// The inner window opens and runs its step inside the click of the outer step, which gives the
// order outer, inner, outer closing.
TEST(ModalOpener, ScriptActsInsideNestedWindowsAndGlobalsAreClearedOnClose)
{
    ModalScript script;
    QStringList seen;
    script
        .then([&](QDialog &w) {
            seen << "dış";
            EXPECT_EQ(&w, NestingDialog::outer);
            EXPECT_TRUE(w.isModal());
            NestingDialog::outer->button->click(); // opens the inner window, runs the next step
            // The click returns only after the inner window has closed, so its pointer is already
            // cleared here.
            EXPECT_EQ(NestingDialog::inner, nullptr);
            seen << "dış kapanıyor";
            w.close();
        })
        .then([&](QDialog &w) {
            seen << "iç";
            EXPECT_EQ(&w, NestingDialog::inner);
            EXPECT_NE(NestingDialog::outer, nullptr);
            w.close();
        });
    // Returns only once the outer window has closed.
    WindowOpener::openModal(NestingDialog::outer, 0);
    EXPECT_EQ(seen, (QStringList{"dış", "iç", "dış kapanıyor"}));
    EXPECT_EQ(NestingDialog::outer, nullptr);
    EXPECT_EQ(script.unexpectedWindows(), 0);
}

TEST(ModalOpener, WindowWithoutAStepIsClosedAndCounted)
{
    ModalScript script;
    // Depth 5 opens nothing from its button, and with no step queued the script closes the window
    // itself and counts it as unexpected.
    WindowOpener::openModal(NestingDialog::outer, 5);
    EXPECT_EQ(script.unexpectedWindows(), 1);
    EXPECT_EQ(NestingDialog::outer, nullptr);
}

// A script made while another lives takes the windows over until it ends; the other one
// then goes on with its own steps and its own counts.
TEST(ModalOpener, ScriptsNestAndTheOuterOneGoesOnWhenTheInnerEnds)
{
    QStringList seen;
    ModalScript outer;
    outer.then([&](QDialog &w) {
        seen << "dış";
        w.close();
    });
    {
        ModalScript inner;
        inner.then([&](QDialog &w) {
            seen << "iç";
            w.close();
        });
        // The first window uses the inner script's only step.
        WindowOpener::openModal(NestingDialog::outer, 5);
        WindowOpener::openModal(NestingDialog::outer, 5);   // no step left in the inner script
        EXPECT_EQ(inner.pendingSteps(), 0);
        EXPECT_EQ(inner.unexpectedWindows(), 1);
        // Both windows count as opened, including the one closed as unexpected.
        EXPECT_EQ(inner.opened().size(), 2);
        EXPECT_EQ(outer.pendingSteps(), 1) << "the outer script's step waits";
    }
    // With the inner script gone, the outer one handles windows again and its waiting step runs
    // now.
    WindowOpener::openModal(NestingDialog::outer, 5);
    EXPECT_EQ(seen, (QStringList{"iç", "dış"}));
    EXPECT_EQ(outer.pendingSteps(), 0);
    EXPECT_EQ(outer.unexpectedWindows(), 0);
    EXPECT_EQ(outer.opened().size(), 1) << "only the window it ran its step in";

    // One that ends before a script made after it leaves that one in charge.
    auto *early = new ModalScript;
    ModalScript late;
    // Deleting a script made earlier must not take the windows back from one made later.
    delete early;
    WindowOpener::openModal(NestingDialog::outer, 5);
    // The window goes to the later script, so only its count rises.
    EXPECT_EQ(late.unexpectedWindows(), 1);
    EXPECT_EQ(outer.unexpectedWindows(), 0);
}

TEST(ErrorGuard, DatabaseErrorStopsTheStepAndShowsItsMessageAndDetails)
{
    ScriptedDialogs dialogs;
    Dialogs::setProgramTitle("Nurv Harcama 1.0.1");
    QStringList steps;
    // Returns false when the step throws; the throw ends the step, so the second entry is never
    // added.
    const bool finished = ErrorGuard::run(nullptr, [&] {
        steps << "birinci";
        // The engine code is matched to its own Turkish text, and the raw status text goes into
        // the box's details.
        throw DbError::fromStatusText("Database already opened with engine instance, incompatible with current",
                                      {GdsCode::EngineInstanceIncompatible});
        steps << "ikinci";
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(steps, QStringList{"birinci"});
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogs.last().caption, "Nurv Harcama 1.0.1");
    EXPECT_TRUE(dialogs.last().text.contains("başka bir program")) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().details.contains("incompatible with current"));
}

TEST(ErrorGuard, FailuresOutsideTheProgramsOwnErrorsAreToldInTurkish)
{
    ScriptedDialogs dialogs;
    const struct {
        const char *name;
        std::function<void()> step;
        const char *text;
        const char *details;
    } cases[] = {
        {"tutar", [] { (void)(Money::fromRaw(std::numeric_limits<qint64>::max()) + Money::fromRaw(1)); },
         "Tutar, bir tutarın alabileceği en büyük değeri aşıyor; işlem yarıda kesildi.", ""},
        {"bellek", [] { throw std::bad_alloc(); }, "Bellek yetersiz; işlem yarıda kesildi.", ""},
        {"veri", [] { throw DataError(QStringLiteral("Düzenlenecek kayıt yok.")); }, "Düzenlenecek kayıt yok.", ""},
        {"başka", [] { throw std::runtime_error("bozuk"); }, "Beklenmeyen bir hata oluştu; işlem yarıda kesildi.", "bozuk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the single recorded box belongs to this step alone.
        dialogs.clear();
        EXPECT_FALSE(ErrorGuard::run(nullptr, c.step));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(dialogs.last().details, QString::fromUtf8(c.details));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    }
}

TEST(ErrorGuard, ConnectedHandlerKeepsTheWindowAndNothingEscapes)
{
    ScriptedDialogs dialogs;
    QWidget window;
    auto *button = new QPushButton(&window);
    int runs = 0;
    // The handler throws on every click; the guard catches each one, so the second click still
    // runs and the window stays open.
    ErrorGuard::connect(button, &QPushButton::clicked, &window, [&] {
        ++runs;
        throw std::runtime_error("bozuk");
    });
    window.show();
    button->click();
    button->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(window.isVisible());
}

TEST(RightsCheck, RefusalIsAWarningAndGrantIsSilent)
{
    ScriptedDialogs dialogs;
    TestDatabase db;
    TFrm_DataModule_Firma catalogue;
    catalogue.connectCatalogue(db.folder());
    // Clears the add right on every user row before the users table is opened, so the check reads
    // the refusal.
    execute(db.catalogueFile(), "update KULLANICI set EKLE = FALSE");
    catalogue.Tbl_Kullanicilar.open();

    // A refusal shows one warning box with only Ok.
    EXPECT_FALSE(RightsCheck::allowed(nullptr, RightsCheck::Add));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Yetkiniz Yok !");
    EXPECT_EQ(dialogs.last().caption, "Uyarı");
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogs.last().buttons, Dialogs::Buttons(Dialogs::Ok));

    EXPECT_TRUE(RightsCheck::allowed(nullptr, RightsCheck::Delete));
    EXPECT_TRUE(RightsCheck::allowed(nullptr, RightsCheck::Change));
    // Granted rights show nothing, so the count stays at the single warning.
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// A question whose buttons say what they do: the box shows the texts given and the standard
// Turkish text for the others, the buttons give their own answers, and Escape gives Cancel.
TEST(Dialogs, ButtonsOfTheirOwnTextAnswerAsTheirButtonsAndEscapeCancels)
{
    // Needed for the standard Turkish texts below, such as the Cancel and Ok texts.
    ASSERT_TRUE(Skin::activateTurkishTexts());
    const Dialogs::Message question{.text = QStringLiteral("Tüm taksitler silinecek !"),
                                    .caption = QStringLiteral("Dikkat"),
                                    .icon = Dialogs::Icon::Warning,
                                    .buttons = Dialogs::Yes | Dialogs::No | Dialogs::Cancel,
                                    .buttonTexts = {{Dialogs::Yes, QStringLiteral("Tüm Taksitler")},
                                                    {Dialogs::No, QStringLiteral("Yalnız Bu Kayıt")}}};
    // A button with a text in buttonTexts shows that text; the others fall back to the standard
    // text.
    EXPECT_EQ(Dialogs::buttonText(question, Dialogs::Yes), QStringLiteral("Tüm Taksitler"));
    EXPECT_EQ(Dialogs::buttonText(question, Dialogs::Cancel), QStringLiteral("İptal"));
    EXPECT_EQ(Dialogs::buttonText(question, Dialogs::Ok), QStringLiteral("Tamam"));

    const struct {
        const char *press;      // a button's text, or "Escape"
        Dialogs::Button answer;
    } cases[] = {{"Tüm Taksitler", Dialogs::Yes},
                 {"Yalnız Bu Kayıt", Dialogs::No},
                 {"İptal", Dialogs::Cancel},
                 {"Escape", Dialogs::Cancel}};
    WidgetDialogs real;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.press);
        QStringList shown;
        // Zero delay runs this once the box's own modal loop is running, so the active modal
        // widget is the box.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *button : box->buttons()) {
                // The ampersand marks a keyboard shortcut and is removed before comparing.
                shown << button->text().remove(u'&');
                // A text of its own comes without the standard picture of yes or no.
                if (button->text().remove(u'&') != QStringLiteral("İptal")) {
                    // Only Cancel keeps its standard text, so it is the one button allowed an
                    // icon.
                    EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
                }
            }
            // Escape must return Cancel without any button being clicked.
            if (qstrcmp(c.press, "Escape") == 0) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *button : box->buttons())
                if (button->text().remove(u'&') == QString::fromUtf8(c.press))
                    button->click();
        });
        // Blocks until the timer's press closes the box, then returns the answer of the button
        // pressed.
        EXPECT_EQ(real.message(nullptr, question), c.answer);
        // Sorted so the check does not depend on the order in which the box lists its buttons.
        shown.sort();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Tüm Taksitler"), QStringLiteral("Yalnız Bu Kayıt"),
                                      QStringLiteral("İptal")}));
    }
}

// The scripted boxes record the texts and answer by a button's text as a user reads it;
// unscripted, a question that offers Cancel is cancelled, as Escape does.
TEST(Dialogs, ScriptedBoxesAnswerByTheTextOfAButton)
{
    ScriptedDialogs dialogs;
    const QMap<Dialogs::Button, QString> texts{{Dialogs::Yes, QStringLiteral("Tüm Taksitler")},
                                               {Dialogs::No, QStringLiteral("Yalnız Bu Kayıt")},
                                               {Dialogs::Cancel, QStringLiteral("Vazgeç")}};
    const auto ask = [&] {
        return Dialogs::ask(nullptr, QStringLiteral("Tüm taksitler silinecek !"), QStringLiteral("Dikkat"),
                            Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No | Dialogs::Cancel, texts);
    };
    // Answers are used in the order they are queued, by a button's shown text or by the button
    // itself.
    dialogs.answer(QStringLiteral("Yalnız Bu Kayıt"));
    dialogs.answer(QStringLiteral("Vazgeç"));
    dialogs.answer(Dialogs::Yes);
    EXPECT_EQ(ask(), Dialogs::No);
    EXPECT_EQ(ask(), Dialogs::Cancel);
    EXPECT_EQ(ask(), Dialogs::Yes);
    // With the queue empty and Cancel offered, the answer is Cancel.
    EXPECT_EQ(ask(), Dialogs::Cancel) << "unscripted";
    ASSERT_EQ(dialogs.shown().size(), 4);
    EXPECT_EQ(dialogs.last().buttonTexts, texts);

    // A text no button shows is a fault of the script: the harmless answer, and it is told.
    dialogs.answer(QStringLiteral("Evet"));
    // The unmatched text gets the Cancel answer and is kept for the test to see.
    EXPECT_EQ(ask(), Dialogs::Cancel);
    EXPECT_EQ(dialogs.unmatchedAnswers(), QStringList{QStringLiteral("Evet")});
    dialogs.answer(QStringLiteral("Evet"));
    // The same text matches here because these Yes and No buttons keep their standard Turkish
    // texts.
    EXPECT_EQ(Dialogs::ask(nullptr, QStringLiteral("?"), QStringLiteral("Onay"), Dialogs::Icon::Question,
                           Dialogs::Yes | Dialogs::No),
              Dialogs::Yes) << "standard buttons answer by their Turkish text";
}

TEST(Skin, QtOwnButtonsSpeakTurkish)
{
    ASSERT_TRUE(Skin::activateTurkishTexts());
    // Buttons made by Qt itself pick up the Turkish texts once they are active.
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&'), "Evet");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove('&'), "Hayır");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "İptal");
}

} // namespace
