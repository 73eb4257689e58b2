#include "TFrm_Kullanici.h"

#include "ButtonBar.h"
#include "CheckEditor.h"
#include "DataError.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "PageControl.h"
#include "PasswordEditor.h"
#include "Pictures.h"
#include "RightsCheck.h"
#include "TFrm_DataModule_Firma.h"
#include "TextEditor.h"
#include "Transaction.h"
#include "TurkishText.h"
#include "UserAccounts.h"
#include "UserRights.h"
#include "VerticalGrid.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TFrm_Kullanici *Frm_Kullanici = nullptr;

namespace {

const QString NameField = QStringLiteral("KULLANICI_ADI");
const QString PasswordField = QStringLiteral("SIFRE");
const QString AdministratorField = QStringLiteral("YONETICI");
constexpr int ListPasswordMask = 8;

struct RightRow
{
    const char *caption;
    const char *field;
};

// In the order the edit page lists them.
constexpr RightRow RightRows[] = {
    {"Ekle", "EKLE"}, {"Değiştir", "DEGISTIR"}, {"Sil", "SIL"}, {"İncele", "INCELE"}, {"Yönetici", "YONETICI"},
};

} // namespace

TFrm_Kullanici::TFrm_Kullanici(QWidget *parent)
    : FixedDialog(QStringLiteral("Kullanıcı Bilgisi"), QSize(404, 287), parent)
{
    setObjectName(QStringLiteral("Frm_Kullanici"));
    cxPageControl1 = new PageControl(125, this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxTabSheet1 = new QWidget;
    cxTabSheet1->setObjectName(QStringLiteral("cxTabSheet1"));
    cxTabSheet2 = new QWidget;
    cxTabSheet2->setObjectName(QStringLiteral("cxTabSheet2"));
    cxPageControl1->addTab(cxTabSheet1, QStringLiteral("Kullanıcı Listesi"));
    cxPageControl1->addTab(cxTabSheet2, QStringLiteral("Kullanıcı Tanımları"));
    buildListPage();
    buildEditPage();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxPageControl1);

    ErrorGuard::connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    ErrorGuard::connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });
    ErrorGuard::connect(cxButton3, &QPushButton::clicked, this, [this] { cxButton3Click(); });
    ErrorGuard::connect(cxButton4, &QPushButton::clicked, this, [this] { cxButton4Click(); });
    ErrorGuard::connect(cxButton5, &QPushButton::clicked, this, [this] { cxButton5Click(); });
    ErrorGuard::connect(cxButton6, &QPushButton::clicked, this, [this] { cxButton6Click(); });
    setEditing(false);
    FormCreate();
}

TFrm_Kullanici::~TFrm_Kullanici() = default;

