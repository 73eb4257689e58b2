#include "TFrm_Giris.h"

#include "DailyBackup.h"
#include "DataError.h"
#include "DatabaseSettings.h"
#include "DataSet.h"
#include "DatabaseFiles.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "ExportChoice.h"
#include "PrintHeading.h"
#include "LeftoverFiles.h"
#include "LinkLabel.h"
#include "PasswordHash.h"
#include "Pictures.h"
#include "PlatformServices.h"
#include "ProgramInfo.h"
#include "Query.h"
#include "RecurringRun.h"
#include "RememberedLogin.h"
#include "Session.h"
#include "ShellLinks.h"
#include "Skin.h"
#include "StoredAliases.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "TFRMANAFORM.h"
#include "Transaction.h"
#include "WindowOpener.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFrm_Giris *Frm_Giris = nullptr;

namespace {

// The aliases under which the old access layer kept connection parameters; removed at
// every start so that nothing stored there overrides the connections' own settings.
const QString kCatalogueAlias = QStringLiteral("Nurv_Harcama_Firma_101");
const QString kLedgerAlias = QStringLiteral("Nurv_Harcama_101");

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TFrm_Giris::TFrm_Giris(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_Giris"));
    setWindowTitle(QStringLiteral("Nurv Yazılım - Nurv Harcama Programı 1.0.1"));
    setWindowIcon(Pictures::programIcon());
    buildLayout();
    FormCreate();
}

TFrm_Giris::~TFrm_Giris() = default;

void TFrm_Giris::buildLayout()
{
    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setEditable(true);
    cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // The code is looked up whole and case-sensitively: no completion that would turn a
    // typed "de" into "DEMO" behind the user's back. The list stays for choosing.
    cxComboBox1->setCompleter(nullptr);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxTextEdit1 = new QLineEdit(this);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new QLineEdit(this);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    cb1 = new QCheckBox(QStringLiteral("Kullanıcı Bilgilerini Anımsa "), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    cxButton1 = new QPushButton(QStringLiteral("&Tamam"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("İ&ptal"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    // Enter presses only the focused button (see keyPressEvent), never a default one.
    for (QPushButton *button : {cxButton1, cxButton2}) {
        button->setAutoDefault(false);
        button->setMinimumSize(88, 26);
    }

    auto *group = new QGroupBox(QStringLiteral(" Kullanıcı Girişi "), this);
    auto *picture = new QLabel(group);
    picture->setPixmap(Pictures::loginPicture(QSize(64, 80)));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    fields->addWidget(new QLabel(QStringLiteral("Firma Kodu :"), group), 0, 0);
    fields->addWidget(cxComboBox1, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı:"), group), 1, 0);
    fields->addWidget(cxTextEdit1, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Şifre           :"), group), 2, 0);
    fields->addWidget(cxTextEdit2, 2, 1);
    fields->addWidget(cb1, 3, 1);
    fields->setColumnMinimumWidth(1, 200);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(12, 14, 14, 10);
    groupLayout->setSpacing(14);
    groupLayout->addWidget(picture);
    groupLayout->addLayout(fields, 1);

    auto *maker = new QLabel(ProgramInfo::MakerName, this);
    QFont bold = maker->font();
    bold.setBold(true);
    maker->setFont(bold);
    auto *phones = new QLabel(QStringLiteral("Tel : %1    Gsm : %2").arg(ProgramInfo::MakerPhone, ProgramInfo::MakerGsm), this);
    Label23 = new LinkLabel(ProgramInfo::MakerWeb, this);
    Label23->setObjectName(QStringLiteral("Label23"));
    Label25 = new LinkLabel(ProgramInfo::MakerEmail, this);
    Label25->setObjectName(QStringLiteral("Label25"));
    auto *links = new QHBoxLayout;
    links->setSpacing(16);
    links->addWidget(Label23);
    links->addWidget(Label25);
    links->addStretch();
    auto *makerBox = new QVBoxLayout;
    makerBox->setSpacing(2);
    makerBox->addWidget(maker);
    makerBox->addWidget(phones);
    makerBox->addLayout(links);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(makerBox, 1);
    bottom->addLayout(buttons);
    bottom->setAlignment(buttons, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(group);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(cxComboBox1, cxTextEdit1);
    setTabOrder(cxTextEdit1, cxTextEdit2);
    setTabOrder(cxTextEdit2, cb1);
    setTabOrder(cb1, cxButton2);
    setTabOrder(cxButton2, cxButton1);
    Label23->setFocusPolicy(Qt::NoFocus);
    Label25->setFocusPolicy(Qt::NoFocus);

    for (QWidget *w : {static_cast<QWidget *>(cxComboBox1), static_cast<QWidget *>(cxTextEdit1),
                       static_cast<QWidget *>(cxTextEdit2), static_cast<QWidget *>(cxButton1)})
        w->installEventFilter(this);
    cxComboBox1->lineEdit()->installEventFilter(this);

    ErrorGuard::connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    ErrorGuard::connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });
    ErrorGuard::connect(Label23, &LinkLabel::clicked, this, [this] { Label23Click(); });
    ErrorGuard::connect(Label25, &LinkLabel::clicked, this, [this] { Label25Click(); });
    cxComboBox1->setFocus();
}

void TFrm_Giris::FormCreate()
{
    // The modules live for the whole run, owned by the application. A test that opens
    // the login window twice in one process keeps the modules it made the first time.
    if (!Frm_DataModule_Firma)
        new TFrm_DataModule_Firma(qApp);
    if (!Frm_DataModule)
        new TFrm_DataModule(qApp);
}

void TFrm_Giris::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Opening the catalogue starts the database engine, which takes longer than drawing
    // the window. The window is therefore drawn first and filled right after its first
    // paint; input that arrives meanwhile is queued behind the filling. Should no paint
    // come (a window started hidden), the filling runs a moment later all the same.
    QTimer::singleShot(250, this, [this] { runFormShow(); });
}

void TFrm_Giris::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (m_shown && !m_formShowQueued) {
        m_formShowQueued = true;
        QTimer::singleShot(0, this, [this] { runFormShow(); });
    }
}

void TFrm_Giris::runFormShow()
{
    if (m_formShown)
        return;
    m_formShown = true;
    ErrorGuard::run(this, [this] { FormShow(); });
}

void TFrm_Giris::FormShow()
{
    // What needs no window is done after the window's first paint, so that it shows sooner:
    // Qt's own texts turn Turkish before any message can appear, and the old aliases go.
    Skin::activateTurkishTexts();
    const PlatformServices platform = Platform::services();
    platform.aliases.removeStoredAlias(kCatalogueAlias);
    platform.aliases.removeStoredAlias(kLedgerAlias);
    try {
        openCatalogue();
    } catch (const AppError &error) {
        // Without the catalogue only "İ&ptal" is of use; "&Tamam" tells the same cause again.
        m_catalogueError = error;
        throw;
    }

    // The window is filled after it has been drawn: what the user typed meanwhile stays,
    // and only the fields left untouched take the remembered login. (The first item put
    // into the list would otherwise take the company field's place.)
    const bool typedCompany = cxComboBox1->lineEdit()->isModified();
    const bool typedUser = cxTextEdit1->isModified();
    const bool typedPassword = cxTextEdit2->isModified();
    const QString companyTyped = cxComboBox1->currentText();

    DataSet &companies = Frm_DataModule_Firma->Tbl_Firmalar;
    companies.open();
    for (companies.first(); !companies.eof(); companies.next())
        cxComboBox1->addItem(companies.field(QStringLiteral("FIRMA_KODU")).asString());

    const RememberedLogin remembered =
        readRememberedLogin(rememberedLoginPath(), rememberedCatalogue(Session::databaseFolder()));
    if (remembered.remember == QLatin1String("True"))
        cb1->setChecked(true);
    else if (remembered.remember == QLatin1String("False"))
        cb1->setChecked(false);
    cxComboBox1->setEditText(typedCompany ? companyTyped : remembered.company);
    if (!typedUser)
        cxTextEdit1->setText(remembered.user);
    if (!typedPassword)
        cxTextEdit2->setText(remembered.password);
    if (cb1->isChecked() && !typedCompany && !typedUser && !typedPassword)
        cxButton1->setFocus();
}

QString TFrm_Giris::rememberedCatalogue(const QString &databaseFolder)
{
    const QString catalogue = DatabaseFiles::catalogueFile(databaseFolder);
    return DatabaseFiles::isServerPath(databaseFolder) ? catalogue : QFileInfo(catalogue).absoluteFilePath();
}

void TFrm_Giris::openCatalogue()
{
    const QString settingsPath = databaseSettingsPath();
    // The program's server user's password, as harcama-setup wrote it into the copy of the
    // file, goes into this computer's keychain where there is one.
    moveServerPasswordToKeychain(settingsPath);
    const DatabaseSettings settings = readRequiredDatabaseSettings(settingsPath);
    // Before the catalogue opens, and after the window's first paint rather than before it.
    LeftoverFiles::remove(settings.folder, settings, LeftoverFiles::runStart());
    Session::setDatabaseFolder(settings.folder);
    Session::setDatabaseSettings(settings);
    Frm_DataModule_Firma->applySettings(settings);
    Frm_DataModule->applySettings(settings);
    try {
        Frm_DataModule_Firma->connectCatalogue(settings.folder);
    } catch (const DataError &error) {
        throw DataError(error.message() + QStringLiteral("\nVeri tabanı klasörünü belirten ayar dosyası: %1")
                                              .arg(QDir::toNativeSeparators(QFileInfo(settingsPath).absoluteFilePath())),
                        error.details());
    }
}

void TFrm_Giris::cxButton1Click()
{
    logIn();
}

void TFrm_Giris::logIn()
{
    if (m_catalogueError)
        throw *m_catalogueError;
    DataSet &users = Frm_DataModule_Firma->Tbl_Kullanicilar;
    DataSet &companies = Frm_DataModule_Firma->Tbl_Firmalar;
    users.close();
    users.open();
    companies.close();
    companies.open();

    // The code is compared whole and case-sensitively. An empty field names no company,
    // even beside a row of an older catalogue whose code was left blank.
    const QString code = cxComboBox1->currentText();
    if (code.isEmpty() || !companies.locate(QStringLiteral("FIRMA_KODU"), code)) {
        Dialogs::inform(this, QStringLiteral("Firma bulunamadı."), QStringLiteral("Uyarı"), Dialogs::Icon::Error);
        cxComboBox1->setFocus();
        return;
    }
    if (cxTextEdit1->text().isEmpty() || cxTextEdit2->text().isEmpty())
        return;
    if (!users.locate(QStringLiteral("KULLANICI_ADI"), cxTextEdit1->text())) {
        Dialogs::inform(this, QStringLiteral("Yanlış Kullanıcı Adı"), QStringLiteral("Uyarı"), Dialogs::Icon::Error);
        cxTextEdit1->setFocus();
        return;
    }
    const QString stored = users.field(QStringLiteral("SIFRE")).asString();
    const PasswordHash::Match match = PasswordHash::verify(cxTextEdit2->text(), stored);
    if (match == PasswordHash::Match::No) {
        Dialogs::inform(this, QStringLiteral("Yanlış Şifre"), QStringLiteral("Uyarı"), Dialogs::Icon::Error);
        cxTextEdit2->setFocus();
        return;
    }
    // From here on the catalogue knows who is at work: it lets only an administrator
    // change a right, whatever program writes it.
    Frm_DataModule_Firma->actForCurrentUser();
    if (match == PasswordHash::Match::YesNeedsNewHash) {
        // A password the older program kept in the clear (or a weaker hash) is replaced
        // by a hash at once, in a statement of its own that is committed before the
        // login goes on, so no clear password stays in the catalogue.
        ::Transaction own(Frm_DataModule_Firma->IBDatabase, QStringLiteral("SifreYenile"));
        Query update(QStringLiteral("SifreYenile"), own);
        update.setSql({QStringLiteral("update KULLANICI set SIFRE = :SIFRE where ID = :ID")});
        update.setParam(QStringLiteral("SIFRE"), PasswordHash::hash(cxTextEdit2->text()));
        update.setParam(QStringLiteral("ID"), users.field(QStringLiteral("ID")).asInteger());
        update.execQuery();
        own.commit();
    }

    const Session::Company company{static_cast<int>(companies.field(QStringLiteral("ID")).asInteger()),
                                   companies.field(QStringLiteral("FIRMA_KODU")).asString(),
                                   companies.field(QStringLiteral("DATA_YOL")).asString()};
    Frm_DataModule->connectLedger(Session::databaseFolder(), company.ledgerName);
    Session::setCompany(company);
    // The save dialog of the exports offers each user the file type they chose last.
    ExportChoice::setUser(users.field(QStringLiteral("KULLANICI_ADI")).asString());
    // Printed pages and PDFs name the company (its title, or its code) and the user.
    const QString title = companies.field(QStringLiteral("UNVANI")).asString().trimmed();
    PrintHeading::setSignedIn(title.isEmpty() ? company.code : title,
                              users.field(QStringLiteral("KULLANICI_ADI")).asString());
    WindowOpener::openModeless(FRMANAFORM);
    // The main window is up before the backup starts: it never waits on it.
    DailyBackup::startIfDue(FRMANAFORM, Session::databaseFolder(), Session::databaseSettings(), company,
                            QDateTime::currentDateTime());
    // The recurring entries due up to today become records beside the main window; the
    // window tells what was posted when it is done.
    TFRMANAFORM *mainWindow = FRMANAFORM;
    auto *recurring = new RecurringRun(mainWindow, Session::databaseSettings(), Frm_DataModule->Database.databaseName(),
                                       [mainWindow](const RecurringPosting::Result &result) {
                                           mainWindow->showRecurringPosting(result);
                                       });
    recurring->postNow(QDate::currentDate());

    // The ledger is open and the main window shown: a failure to remember the login must
    // not keep the login window up, so it is reported and the login goes on.
    ErrorGuard::run(this, [this] {
        writeRememberedLogin(rememberedLoginPath(), rememberedCatalogue(Session::databaseFolder()), cb1->isChecked(),
                             cxComboBox1->currentText(), cxTextEdit1->text(), cxTextEdit2->text());
    });
    accept();
}

void TFrm_Giris::cxButton2Click()
{
    reject();
}

void TFrm_Giris::Label23Click()
{
    Platform::services().links.openUrl(ProgramInfo::MakerWebUrl);
}

void TFrm_Giris::Label25Click()
{
    Platform::services().links.openMail(ProgramInfo::MakerEmail, ProgramInfo::MailSubject);
}

bool TFrm_Giris::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = isEnter(key);
    if (watched == cxComboBox1 || watched == cxComboBox1->lineEdit()) {
        if (enter) {
            cxTextEdit1->setFocus();
            return true;
        }
    } else if (watched == cxTextEdit1) {
        if (enter || key->key() == Qt::Key_Down) {
            cxTextEdit2->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            cxComboBox1->setFocus();
            return true;
        }
    } else if (watched == cxTextEdit2) {
        if (key->key() == Qt::Key_Up) {
            cxTextEdit1->setFocus();
            return true;
        }
        if (enter) {
            cxButton1->click();
            return true;
        }
    } else if (watched == cxButton1 && enter) {
        cxButton1->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Giris::keyPressEvent(QKeyEvent *event)
{
    // Enter on a focused button presses it, as on Windows; elsewhere (the remember box)
    // it does nothing: the window has no default button that Enter could press by
    // surprise.
    if (isEnter(event)) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
