/*
 * Tests the main window that the fixture opens modeless once the company and ledger data modules
 * exist and the ledger is connected. Each test reaches the window both through openMain and the
 * FRMANAFORM global, drives it through buttons, keys or close, and checks the results on the fake
 * platform (desktop work area, keyboard), the recorded message dialogs and the globals of the
 * child windows. Child windows open modally, so each such test first queues a ModalScript step
 * that inspects and closes the window. Without that step the click would not return.
 */
#include "ShellFixture.h"

#include "DataGrid.h"
#include "Formats.h"
#include "SearchBox.h"
#include "SearchQuery.h"
#include "TFrm_Arama.h"
#include "TFRMHAKKINDA.h"
#include "TFrm_HarcamaRapor1.h"
#include "TFrm_HarcamaRapor2.h"
#include "TFrm_HarcamaTahsilat.h"
#include "TFrm_Harcama_Liste.h"
#include "TFrm_Kullanici.h"
#include "TFrm_TahsilatRapor1.h"
#include "TFrm_TahsilatRapor2.h"
#include "TFrm_Rapor1.h"
#include "TFrm_Tahsilat_Liste.h"
#include "WindowOpener.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class MainWindowTest : public ShellFixture
{
protected:
    // The base setup must run first. The data modules are parented to qApp, so the application
    // owns them. The ledger is connected before any window opens, and the exit test later relies
    // on that connection.
    void SetUp() override
    {
        ShellFixture::SetUp();
        new TFrm_DataModule_Firma(qApp);
        // The returned pointer is not kept. The next line reaches the module only through the
        // Frm_DataModule global.
        new TFrm_DataModule(qApp);
        Frm_DataModule->connectLedger(db.folder(), db.ledgerName());
    }

    // Returns the window that WindowOpener opens modeless. The tests also reach this same window
    // through FRMANAFORM.
    TFRMANAFORM *openMain() { return WindowOpener::openModeless(FRMANAFORM); }
};

TEST_F(MainWindowTest, CreationSetsTheProcessFormats)
{
    FormatSettings other;
    other.decimalSeparator = u'.';
    other.thousandSeparator = u',';
    other.shortDateFormat = "mm/dd/yyyy";
    other.dateSeparator = u'/';
    other.timeSeparator = u'.';
    // Non-default formats are set first, so the expectations show that creating the window resets
    // them. With the defaults, 31 Dec 2023 reads "31.12.2023", and 1234,5 through ",0.00 ;-,0.00 "
    // gives "1.234,50 ", where the trailing space comes from the format's positive section.
    Formats::setSettings(other);
    openMain();
    EXPECT_EQ(Formats::settings(), FormatSettings{});
    EXPECT_EQ(Formats::dateToText(QDate(2023, 12, 31)), "31.12.2023");
    EXPECT_EQ(Formats::formatNumber(",0.00 ;-,0.00 ", Money::parse("1234,5").value()), "1.234,50 ");
}

TEST_F(MainWindowTest, CoversTheWorkAreaFromItsTopLeftCorner)
{
    // With the work area starting at x=60, the frame must start there too and not at the screen's
    // corner.
    platform.desktop().setWorkArea(QRect(60, 0, 1220, 1024)); // task bar at the left
    TFRMANAFORM *w = openMain();
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(60, 0));
    EXPECT_EQ(w->frameGeometry().size(), QSize(1220, 1024));
}

// A single fixed border: system menu and minimize box, no maximize box, and a size the
// user cannot change, while the window still covers the work area.
TEST_F(MainWindowTest, BorderIsFixedWithMinimizeButNoMaximize)
{
    platform.desktop().setWorkArea(QRect(0, 40, 1024, 728)); // task bar at the top
    TFRMANAFORM *w = openMain();
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->frameGeometry(), QRect(0, 40, 1024, 728));

    // Minimum and maximum sizes are equal, so neither a smaller resize nor showMaximized may
    // change the size.
    const QSize size = w->size();
    w->resize(size - QSize(200, 100));
    EXPECT_EQ(w->size(), size);
    w->showMaximized();
    EXPECT_EQ(w->size(), size);
}

TEST_F(MainWindowTest, CapsLockIsSwitchedOnOnlyWhenOff)
{
    platform.keyboard().setCapsLockOn(false);
    openMain();
    // Caps lock was off, so opening the window switches it exactly once.
    EXPECT_EQ(platform.keyboard().switchCalls(), 1);
    EXPECT_TRUE(platform.keyboard().capsLockOn());
    // The window is deleted so that the second open runs creation again, this time with caps lock
    // already on. The call count must stay at 1.
    delete FRMANAFORM;

    openMain();
    EXPECT_EQ(platform.keyboard().switchCalls(), 1);
}