void TFrm_Kullanici::buildListPage()
{
    cxGrid1 = new DataGrid(cxTabSheet1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({
        GridColumn{.width = 23, .picture = Pictures::userIcon(), .focusable = false},
        GridColumn{.caption = QStringLiteral("Kullanıcı Adı"), .fieldName = NameField, .width = 180},
        // A set password shows as a fixed mask, whatever the hash and its length.
        GridColumn{.caption = QStringLiteral("Şifre"), .fieldName = PasswordField, .width = 150, .masked = true,
                   .maskLength = ListPasswordMask},
    });
    cxGrid1->setReadOnly(true);
    cxGrid1->setHeaderHeight(23);
    cxGrid1->setFilterRowVisible(false);
    cxGrid1->setColumnsFillWidth(true);
    cxGrid1->setAlternatingRowColor(palette().color(QPalette::ToolTipBase));
    cxGrid1->setDataSet(&users());

    cxButton1 = makeBarButton(QStringLiteral("Kullanıcı Ekle"), "cxButton1", cxTabSheet1, 84);
    cxButton2 = makeBarButton(QStringLiteral("Kullanıcı Değiştir"), "cxButton2", cxTabSheet1, 100);
    cxButton3 = makeBarButton(QStringLiteral("Kullanıcı Sil"), "cxButton3", cxTabSheet1, 80);
    cxButton4 = makeBarButton(QStringLiteral("Kapat"), "cxButton4", cxTabSheet1, 70);
    QFrame *bar = makeButtonBar(cxTabSheet1, QList<QWidget *>{cxButton1, cxButton2, cxButton3}, {cxButton4});

    auto *layout = new QVBoxLayout(cxTabSheet1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(bar);
}

void TFrm_Kullanici::buildEditPage()
{
    cxVerticalGrid1 = new VerticalGrid(cxTabSheet2);
    cxVerticalGrid1->setObjectName(QStringLiteral("cxVerticalGrid1"));
    cxVerticalGrid1->setCaptionWidth(106);
    cxVerticalGrid1->addCategory(QStringLiteral("KULLANICI TANIMLARI "));
    cxVerticalGrid1->addRow(QStringLiteral("Kullanıcı Adı"), new TextEditor(&users(), NameField),
                            VerticalGrid::Emphasized);
    cxVerticalGrid1->addRow(QStringLiteral("Şifre"), new PasswordEditor(&users(), PasswordField),
                            VerticalGrid::Emphasized);
    for (const RightRow &right : RightRows) {
        auto *editor = new CheckEditor(&users(), QLatin1String(right.field));
        m_rightEditors.append(editor);
        cxVerticalGrid1->addRow(QString::fromUtf8(right.caption), editor, VerticalGrid::Emphasized);
    }

    cxButton5 = makeBarButton(QStringLiteral("Tamam"), "cxButton5", cxTabSheet2);
    cxButton6 = makeBarButton(QStringLiteral("İptal"), "cxButton6", cxTabSheet2);
    QFrame *bar = makeButtonBar(cxTabSheet2, QList<QWidget *>{}, {cxButton5, cxButton6});

    auto *layout = new QVBoxLayout(cxTabSheet2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxVerticalGrid1, 1);
    layout->addWidget(bar);
}

DataSet &TFrm_Kullanici::users() const
{
    return Frm_DataModule_Firma->Tbl_Kullanici;
}

int TFrm_Kullanici::rowOf(const QString &fieldName) const
{
    return cxVerticalGrid1->rowOf(fieldName);
}

void TFrm_Kullanici::FormCreate()
{
    reopenList();
    // A right is shown and written as its column keeps it: BOOLEAN in a new catalogue,
    // the text or number an older one holds.
    for (int i = 0; i < m_rightEditors.size(); ++i) {
        const UserRights::StoredForm form = UserRights::formOf(users().transaction(), QLatin1String(RightRows[i].field));
        m_rightEditors[i]->setStoredForm(form.granted, form.refused, &UserRights::isGranted);
    }
}

void TFrm_Kullanici::FormShow()
{
    offerAdministration();
    showRightsToAdministrators();
    cxGrid1->setFocus();
}

// A catalogue without an administrator (one kept before rights were administered) leaves
// every account to its own user until someone takes the role. The user who opens the
// window is offered it, and shows with their password that they are that user and not
// someone at their desk. Asked each time until the catalogue has an administrator.
void TFrm_Kullanici::offerAdministration()
{
    TFrm_DataModule_Firma &catalogue = *Frm_DataModule_Firma;
    DataSet &current = catalogue.Tbl_Kullanicilar;
    if (!current.hasCurrentRecord())
        return;
    const qint64 self = current.field(QStringLiteral("ID")).asInteger();
    const QList<UserAccounts::Account> accounts = UserAccounts::accounts(catalogue);
    if (std::any_of(accounts.cbegin(), accounts.cend(), [](const UserAccounts::Account &a) { return a.administrator; })
        || std::none_of(accounts.cbegin(), accounts.cend(), [self](const UserAccounts::Account &a) { return a.id == self; }))
        return;
    const QString caption = QStringLiteral("Yönetici");
    if (Dialogs::ask(this,
                     QStringLiteral("Bu firma kataloğunda henüz bir yönetici yok. Bir yönetici olana kadar kimse başka bir "
                                    "kullanıcının hesabını ekleyemez, değiştiremez ya da silemez.\n\n"
                                    "Yönetici siz olmak ister misiniz?"),
                     caption, Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return;
    const std::optional<QString> password = Dialogs::current().enterPassword(
        this, {caption, QStringLiteral("Yönetici olmak için şifrenizi yeniden yazınız:")});
    if (!password)
        return;
    if (!UserAccounts::passwordMatches(catalogue.IBDatabase, self, *password)) {
        Dialogs::inform(this, QStringLiteral("Yanlış Şifre"), QStringLiteral("Uyarı"), Dialogs::Icon::Error);
        return;
    }
    const UserAccounts::Appointment appointment = UserAccounts::appointFirstAdministrator(catalogue.IBDatabase, self);
    // The current user's rights hold from now on, and the list's rows carry the new right:
    // a later save of this user writes every column as the list holds it.
    current.refreshCurrent();
    reopenList();
    if (appointment == UserAccounts::Appointment::Appointed)
        Dialogs::inform(this, QStringLiteral("Artık bu firma kataloğunun yöneticisisiniz."), QStringLiteral("Bilgi"),
                        Dialogs::Icon::Information);
    else
        Dialogs::inform(this, QStringLiteral("Bu arada başka bir kullanıcı yönetici oldu."), QStringLiteral("Bilgi"),
                        Dialogs::Icon::Information);
}

void TFrm_Kullanici::FormClose()
{
    users().close();
}

// Only an administrator sees and sets rights; for everyone else the rows stay hidden and
// a user keeps the rights the row holds. Asked afresh each time, as an administrator may
// have just given the right up.
void TFrm_Kullanici::showRightsToAdministrators()
{
    const bool administrator = UserAccounts::isAdministrator(*Frm_DataModule_Firma);
    for (const RightRow &right : RightRows)
        cxVerticalGrid1->setRowVisible(rowOf(QLatin1String(right.field)), administrator);
}

// Other people's accounts are an administrator's business: a plain user may change their
// own account (their password) and no other, or they could set an administrator's
// password and log in as the administrator. So it is in a catalogue that names no
// administrator yet (one kept before rights were administered): nobody manages another's
// account until someone has taken the role (offerAdministration). Only the first user of
// an empty list (an older catalogue's) may be added by anyone, or nobody could log in.
bool TFrm_Kullanici::mayActOn(std::optional<qint64> account)
{
    if (UserAccounts::isAdministrator(*Frm_DataModule_Firma))
        return true;
    if (account) {
        DataSet &current = Frm_DataModule_Firma->Tbl_Kullanicilar;
        if (current.hasCurrentRecord() && current.field(QStringLiteral("ID")).asInteger() == *account)
            return true;
    } else if (users().isEmpty()) {
        return true;
    }
    RightsCheck::refuse(this);
    return false;
}

// The edit page is the only place where a user is edited: while it is active the list
// keeps its row (it cannot move to another user, which the page would then save in the
// place of the one begun) and its buttons wait.
void TFrm_Kullanici::setEditing(bool editing)
{
    m_editing = editing;
    cxVerticalGrid1->setEnabled(editing);
    cxButton5->setEnabled(editing);
    cxButton6->setEnabled(editing);
    cxGrid1->setEnabled(!editing);
    cxButton1->setEnabled(!editing);
    cxButton2->setEnabled(!editing);
    cxButton3->setEnabled(!editing);
}

void TFrm_Kullanici::startEditing()
{
    showRightsToAdministrators();
    cxPageControl1->setCurrentWidget(cxTabSheet2);
    setEditing(true);
    cxVerticalGrid1->focusRow(rowOf(NameField));
}

// "Kullanıcı Ekle": a new user, posted at once with nothing but its key and the
// catalogue's defaults, ready for its name.
void TFrm_Kullanici::cxButton1Click()
{
    if (!mayActOn(std::nullopt))
        return;
    users().insert();
    try {
        users().post();
    } catch (...) {
        users().cancel();
        throw;
    }
    startEditing();
}

// "Kullanıcı Değiştir": the selected user, edited in place.
void TFrm_Kullanici::cxButton2Click()
{
    if (users().isEmpty()) {
        Dialogs::inform(this, QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"), QStringLiteral("Bilgi"),
                        Dialogs::Icon::Information);
        return;
    }
    if (!mayActOn(users().field(QStringLiteral("ID")).asInteger()))
        return;
    startEditing();
}

// "Kullanıcı Sil": the deletion is committed at once. Left waiting in the catalogue's
// transaction, the next "İptal" (of any edit in this window or the company window) would
// roll it back and bring the user back, and a program stopped by the system would never
// write it.
void TFrm_Kullanici::cxButton3Click()
{
    if (users().isEmpty()) {
        Dialogs::inform(this, QStringLiteral("Silinecek kullanıcı kaydı bulunamadı !"), QStringLiteral("Bilgi"),
                        Dialogs::Icon::Information);
        return;
    }
    if (!mayActOn(std::nullopt))
        return;
    const qint64 id = users().field(QStringLiteral("ID")).asInteger();
    const QList<UserAccounts::Account> accounts = UserAccounts::accounts(*Frm_DataModule_Firma);
    const auto isThis = [id](const UserAccounts::Account &a) { return a.id == id; };
    const auto otherAdministrator = [id](const UserAccounts::Account &a) { return a.id != id && a.administrator; };
    const auto self = std::find_if(accounts.cbegin(), accounts.cend(), isThis);
    if (self != accounts.cend() && self->administrator
        && std::none_of(accounts.cbegin(), accounts.cend(), otherAdministrator)) {
        refuse(UserAccounts::LastAdministratorText);
        return;
    }
    if (Dialogs::ask(this, QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"), QStringLiteral("Bilgi"),
                     Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return;
    // When the deletion fails the user stays, and the list shows them again.
    const auto keepUser = [this] {
        ErrorGuard::run(this, [this] {
            users().transaction().rollbackRetaining();
            reopenList();
        });
    };
    try {
        users().remove();
        users().transaction().commitRetaining();
    } catch (const DbError &error) {
        keepUser();
        // Another workstation took the right from the other administrators meanwhile:
        // the catalogue's own rule kept this one.
        if (UserAccounts::isLastAdministratorRefusal(error)) {
            refuse(UserAccounts::LastAdministratorText);
            return;
        }
        if (UserAccounts::isRightsRefusal(error)) {
            refuseNonAdministrator();
            return;
        }
        throw;
    } catch (...) {
        keepUser();
        throw;
    }
}

// "Kapat": a user being added or changed is saved or given up first, as the user answers.
// A list without users cannot be left: nobody could log in again.
void TFrm_Kullanici::cxButton4Click()
{
    const auto noUsers = [this] {
        if (!users().isEmpty())
            return false;
        Dialogs::show(this, QStringLiteral("Kullanıcı ekleyiniz"));
        return true;
    };
    if (noUsers())
        return;
    if (m_editing) {
        if (Dialogs::ask(this, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                         QStringLiteral("Onay"), Dialogs::Icon::Information, Dialogs::Yes | Dialogs::No)
            == Dialogs::Yes) {
            // No empty-field checks here: a user saved this way keeps what it has.
            if (!readyToSave() || !saveChanges())
                return;
        } else {
            cancelChanges();
        }
        setEditing(false);
        cxPageControl1->setCurrentWidget(cxTabSheet1);
        // A rollback can take the last user away again.
        if (noUsers())
            return;
    }
    closeWindow();
}

// "Tamam": the user is saved once it has a name and a password.
void TFrm_Kullanici::cxButton5Click()
{
    if (!cxVerticalGrid1->commit())
        return;
    if (users().field(NameField).asString().isEmpty()) {
        Dialogs::show(this, QStringLiteral("Kullanıcı Adı boş bırakılamaz"));
        cxVerticalGrid1->focusRow(rowOf(NameField));
        return;
    }
    if (users().field(PasswordField).asString().isEmpty()) {
        Dialogs::show(this, QStringLiteral("Şifre boş bırakılamaz"));
        cxVerticalGrid1->focusRow(rowOf(PasswordField));
        return;
    }
    if (!readyToSave() || !saveChanges())
        return;
    setEditing(false);
    cxPageControl1->setCurrentWidget(cxTabSheet1);
}

// "İptal": the edit is given up. Every other change was committed when it was made, so the
// rollback of the catalogue's transaction undoes this edit alone.
void TFrm_Kullanici::cxButton6Click()
{
    cancelChanges();
    setEditing(false);
    cxPageControl1->setCurrentWidget(cxTabSheet1);
}

void TFrm_Kullanici::cancelOnOutsideClose()
{
    if (m_editing) {
        cancelChanges();
        setEditing(false);
    }
}

bool TFrm_Kullanici::readyToSave()
{
    if (!cxVerticalGrid1->commit())
        return false;
    const qint64 id = users().field(QStringLiteral("ID")).asInteger();
    const QString name = users().field(NameField).asString();
    const bool administrator = UserRights::isGranted(users().field(AdministratorField).asString());
    // The other users as the transaction sees them, and this one as it stood before.
    const QList<UserAccounts::Account> accounts = UserAccounts::accounts(*Frm_DataModule_Firma);

    if (!name.isEmpty()) {
        const QString folded = TurkishText::folded(name);
        for (const UserAccounts::Account &other : accounts)
            if (other.id != id && TurkishText::folded(other.name) == folded) {
                refuse(QStringLiteral("\"%1\" adında bir kullanıcı zaten var. Başka bir kullanıcı adı yazınız.").arg(other.name),
                       NameField);
                return false;
            }
    }
    if (!administrator) {
        const bool was = std::any_of(accounts.cbegin(), accounts.cend(),
                                     [id](const UserAccounts::Account &a) { return a.id == id && a.administrator; });
        const bool another = std::any_of(accounts.cbegin(), accounts.cend(),
                                         [id](const UserAccounts::Account &a) { return a.id != id && a.administrator; });
        if (was && !another) {
            refuse(UserAccounts::LastAdministratorText, AdministratorField);
            return false;
        }
    }
    return true;
}

bool TFrm_Kullanici::saveChanges()
{
    const qint64 id = users().field(QStringLiteral("ID")).asInteger();
    if (users().isEditing()) {
        try {
            users().post();
        } catch (const DbError &error) {
            // Another workstation took the right from the other administrators since the
            // check: the catalogue's own rule refused to leave none.
            if (UserAccounts::isLastAdministratorRefusal(error)) {
                refuse(UserAccounts::LastAdministratorText, AdministratorField);
                return false;
            }
            if (UserAccounts::isRightsRefusal(error)) {
                refuseNonAdministrator();
                return false;
            }
            // Another program saved the same name since the check: the index refused it.
            if (!error.isUniqueViolation())
                throw;
            refuse(QStringLiteral("Bu kullanıcı adında bir kullanıcı zaten var. Başka bir kullanıcı adı yazınız."),
                   NameField);
            return false;
        }
    }
    users().transaction().commitRetaining();

    // The current user's own row: its rights hold for the rest of the run from now on.
    DataSet &current = Frm_DataModule_Firma->Tbl_Kullanicilar;
    if (current.hasCurrentRecord() && current.field(QStringLiteral("ID")).asInteger() == id)
        current.refreshCurrent();
    reopenList();
    return true;
}

void TFrm_Kullanici::cancelChanges()
{
    users().cancel();
    users().transaction().rollbackRetaining();
    reopenList();
}

// The list is read whole: a user posted while the cursor still has rows to give would
// otherwise come again from the cursor, as a second row.
void TFrm_Kullanici::reopenList()
{
    users().close();
    users().open();
    users().fetchAll();
}

// The catalogue refused a change of rights: another workstation took the administrator's
// right from the current user since the login. From now on the window goes by what the
// catalogue holds, so the rights are no longer shown to them.
void TFrm_Kullanici::refuseNonAdministrator()
{
    ErrorGuard::run(this, [this] {
        Frm_DataModule_Firma->Tbl_Kullanicilar.refreshCurrent();
        showRightsToAdministrators();
    });
    RightsCheck::refuse(this);
}

void TFrm_Kullanici::refuse(const QString &text, const QString &fieldName)
{
    Dialogs::inform(this, text, QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
    if (!fieldName.isEmpty() && m_editing && cxVerticalGrid1->isRowVisible(rowOf(fieldName)))
        cxVerticalGrid1->focusRow(rowOf(fieldName));
}
