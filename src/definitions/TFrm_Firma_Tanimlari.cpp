#include "TFrm_Firma_Tanimlari.h"

#include "ButtonBar.h"
#include "CompanyCodes.h"
#include "DataError.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "Dialogs.h"
#include "EditPage.h"
#include "ErrorGuard.h"
#include "PageControl.h"
#include "Pictures.h"
#include "RightsCheck.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "TextEditor.h"
#include "UserAccounts.h"
#include "VerticalGrid.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Firma_Tanimlari *Frm_Firma_Tanimlari = nullptr;

namespace {

const QString CodeField = QStringLiteral("FIRMA_KODU");
const QString LedgerField = QStringLiteral("DATA_YOL");
const QString KeyField = QStringLiteral("ID");

// Every other row of the list in the colour Windows gives scroll bars.
const QColor ScrollBarColour(0xC8, 0xC8, 0xC8);

std::function<QDateTime()> &ledgerClock()
{
    static std::function<QDateTime()> now;
    return now;
}

QDateTime now()
{
    return ledgerClock() ? ledgerClock()() : QDateTime::currentDateTime();
}

// The code's editor takes a code longer than the column holds, so that "Tamam" refuses it
// with a message instead of the editor cutting it short without a word.
class CompanyCodeEditor : public TextEditor
{
public:
    CompanyCodeEditor(RecordSet *set, const QString &fieldName)
        : TextEditor(set, fieldName)
    {
        setMaxLength(Unlimited);
    }

protected:
    void showValue() override
    {
        TextEditor::showValue();
        setMaxLength(Unlimited);
    }

private:
    static constexpr int Unlimited = 32767;   // QLineEdit's own default
};

struct EditRow
{
    const char *field;
    const char *caption;
    bool shown;
};

// The rows of the edit page in the catalogue's order. Only the code, the title and the
// ledger's name are shown; the rest of the company record is kept but not offered here.
const EditRow EditRows[] = {
    {"FIRMA_KODU", "Firma Kodu", true},
    {"UNVANI", "Firma Ünvanı", true},
    {"DATA_YOL", "Veri Tabanı Adı", true},
    {"ADRES_1", "Adresi", false},
    {"ADRES_2", "Adres Devamı", false},
    {"POSTA_KODU", "Posta Kodu", false},
    {"ILCE", "İlçe", false},
    {"IL", "İl", false},
    {"TELEFON_1", "Telefon No  1", false},
    {"TELEFON_2", "Telefon No 2", false},
    {"FAKS", "Faks No", false},
    {"GSM", "Gsm No", false},
    {"VERGI_DAIRESI", "Vergi Dairesi", false},
    {"VERGI_NO", "Vergi No", false},
    {"WEB_ADRESI", "Web Adresi", false},
    {"EMAIL_ADRESI", "E-Mail Adresi", false},
    {"OZEL_ALAN_1", "Özel Alan 1", false},
    {"OZEL_ALAN_2", "Özel Alan 2", false},
    {"OZEL_ALAN_3", "özel Alan 3", false},
    {"OZEL_ALAN_4", "Özel Alan 4", false},
    {"NOTLAR", "Notlar", false},
};

} // namespace

void TFrm_Firma_Tanimlari::setClock(std::function<QDateTime()> clockFunction)
{
    ledgerClock() = std::move(clockFunction);
}

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(QWidget *parent)
    : FixedDialog(QStringLiteral("Firma Bilgisi"), QSize(404, 258), parent)
{
    setObjectName(QStringLiteral("Frm_Firma_Tanimlari"));
    buildList();
    buildEditPage();
    buildLayout();
    FormCreate();
}

DataSet &TFrm_Firma_Tanimlari::companies() const
{
    return Frm_DataModule_Firma->Tbl_Firma_Tanim;
}