TEST_F(MainWindowTest, EightButtonsInTwoColumnsAndFourRows)
{
    TFRMANAFORM *w = openMain();
    struct Place {
        QToolButton *button;
        const char *caption;
        QPoint at;
    };
    // Columns sit at x=29 and x=165, which is 108 wide plus a 28 gap. Rows sit at y=33, 129, 207
    // and 285: 96 apart at first, then 78. Every button is 108×72.
    const Place places[] = {
        {w->cxButton1, "Harcamalar", {29, 33}},       {w->cxButton2, "Tahsilatlar", {165, 33}},
        {w->cxButton3, "Harcama Rapor 1", {29, 129}}, {w->cxButton4, "Tahsilat Rapor 1", {165, 129}},
        {w->cxButton5, "Harcama Rapor 2", {29, 207}}, {w->cxButton6, "Tahsilat Rapor 2", {165, 207}},
        {w->cxButton7, "Rapor 1", {29, 285}},         {w->cxButton8, "Rapor 2", {165, 285}},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.caption);
        EXPECT_EQ(p.button->text(), QString::fromUtf8(p.caption));
        EXPECT_EQ(p.button->geometry(), QRect(p.at, QSize(108, 72)));
    }
    EXPECT_EQ(w->dxBarManager1Bar1->height(), 49);
    // Drawing the window draws every picture, the disabled forms included.
    EXPECT_FALSE(w->grab().isNull());
}

// Each button opens its window, modally, without a rights check; the global is cleared
// when the window closes.
TEST_F(MainWindowTest, EveryButtonOpensItsWindow)
{
    platform.desktop().setWorkArea(QRect(60, 0, 1220, 1024));
    TFRMANAFORM *w = openMain();
    // The captions are the opened windows' titles, not the buttons' texts. Each global is read
    // through a QDialog** so that one table covers all eight window types.
    const struct {
        QToolButton *button;
        const char *caption;
        QDialog **global;
        bool coversWorkArea;
    } cases[] = {
        {w->cxButton1, "Harcamalar", reinterpret_cast<QDialog **>(&Frm_Harcama_Liste), true},
        {w->cxButton2, "Tahsilatlar", reinterpret_cast<QDialog **>(&Frm_Tahsilat_Liste), true},
        {w->cxButton3, "Harcamalar", reinterpret_cast<QDialog **>(&Frm_HarcamaRapor1), false},
        {w->cxButton4, "Tahsilatlar", reinterpret_cast<QDialog **>(&Frm_TahsilatRapor1), false},
        {w->cxButton5, "Harcamalar", reinterpret_cast<QDialog **>(&Frm_HarcamaRapor2), true},
        {w->cxButton6, "Tahsilatlar", reinterpret_cast<QDialog **>(&Frm_TahsilatRapor2), true},
        {w->cxButton7, "Aylık Rapor", reinterpret_cast<QDialog **>(&Frm_Rapor1), true},
        {w->cxButton8, "Harcamalar-Tahsilatlar", reinterpret_cast<QDialog **>(&Frm_HarcamaTahsilat), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        // A fresh script is made for each button. Its single step must run while the modal window
        // is shown, and close() ends the modal loop so click() returns.
        ModalScript script;
        QString opened;
        script.then([&](QDialog &window) {
            opened = window.windowTitle();
            EXPECT_EQ(&window, *c.global);
            // The lists and most reports cover the work area; the period reports keep
            // their size, centred on the main window.
            if (c.coversWorkArea)
                EXPECT_EQ(window.frameGeometry(), QRect(60, 0, 1220, 1024));
            else
                EXPECT_EQ(window.size(), QSize(687, 473));
            window.close();
        });
        c.button->click();
        EXPECT_EQ(opened, QString::fromUtf8(c.caption));
        // Closing the window must also clear its global, and pendingSteps 0 proves the step
        // actually ran.
        EXPECT_EQ(*c.global, nullptr);
        EXPECT_EQ(script.pendingSteps(), 0);
    }
}

// The search box on the bar: Ctrl+F puts the focus in it, Enter opens "Ara" on the text;
// spaces alone open nothing and say what can be searched for.
TEST_F(MainWindowTest, SearchBoxOnTheBarOpensTheSearch)
{
    // One expense row lets the search for "KIRA" find "Kira Aralık", which shows the match ignores
    // case.
    execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA) "
                                            "values (1, '13.12.2026', 'Kira Aralık', 100)"));
    TFRMANAFORM *w = openMain();
    // The window is made active so the Ctrl+F shortcut reaches it and moves the focus to the
    // search box.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(w->dxBarManager1Bar1->isAncestorOf(w->searchBox));
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->searchBox);

    ModalScript script;
    QStringList seen;
    script.then([&](QDialog &window) {
        auto &search = static_cast<TFrm_Arama &>(window);
        seen << search.searchEdit->text();
        search.cxGrid1->footerText(0);
        for (int row = 0; row < search.cxGrid1->rowCount(); ++row)
            seen << search.cxGrid1->displayText(row, search.cxGrid1->columnIndex(QStringLiteral("ACIKLAMA")));
        window.close();
    });
    QTest::keyClicks(w->searchBox, QStringLiteral("KIRA"));
    QTest::keyClick(w->searchBox, Qt::Key_Return);
    // The first entry is the text that the search window received, and the rest are the
    // descriptions of its rows.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("KIRA"), QStringLiteral("Kira Aralık")}));
    EXPECT_EQ(Frm_Arama, nullptr);

    // Text of spaces only must open no window. It should show exactly one message, the one
    // SearchQuery gives for an empty query.
    w->searchBox->setText(QStringLiteral("   "));
    QTest::keyClick(w->searchBox, Qt::Key_Return);
    EXPECT_EQ(script.unexpectedWindows(), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, SearchQuery::emptyMessage());
}

