/*
 * Builds the main window: a fixed toolbar with the settings menu, recurring entries, about, a
 * search box and exit, then a panel of eight buttons laid out from the kButtons table, and finally
 * FormCreate, which sets the number and date formats, covers the desktop work area and turns Caps
 * Lock on. Every button and menu action is wired through ErrorGuard::connect, so an error thrown
 * by its handler reaches the error guard. Most actions open a modal window through WindowOpener;
 * backup and restore go to BackupActions. showRecurringPosting lazily adds a status bar line and
 * keeps the last result for its "Kayıtları Gör" button.
 */
#include "TFRMANAFORM.h"

#include "BackupActions.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "Formats.h"
#include "Keyboard.h"
#include "Pictures.h"
#include "PostedRecordsWindow.h"
#include "PlatformServices.h"
#include "SearchBox.h"
#include "TFrm_DataModule.h"
#include "TFrm_DuzenliIslemler.h"
#include "TFrm_Firma_Tanimlari.h"
#include "TFRMHAKKINDA.h"
#include "TFrm_HarcamaRapor1.h"
#include "TFrm_HarcamaRapor2.h"
#include "TFrm_HarcamaTahsilat.h"
#include "TFrm_Harcama_Liste.h"
#include "TFrm_Kullanici.h"
#include "TFrm_Rapor1.h"
#include "TFrm_TahsilatRapor1.h"
#include "TFrm_TahsilatRapor2.h"
#include "TFrm_Tahsilat_Liste.h"
#include "WindowOpener.h"
#include "WindowPlacement.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

// Starts null; Startup checks it after the login window closes and ends the process when it is
// still null.
TFRMANAFORM *FRMANAFORM = nullptr;