void TFrm_Firma_Tanimlari::buildList()
{
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({
        GridColumn{.width = 23, .band = GridBand::Left, .picture = Pictures::houseIcon(), .focusable = false},
        GridColumn{.caption = QStringLiteral("Firma Kodu"), .fieldName = CodeField, .width = 90},
        GridColumn{.caption = QStringLiteral("Firma Ünvanı"), .fieldName = QStringLiteral("UNVANI"), .width = 160},
        GridColumn{.caption = QStringLiteral("Veri Tabanı Adı"), .fieldName = LedgerField, .width = 120},
    });
    cxGrid1->setHeaderHeight(23);
    cxGrid1->setAlternatingRowColor(ScrollBarColour);
    cxGrid1->setColumnsFillWidth(true);
    cxGrid1->setDataSet(&companies());

    cxButton1 = makeBarButton(QStringLiteral("Firma Ekle"), "cxButton1", this);
    cxButton2 = makeBarButton(QStringLiteral("Firma Değiştir"), "cxButton2", this, 90);
    cxButton3 = makeBarButton(QStringLiteral("Firma Sil"), "cxButton3", this);
    cxButton4 = makeBarButton(QStringLiteral("Kapat"), "cxButton4", this);
    ErrorGuard::connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    ErrorGuard::connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });
    ErrorGuard::connect(cxButton3, &QPushButton::clicked, this, [this] { cxButton3Click(); });
    ErrorGuard::connect(cxButton4, &QPushButton::clicked, this, [this] { cxButton4Click(); });
}

