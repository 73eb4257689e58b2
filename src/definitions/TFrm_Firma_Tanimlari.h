#pragma once

#include "DatabaseSettings.h"
#include "FixedDialog.h"
#include "LedgerStore.h"

#include <QDateTime>
#include <QVariant>

#include <functional>

class DataGrid;
class DataSet;
class PageControl;
class QLabel;
class QPushButton;
class VerticalGrid;

// The company definitions: the catalogue's companies in a list, and one company on an edit
// page that "Firma Ekle" and "Firma Değiştir" open and "Tamam" or "İptal" close. Adding a
// company makes its ledger from the empty template, named after the moment; deleting one
// backs its ledger up and removes it. An edit waits in the catalogue's transaction until
// "Tamam", and a deletion is committed at once. A company code is trimmed and must differ
// from every other company's in any letter case.
//
// While the edit page is open the list is locked (its grid and its three buttons), so that
// "Tamam" always completes the company that was started, never another one.
class TFrm_Firma_Tanimlari : public FixedDialog
{
    Q_OBJECT
public:
    enum class EditMode { Add, Change };

    explicit TFrm_Firma_Tanimlari(QWidget *parent = nullptr);

    PageControl *cxPageControl1;
    QWidget *cxTabSheet1;           // "Firma Listesi"
    QWidget *cxTabSheet2;           // "Firma Tanımları"
    DataGrid *cxGrid1;
    VerticalGrid *cxVerticalGrid1;
    QLabel *Label1;                 // "Uyarı : Firma Kodunu boş bırakmayınız."
    QPushButton *cxButton1;         // "Firma Ekle"
    QPushButton *cxButton2;         // "Firma Değiştir"
    QPushButton *cxButton3;         // "Firma Sil"
    QPushButton *cxButton4;         // "Kapat"
    QPushButton *cxButton5;         // "Tamam"
    QPushButton *cxButton6;         // "İptal"

    void FormShow() override;
    void FormClose() override;
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();
    void cxButton5Click();
    void cxButton6Click();

    DataSet &companies() const;
    EditMode editMode() const { return m_mode; }
    // Between "Firma Ekle"/"Firma Değiştir" and a "Tamam" that succeeded or "İptal".
    bool isEditing() const { return m_editing; }
    // Read from Db_Ayar.ini each time the window shows.
    const DatabaseSettings &settings() const { return m_settings; }

    // The moment a new ledger is named after; tests fix it. An empty function restores
    // the clock.
    static void setClock(std::function<QDateTime()> clock);

protected:
    void cancelOnOutsideClose() override;

private:
    void FormCreate();
    void buildList();
    void buildEditPage();
    void buildLayout();

    void beginEditing(EditMode mode);
    void endEditing();
    void focusCompanyCode();
    // "Tamam": false when the company code is refused (the user was told).
    bool saveCompany();
    // Trims the typed code and checks it; false (told, the focus on the code) when refused.
    bool acceptCompanyCode();
    // Makes the new company's ledger and links it; on any failure nothing of it stays.
    void linkNewLedger();
    void undoLedger(const QString &name);
    void cancelCompany();
    void reopenList();
    // The edit page works on the row it started with, wherever the list stands.
    void returnToStartedRow();

    bool isOpenCompany(const QString &ledgerName) const;
    bool isPlainLedgerName(const QString &ledgerName) const;
    bool ledgerSharedWithAnotherCompany(const QString &ledgerName);
    // True (and told) when another program or user has the ledger open.
    bool tellIfLedgerInUse(const QString &ledgerName);
    static QString deletionQuestion(const QString &code, const LedgerStore::RecordCounts &counts);
    // After the deletion was committed; names the backup taken before it.
    void removeLedgerAfterDeletion(const QString &ledgerName, const QString &backup);

    DatabaseSettings m_settings;
    // The ledgers of the settings' folder.
    std::unique_ptr<LedgerStore> m_ledgers = LedgerStore::forFolder({});
    EditMode m_mode = EditMode::Change;
    bool m_editing = false;
    QVariant m_startedId;
};

extern TFrm_Firma_Tanimlari *Frm_Firma_Tanimlari;