namespace {

// One panel button: member receives the created button, column and row index kColumnX and kRowY,
// and open runs on click.
struct ButtonPlace {
    QToolButton *TFRMANAFORM::*member;
    const char *caption;
    int column;
    int row;
    Pictures::ButtonIcon icon;
    void (*open)();
};

// Two columns and four rows, at the pixel positions the bookkeepers know.
constexpr int kColumnX[] = {29, 165};
// Column 1 and row 2, for example, place a button at (165, 207), and every button is 108×72.
constexpr int kRowY[] = {33, 129, 207, 285};
constexpr QSize kButtonSize(108, 72);

// The order matters: each button's object name is built from its entry's index, so the first entry
// becomes cxButton1. The lambdas capture nothing, which lets them convert to plain function
// pointers.
const ButtonPlace kButtons[] = {
    {&TFRMANAFORM::cxButton1, "Harcamalar", 0, 0, Pictures::ButtonIcon::Expenses,
     [] { WindowOpener::openModal(Frm_Harcama_Liste); }},
    {&TFRMANAFORM::cxButton2, "Tahsilatlar", 1, 0, Pictures::ButtonIcon::Collections,
     [] { WindowOpener::openModal(Frm_Tahsilat_Liste); }},
    {&TFRMANAFORM::cxButton3, "Harcama Rapor 1", 0, 1, Pictures::ButtonIcon::PieReport,
     [] { WindowOpener::openModal(Frm_HarcamaRapor1); }},
    {&TFRMANAFORM::cxButton4, "Tahsilat Rapor 1", 1, 1, Pictures::ButtonIcon::PieReport,
     [] { WindowOpener::openModal(Frm_TahsilatRapor1); }},
    {&TFRMANAFORM::cxButton5, "Harcama Rapor 2", 0, 2, Pictures::ButtonIcon::PivotReport,
     [] { WindowOpener::openModal(Frm_HarcamaRapor2); }},
    {&TFRMANAFORM::cxButton6, "Tahsilat Rapor 2", 1, 2, Pictures::ButtonIcon::PivotReport,
     [] { WindowOpener::openModal(Frm_TahsilatRapor2); }},
    {&TFRMANAFORM::cxButton7, "Rapor 1", 0, 3, Pictures::ButtonIcon::YearReport,
     [] { WindowOpener::openModal(Frm_Rapor1); }},
    {&TFRMANAFORM::cxButton8, "Rapor 2", 1, 3, Pictures::ButtonIcon::Statement,
     [] { WindowOpener::openModal(Frm_HarcamaTahsilat); }},
};

// A tool button with its caption under a 24×24 picture; the minimum width of 64 stops short
// captions from making narrow buttons.
QToolButton *largeButton(QToolBar *bar, const QString &caption, Pictures::BarIcon icon)
{
    auto *button = new QToolButton(bar);
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(Pictures::barIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(64);
    return button;
}

} // namespace

// With CustomizeWindowHint only the listed hints apply, so the window gets a title bar, system
// menu, minimize and close, but no maximize button.
TFRMANAFORM::TFRMANAFORM(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FRMANAFORM"));
    setWindowTitle(QStringLiteral("Nurv Yazılım - Nurv Harcama Programı Sürüm : 1.0.1"));
    setWindowIcon(Pictures::programIcon());
    WindowPlacement::setMainWindow(this);
    buildBar();
    buildButtons();
    // Runs last, once the bar and the panel exist.
    FormCreate();
}

TFRMANAFORM::~TFRMANAFORM() = default;

void TFRMANAFORM::buildBar()
{
    dxBarManager1Bar1 = new QToolBar(QStringLiteral("Ana Menü"), this);
    dxBarManager1Bar1->setMovable(false);
    dxBarManager1Bar1->setFloatable(false);
    // Both the bar and the window refuse context menus, since QMainWindow's default context menu
    // offers to hide toolbars.
    dxBarManager1Bar1->setContextMenuPolicy(Qt::PreventContextMenu);
    dxBarManager1Bar1->setFixedHeight(49);
    addToolBar(Qt::TopToolBarArea, dxBarManager1Bar1);
    // The window offers no way to hide the bar.
    setContextMenuPolicy(Qt::NoContextMenu);

    pm_ayarlar = new QMenu(this);
    dxBarButton1 = pm_ayarlar->addAction(QStringLiteral("Kullanıcı Tanımları"));
    dxBarButton1->setToolTip(dxBarButton1->text());
    dxBarButton2 = pm_ayarlar->addAction(QStringLiteral("Şirketim"));
    dxBarButton2->setToolTip(dxBarButton2->text());
    pm_ayarlar->addSeparator();
    dxBarButton3 = pm_ayarlar->addAction(QStringLiteral("Yedekle"));
    dxBarButton3->setToolTip(QStringLiteral("Firmanın veri tabanını şimdi yedekler"));
    dxBarButton4 = pm_ayarlar->addAction(QStringLiteral("Yedekten Geri Yükle…"));
    dxBarButton4->setToolTip(QStringLiteral("Firmanın veri tabanını seçilen bir yedekten geri yükler"));
    // The handlers may throw (BackupActions does), and ErrorGuard::connect hands such errors to
    // the error guard.
    ErrorGuard::connect(dxBarButton1, &QAction::triggered, this, [this] { dxBarButton1Click(); });
    ErrorGuard::connect(dxBarButton2, &QAction::triggered, this, [this] { dxBarButton2Click(); });
    ErrorGuard::connect(dxBarButton3, &QAction::triggered, this, [this] { dxBarButton3Click(); });
    ErrorGuard::connect(dxBarButton4, &QAction::triggered, this, [this] { dxBarButton4Click(); });

    dxBarLargeButton9 = largeButton(dxBarManager1Bar1, QStringLiteral("Ayarlar"), Pictures::BarIcon::Settings);
    dxBarLargeButton9->setObjectName(QStringLiteral("dxBarLargeButton9"));
    dxBarLargeButton9->setMenu(pm_ayarlar);
    // With MenuButtonPopup the arrow opens the menu directly, while a click on the body emits
    // clicked, which dxBarLargeButton9Click turns into the same menu at the cursor.
    dxBarLargeButton9->setPopupMode(QToolButton::MenuButtonPopup);
    recurringButton = largeButton(dxBarManager1Bar1, QStringLiteral("Düzenli İşlemler"), Pictures::BarIcon::Recurring);
    recurringButton->setObjectName(QStringLiteral("recurringButton"));
    recurringButton->setToolTip(QStringLiteral("Her ay, her yıl ya da belli günlerde bir tekrarlanan harcama ve tahsilatlar"));
    dxBarLargeButton3 = largeButton(dxBarManager1Bar1, QStringLiteral("Hakkında"), Pictures::BarIcon::About);
    dxBarLargeButton3->setObjectName(QStringLiteral("dxBarLargeButton3"));
    dxBarLargeButton1 = largeButton(dxBarManager1Bar1, QStringLiteral("Programdan Çıkış"), Pictures::BarIcon::Exit);
    dxBarLargeButton1->setObjectName(QStringLiteral("dxBarLargeButton1"));

    // The expanding spacer pushes the exit button to the bar's right end; the search box sits just
    // left of it.
    auto *spacer = new QWidget(dxBarManager1Bar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    dxBarManager1Bar1->addWidget(dxBarLargeButton9);
    dxBarManager1Bar1->addWidget(recurringButton);
    dxBarManager1Bar1->addSeparator();
    dxBarManager1Bar1->addWidget(dxBarLargeButton3);
    dxBarManager1Bar1->addSeparator();
    searchBox = new SearchBox(dxBarManager1Bar1);
    dxBarManager1Bar1->addWidget(searchBox);
    dxBarManager1Bar1->addWidget(spacer);
    dxBarManager1Bar1->addSeparator();
    dxBarManager1Bar1->addWidget(dxBarLargeButton1);

    ErrorGuard::connect(dxBarLargeButton9, &QToolButton::clicked, this, [this] { dxBarLargeButton9Click(); });
    // Recurring entries open their window directly, without a member handler.
    ErrorGuard::connect(recurringButton, &QToolButton::clicked, this, [] { WindowOpener::openModal(Frm_DuzenliIslemler); });
    ErrorGuard::connect(dxBarLargeButton3, &QToolButton::clicked, this, [this] { dxBarLargeButton3Click(); });
    ErrorGuard::connect(dxBarLargeButton1, &QToolButton::clicked, this, [this] { dxBarLargeButton1Click(); });
}

void TFRMANAFORM::buildButtons()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    QPalette window = panel->palette();
    // The panel is filled with the Base colour instead of the usual Window colour.
    window.setColor(QPalette::Window, palette().color(QPalette::Base));
    panel->setPalette(window);
    for (const ButtonPlace &place : kButtons) {
        // A tool button, so that the picture sits above the caption and long captions
        // ("Tahsilat Rapor 1") keep the whole width.
        auto *button = new QToolButton(panel);
        button->setText(QString::fromUtf8(place.caption));
        button->setIcon(Pictures::buttonIcon(place.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // &place - kButtons is the entry's index, so the names run cxButton1 to cxButton8 in table
        // order.
        button->setObjectName(QStringLiteral("cxButton%1").arg(&place - kButtons + 1));
        // Absolute geometry, with no layout, so the buttons keep their positions whatever the
        // panel's size.
        button->setGeometry(QRect(QPoint(kColumnX[place.column], kRowY[place.row]), kButtonSize));
        button->setIconSize(QSize(32, 32));
        button->setCursor(Qt::PointingHandCursor);
        // The lists and reports open without a rights check.
        ErrorGuard::connect(button, &QToolButton::clicked, this, place.open);
        // Stores the button in the field named by the entry, so code elsewhere can reach cxButton1
        // to cxButton8.
        this->*place.member = button;
    }
    setCentralWidget(panel);
}

void TFRMANAFORM::FormCreate()
{
    // The Turkish settings every window relies on ("." thousands, "," decimals,
    // dd.mm.yyyy dates, HH:mm:ss times) are the defaults of FormatSettings.
    Formats::setSettings(FormatSettings{});

    // Kept so that showEvent can cover the same area again without asking the desktop.
    m_workArea = Platform::services().desktop.workArea();
    WindowPlacement::coverWorkArea(this, m_workArea);

    Keyboard &keyboard = Platform::services().keyboard;
    // Switched only when off, so a Caps Lock already on is left alone.
    if (!keyboard.capsLockOn())
        keyboard.switchCapsLockOn();
}

void TFRMANAFORM::showRecurringPosting(const RecurringPosting::Result &result)
{
    // Kept as a copy; the button's lambda reads it when clicked, so it always opens the latest
    // result.
    m_lastPosting = result;
    // The status bar widgets are made on the first call only; later calls just update text and
    // visibility.
    if (!postingLine) {
        postingLine = new QLabel(this);
        postingLine->setObjectName(QStringLiteral("postingLine"));
        postingButton = new QToolButton(this);
        postingButton->setObjectName(QStringLiteral("postingButton"));
        postingButton->setText(QStringLiteral("Kayıtları Gör"));
        postingButton->setCursor(Qt::PointingHandCursor);
        ErrorGuard::connect(postingButton, &QToolButton::clicked, this,
                            [this] { WindowOpener::openModal(Frm_DuzenliKayitlar, m_lastPosting); });
        statusBar()->addWidget(postingLine, 1);
        statusBar()->addPermanentWidget(postingButton);
    }
    QString text = RecurringPosting::summary(result);
    // A summary S with notices A and B gives "S — A B"; with an empty summary only "A B" is shown.
    if (!result.notices.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" — ")) + result.notices.join(u' ');
    postingLine->setText(text);
    postingLine->setToolTip(text);
    // The button is shown only when there are records or notices to list.
    postingButton->setVisible(!result.posted.isEmpty() || !result.notices.isEmpty());
}

void TFRMANAFORM::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the program's own showing; a window restored by the user stays where it is.
    if (event->spontaneous())
        return;
    // Uses the area stored by FormCreate, not a fresh query.
    WindowPlacement::coverWorkArea(this, m_workArea);
}

void TFRMANAFORM::dxBarLargeButton1Click()
{
    // Any answer other than Yes, closing the box included, keeps the program running.
    if (Dialogs::ask(this, QStringLiteral("Programdan çıkmak istiyor musunuz?"), QStringLiteral("Uyarı"),
                     Dialogs::Icon::Information, Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return;
    // The shared database is disconnected before the window closes.
    Frm_DataModule->Database.disconnect();
    close();
}

void TFRMANAFORM::dxBarButton2Click()
{
    WindowOpener::openModal(Frm_Firma_Tanimlari);
}

void TFRMANAFORM::dxBarButton3Click()
{
    BackupActions::backUpNow(this);
}

void TFRMANAFORM::dxBarButton4Click()
{
    BackupActions::restoreFromBackup(this);
}

void TFRMANAFORM::dxBarLargeButton3Click()
{
    WindowOpener::openModal(FRMHAKKINDA);
}

void TFRMANAFORM::dxBarButton1Click()
{
    WindowOpener::openModal(Frm_Kullanici);
}

void TFRMANAFORM::dxBarLargeButton9Click()
{
    // The menu pops up at the mouse position, not under the button.
    pm_ayarlar->popup(QCursor::pos());
}