void TFrm_Firma_Tanimlari::buildEditPage()
{
    cxVerticalGrid1 = new VerticalGrid(this);
    cxVerticalGrid1->setObjectName(QStringLiteral("cxVerticalGrid1"));
    cxVerticalGrid1->setCaptionWidth(96);
    cxVerticalGrid1->addCategory(QStringLiteral("FİRMA BİLGİLERİ "));
    for (const EditRow &row : EditRows) {
        const QString field = QString::fromLatin1(row.field);
        auto *editor = field == CodeField ? new CompanyCodeEditor(&companies(), field) : new TextEditor(&companies(), field);
        editor->setObjectName(field);
        VerticalGrid::RowOptions options = VerticalGrid::Emphasized;
        // The ledger's name is made by the program, never typed.
        if (field == LedgerField)
            options |= VerticalGrid::ReadOnly | VerticalGrid::NotFocusable;
        const int index = cxVerticalGrid1->addRow(QString::fromUtf8(row.caption), editor, options);
        cxVerticalGrid1->setRowVisible(index, row.shown);
    }
    cxVerticalGrid1->setEnabled(false);

    Label1 = new QLabel(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    cxButton5 = makeBarButton(QStringLiteral("Tamam"), "cxButton5", this);
    cxButton6 = makeBarButton(QStringLiteral("İptal"), "cxButton6", this);
    cxButton5->setEnabled(false);
    cxButton6->setEnabled(false);
    ErrorGuard::connect(cxButton5, &QPushButton::clicked, this, [this] { cxButton5Click(); });
    ErrorGuard::connect(cxButton6, &QPushButton::clicked, this, [this] { cxButton6Click(); });
}

void TFrm_Firma_Tanimlari::buildLayout()
{
    cxPageControl1 = new PageControl(100, this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));

    cxTabSheet1 = new QWidget;
    cxTabSheet1->setObjectName(QStringLiteral("cxTabSheet1"));
    auto *list = new QVBoxLayout(cxTabSheet1);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addWidget(cxGrid1, 1);
    list->addWidget(makeButtonBar(cxTabSheet1, {cxButton1, cxButton2, cxButton3}, {cxButton4}));

    cxTabSheet2 = new QWidget;
    cxTabSheet2->setObjectName(QStringLiteral("cxTabSheet2"));
    auto *page = new QVBoxLayout(cxTabSheet2);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(cxVerticalGrid1, 1);
    // The note on a line of its own: in a font broader than Tahoma it would not fit
    // beside the buttons.
    Label1->setContentsMargins(6, 4, 6, 4);
    page->addWidget(Label1);
    page->addWidget(makeButtonBar(cxTabSheet2, QList<QWidget *>{}, {cxButton5, cxButton6}));

    cxPageControl1->addTab(cxTabSheet1, QStringLiteral("Firma Listesi"));
    cxPageControl1->addTab(cxTabSheet2, QStringLiteral("Firma Tanımları"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxPageControl1);

    setTabOrder(cxVerticalGrid1, cxButton5);
    setTabOrder(cxButton5, cxButton6);
}

void TFrm_Firma_Tanimlari::FormCreate()
{
    reopenList();
}

void TFrm_Firma_Tanimlari::FormShow()
{
    // The window reads its own copy of the settings: the folder where ledgers are made
    // and removed, and the user that a server's services are used as.
    m_settings = readDatabaseSettings(databaseSettingsPath());
    m_ledgers = LedgerStore::forFolder(m_settings);
    cxPageControl1->setCurrentWidget(cxTabSheet1);
    cxGrid1->setFocus();
}

void TFrm_Firma_Tanimlari::FormClose()
{
    companies().close();
}

void TFrm_Firma_Tanimlari::beginEditing(EditMode mode)
{
    m_mode = mode;
    m_editing = true;
    m_startedId = companies().field(KeyField).value();
    cxGrid1->setEnabled(false);
    for (QPushButton *button : {cxButton1, cxButton2, cxButton3})
        button->setEnabled(false);
    cxPageControl1->setCurrentWidget(cxTabSheet2);
    cxVerticalGrid1->setEnabled(true);
    cxButton5->setEnabled(true);
    cxButton6->setEnabled(true);
    focusCompanyCode();
}

void TFrm_Firma_Tanimlari::endEditing()
{
    m_editing = false;
    m_startedId.clear();
    cxVerticalGrid1->setEnabled(false);
    cxButton5->setEnabled(false);
    cxButton6->setEnabled(false);
    cxGrid1->setEnabled(true);
    for (QPushButton *button : {cxButton1, cxButton2, cxButton3})
        button->setEnabled(true);
    cxPageControl1->setCurrentWidget(cxTabSheet1);
    cxGrid1->setFocus();
}

void TFrm_Firma_Tanimlari::focusCompanyCode()
{
    cxVerticalGrid1->focusRow(cxVerticalGrid1->rowOf(CodeField));
}

// "Firma Ekle": a new company, posted at once with only its key, ready for its code. The
// edit page opens only once the row exists, so that it can never work on another company.
void TFrm_Firma_Tanimlari::cxButton1Click()
{
    DataSet &set = companies();
    set.fetchAll();
    set.insert();
    try {
        set.post();
    } catch (...) {
        set.cancel();
        throw;
    }
    beginEditing(EditMode::Add);
}

// "Firma Değiştir": the selected company, edited in place.
void TFrm_Firma_Tanimlari::cxButton2Click()
{
    if (companies().isEmpty()) {
        Dialogs::inform(this, QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"), QStringLiteral("Bilgi"),
                        Dialogs::Icon::Information);
        return;
    }
    beginEditing(EditMode::Change);
}

// "Firma Sil": where the catalogue names an administrator, only an administrator deletes a
// company; the company this run works in, and one whose ledger another program has open,
// are never deleted. The question says what goes with the company. Before anything goes
// the ledger is backed up, and without that backup nothing is deleted. The deletion is
// then committed at once, and only after that is the ledger removed, so that no later
// rollback can bring back a company whose ledger is gone.
void TFrm_Firma_Tanimlari::cxButton3Click()
{
    if (!UserAccounts::mayAdminister(*Frm_DataModule_Firma)) {
        RightsCheck::refuse(this);
        return;
    }
    DataSet &set = companies();
    if (set.isEmpty()) {
        Dialogs::inform(this, QStringLiteral("Silinecek firma kaydı bulunamadı !"), QStringLiteral("Bilgi"),
                        Dialogs::Icon::Information);
        return;
    }
    const QString code = set.field(CodeField).asString();
    const QString ledger = set.field(LedgerField).asString();
    if (isOpenCompany(ledger)) {
        Dialogs::inform(this, QStringLiteral("Açık olan firma silinemez."), QStringLiteral("Bilgi"),
                        Dialogs::Icon::Information);
        return;
    }

    // A ledger that is missing, shared with another company or not named by a plain file
    // name is not removed: no records go, and nothing needs a backup.
    const bool removesLedger = !ledger.isEmpty() && isPlainLedgerName(ledger) && !ledgerSharedWithAnotherCompany(ledger)
                               && m_ledgers->exists(ledger);
    if (removesLedger && tellIfLedgerInUse(ledger))
        return;
    const QString question =
        removesLedger
            ? deletionQuestion(code, m_ledgers->recordCounts(ledger))
            : QStringLiteral("Firma kaydını silmek istiyor musunuz ?");
    if (Dialogs::ask(this, question, QStringLiteral("Bilgi"), Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return;

    QString backup;
    if (removesLedger) {
        // Asked again after the question, right before the deletion: the other program may
        // have been opened meanwhile.
        if (tellIfLedgerInUse(ledger))
            return;
        try {
            backup = m_ledgers->backUpBeforeDeletion(code.isEmpty() ? ledger : code, ledger, now());
        } catch (const AppError &error) {
            Dialogs::error(this,
                           QStringLiteral("Firma silinmedi: silmeden önce veri tabanının yedeği alınamadı.\n%1")
                               .arg(error.message()),
                           error.details());
            return;
        }
    }

    try {
        set.remove();
        set.transaction().commitRetaining();
    } catch (...) {
        // The company stays, with its ledger, and the list shows it again.
        ErrorGuard::run(this, [this] {
            companies().transaction().rollbackRetaining();
            reopenList();
        });
        throw;
    }
    if (!ledger.isEmpty() && !isPlainLedgerName(ledger)) {
        Dialogs::inform(this,
                        QStringLiteral("Firma silindi. Kayıtlı veri tabanı adı geçerli bir dosya adı olmadığı için "
                                       "hiçbir dosya silinmedi: \"%1\"")
                            .arg(ledger),
                        QStringLiteral("Bilgi"), Dialogs::Icon::Warning);
        return;
    }
    if (removesLedger)
        removeLedgerAfterDeletion(ledger, backup);
}

QString TFrm_Firma_Tanimlari::deletionQuestion(const QString &code, const LedgerStore::RecordCounts &counts)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString company = code.isEmpty() ? QStringLiteral("Seçili firma") : QStringLiteral("\"%1\" firması").arg(code);
    return QStringLiteral("%1 silinecek. Firmanın bütün kayıtları da onunla birlikte silinir: %2 harcama ve %3 tahsilat "
                          "kaydı. Silmeden önce veri tabanının bir yedeği alınır.\n\nFirma kaydını silmek istiyor musunuz ?")
        .arg(company, turkish.toString(counts.expenses), turkish.toString(counts.collections));
}

bool TFrm_Firma_Tanimlari::tellIfLedgerInUse(const QString &ledger)
{
    if (!m_ledgers->inUse(ledger))
        return false;
    Dialogs::inform(this,
                    QStringLiteral("Firmanın veri tabanı şu anda başka bir program tarafından kullanılıyor; "
                                   "firma silinemez. Diğer programı kapatıp yeniden deneyin."),
                    QStringLiteral("Bilgi"), Dialogs::Icon::Warning);
    return true;
}

void TFrm_Firma_Tanimlari::removeLedgerAfterDeletion(const QString &ledger, const QString &backup)
{
    const QString kept = QStringLiteral("Veri tabanının silmeden önce alınan yedeği: %1").arg(QDir::toNativeSeparators(backup));
    try {
        m_ledgers->remove(ledger);
    } catch (const AppError &error) {
        // The company is gone for good; what is left is a file nobody refers to.
        Dialogs::error(this,
                       QStringLiteral("Firma silindi, ancak veri tabanı dosyası silinemedi.\n%1\n%2").arg(error.message(), kept),
                       error.details());
        return;
    }
    Dialogs::inform(this, QStringLiteral("Firma silindi.\n%1").arg(kept), QStringLiteral("Bilgi"),
                    Dialogs::Icon::Information);
}

// "Kapat": work left open on the edit page is saved (as "Tamam" saves it, ledger and all)
// or given up, as the user answers. A company opened for a change and left as it was is
// not asked about: there is nothing to save, and the edit is simply left.
void TFrm_Firma_Tanimlari::cxButton4Click()
{
    if (m_editing) {
        const bool unsaved = EditPage::hasUnsavedWork(m_mode == EditMode::Add, companies(), *cxVerticalGrid1);
        const Dialogs::Button answer =
            unsaved ? Dialogs::ask(this, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                                   QStringLiteral("Onay"), Dialogs::Icon::Information, Dialogs::Yes | Dialogs::No)
                    : Dialogs::No;
        if (answer == Dialogs::Yes) {
            if (!saveCompany())
                return;
        } else {
            cancelCompany();
        }
    }
    closeWindow();
}

// "Tamam".
void TFrm_Firma_Tanimlari::cxButton5Click()
{
    saveCompany();
}

// "İptal".
void TFrm_Firma_Tanimlari::cxButton6Click()
{
    cancelCompany();
}

void TFrm_Firma_Tanimlari::cancelOnOutsideClose()
{
    if (m_editing)
        cancelCompany();
}

bool TFrm_Firma_Tanimlari::saveCompany()
{
    if (!cxVerticalGrid1->commit())
        return false;
    returnToStartedRow();
    DataSet &set = companies();
    if (!acceptCompanyCode())
        return false;
    // What was typed reaches the row before anything is made for it.
    set.post();
    if (m_mode == EditMode::Add)
        linkNewLedger();
    else
        set.transaction().commitRetaining();
    reopenList();
    endEditing();
    return true;
}

// The code is typed at login and compared there whole: blanks at its ends are dropped, and
// it must be one the login can tell from every other company's code, in any letter case.
// The catalogue is asked afresh, so that a company another program added counts too.
bool TFrm_Firma_Tanimlari::acceptCompanyCode()
{
    DataSet &set = companies();
    const QString typed = set.field(CodeField).asString();
    const QString code = typed.trimmed();
    if (code != typed) {
        if (!set.isEditing())
            set.edit();
        set.field(CodeField).setValue(code);
    }
    if (code.isEmpty()) {
        Dialogs::show(this, QStringLiteral("Firma Kodu boş bırakılamaz"));
        focusCompanyCode();
        return false;
    }
    const int columnLength = static_cast<int>(set.fieldInfo(set.fieldIndex(CodeField)).charLength);
    const QString refusal =
        CompanyCodes::refusal(code, CompanyCodes::codesOfOthers(*Frm_DataModule_Firma, set.field(KeyField).asInteger()),
                              columnLength > 0 ? columnLength : CompanyCodes::ColumnLength);
    if (!refusal.isEmpty()) {
        Dialogs::inform(this, refusal, QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
        focusCompanyCode();
        return false;
    }
    return true;
}

void TFrm_Firma_Tanimlari::linkNewLedger()
{
    DataSet &set = companies();
    const auto notSaved = [](const AppError &error) {
        return DataError(QStringLiteral("%1\nFirma kaydedilmedi.").arg(error.message()), error.details());
    };
    QString name;
    try {
        name = m_ledgers->create(now());
    } catch (const AppError &error) {
        throw notSaved(error);
    }
    try {
        set.edit();
        set.field(LedgerField).setValue(name);
        set.post();
        set.transaction().commitRetaining();
    } catch (const AppError &error) {
        undoLedger(name);
        throw notSaved(error);
    } catch (...) {
        undoLedger(name);
        throw;
    }
}

// The row must not point at a ledger that is removed, nor the ledger stay without a row.
void TFrm_Firma_Tanimlari::undoLedger(const QString &name)
{
    DataSet &set = companies();
    try {
        if (set.isEditing()) {
            set.cancel();
        } else if (set.field(LedgerField).asString() == name) {
            set.edit();
            set.field(LedgerField).clear();
            set.post();
        }
    } catch (const AppError &) {
        // The first error is the one the user sees; the row is not committed either way.
    }
    try {
        m_ledgers->remove(name);
    } catch (const AppError &) {
    }
}

void TFrm_Firma_Tanimlari::cancelCompany()
{
    DataSet &set = companies();
    set.cancel();
    set.transaction().rollbackRetaining();
    reopenList();
    endEditing();
}

// The catalogue is small: it is read whole, so that the cursor has nothing left to give
// that could show a row posted meanwhile a second time.
void TFrm_Firma_Tanimlari::reopenList()
{
    companies().close();
    companies().open();
    companies().fetchAll();
}

void TFrm_Firma_Tanimlari::returnToStartedRow()
{
    DataSet &set = companies();
    if (m_startedId.isNull() || set.field(KeyField).value() == m_startedId)
        return;
    if (!set.locate(KeyField, m_startedId))
        throw DataError(QStringLiteral("Düzenlenen firma kaydı listede bulunamadı."),
                        QStringLiteral("FIRMA_TANIM.ID = %1").arg(m_startedId.toString()));
}

bool TFrm_Firma_Tanimlari::isOpenCompany(const QString &ledger) const
{
    if (ledger.isEmpty() || !isPlainLedgerName(ledger) || !Frm_DataModule || !Frm_DataModule->Database.isConnected())
        return false;
    return m_ledgers->isLedger(Frm_DataModule->Database.databaseName(), ledger);
}

// Only a plain file name may lead to a file: a path or ".." in the catalogue must not make
// the program copy or delete anything outside the database folder.
bool TFrm_Firma_Tanimlari::isPlainLedgerName(const QString &ledger) const
{
    try {
        m_ledgers->ledgerFile(ledger);
        return true;
    } catch (const DataError &) {
        return false;
    }
}

// Two companies that name the same ledger (made by hand, or by an older program) share
// it: deleting one of them must not take the other's records.
bool TFrm_Firma_Tanimlari::ledgerSharedWithAnotherCompany(const QString &ledger)
{
    DataSet &set = companies();
    set.fetchAll();
    const int column = set.fieldIndex(LedgerField);
    for (int row = 0; row < set.fetchedCount(); ++row)
        if (row != set.currentRow() && set.textAt(row, column).compare(ledger, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