TEST_F(MainWindowTest, ExitAsksAndOnlyYesDisconnectsAndCloses)
{
    openMain();
    // Answering No must leave the window shown and the ledger still connected.
    dialogs.answer(Dialogs::No);
    FRMANAFORM->dxBarLargeButton1->click();
    EXPECT_EQ(dialogs.last().text, "Programdan çıkmak istiyor musunuz?");
    EXPECT_EQ(dialogs.last().caption, "Uyarı");
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
    EXPECT_EQ(dialogs.last().buttons, Dialogs::Yes | Dialogs::No);
    ASSERT_NE(FRMANAFORM, nullptr);
    EXPECT_TRUE(FRMANAFORM->isVisible());
    EXPECT_TRUE(Frm_DataModule->Database.isConnected());

    // Yes disconnects at once, but the window's deletion is posted. The deferred deletes are
    // flushed before the global is expected to be null.
    dialogs.answer(Dialogs::Yes);
    FRMANAFORM->dxBarLargeButton1->click();
    EXPECT_FALSE(Frm_DataModule->Database.isConnected());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FRMANAFORM, nullptr);
}

TEST_F(MainWindowTest, CloseBoxClosesWithoutAsking)
{
    // Closing through the close box skips the exit question, so no dialog may be recorded.
    openMain()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FRMANAFORM, nullptr);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MainWindowTest, AboutOpensModallyAndEscapeClosesItFromAnyControl)
{
    openMain();
    bool seen = false;
    ModalScript script;
    // The About window opens 369×283 with the focus on cxButton2. Escape sent to the dialog itself
    // must close it.
    script.then([&](QDialog &about) {
        seen = true;
        EXPECT_EQ(&about, FRMHAKKINDA);
        EXPECT_EQ(about.size(), QSize(369, 283));
        EXPECT_EQ(about.focusWidget(), FRMHAKKINDA->cxButton2);
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    FRMANAFORM->dxBarLargeButton3->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(FRMHAKKINDA, nullptr);
    EXPECT_EQ(script.unexpectedWindows(), 0);

    // "&Kapat" closes it too.
    script.then([](QDialog &) { FRMHAKKINDA->cxButton2->click(); });
    FRMANAFORM->dxBarLargeButton3->click();
    EXPECT_EQ(FRMHAKKINDA, nullptr);
    EXPECT_EQ(script.pendingSteps(), 0);
}

TEST_F(MainWindowTest, UserDefinitionsOpenFromTheSettingsMenu)
{
    // The catalogue is connected before the window opens, and the menu item is expected to be
    // enabled then.
    Frm_DataModule_Firma->connectCatalogue(db.folder());
    openMain();
    EXPECT_EQ(FRMANAFORM->dxBarButton1->text(), "Kullanıcı Tanımları");
    ASSERT_TRUE(FRMANAFORM->dxBarButton1->isEnabled());
    QString opened;
    ModalScript script;
    script.then([&](QDialog &window) {
        EXPECT_EQ(&window, Frm_Kullanici);
        opened = window.windowTitle();
        // Clicking cxButton4 ends the modal window, after which the global Frm_Kullanici is
        // expected to be null.
        Frm_Kullanici->cxButton4->click();
    });
    FRMANAFORM->dxBarButton1->trigger();
    EXPECT_EQ(opened, "Kullanıcı Bilgisi");
    EXPECT_EQ(Frm_Kullanici, nullptr);
    EXPECT_EQ(script.pendingSteps(), 0);
    EXPECT_EQ(script.unexpectedWindows(), 0);
    // Opening user definitions records no message dialog, so no right is asked for along the way.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no right is asked for";
}

} // namespace
