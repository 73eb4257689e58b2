#pragma once

#include "MemDataSet.h"
#include "ModalWindow.h"
#include "RecurringEntry.h"

#include <QList>

class CheckEditor;
class CurrencyEditor;
class DateEditor;
class LookupComboEditor;
class PictureComboEditor;
class QLabel;
class QPushButton;
class QTableWidget;
class SpinEditor;
class TextEditor;

// "Düzenli İşlemler": the recurring expenses and collections of the company. The list at
// the left shows every entry with its rule and next day; the form at the right edits the
// one chosen (or a new one): the fields its records copy, the rule of its days, and
// whether it is active. The twins share the form: the kind chosen decides which lists the
// unit and the type come from, and whether the subtype or "Kimden" is asked.
class TFrm_DuzenliIslemler : public ModalWindow
{
    Q_OBJECT
public:
    explicit TFrm_DuzenliIslemler(QWidget *parent = nullptr);
    // Opens on a new entry prepared from a record ("Düzenli Yap" of the lists).
    explicit TFrm_DuzenliIslemler(const RecurringEntry &prepared, QWidget *parent = nullptr);
    ~TFrm_DuzenliIslemler() override;

    MemDataSet Tbl_Duzenli;                 // the form's record
    QTableWidget *list;
    PictureComboEditor *kindEditor;         // "Kayıt Türü"
    TextEditor *descriptionEditor;          // "Açıklama"
    LookupComboEditor *unitEditor;          // "Birim"
    LookupComboEditor *typeEditor;          // "Tür"
    LookupComboEditor *subtypeEditor;       // "Alt Tür", expenses only
    LookupComboEditor *instrumentEditor;    // "Ödeme Aracı"
    TextEditor *fromWhomEditor;             // "Kimden", collections only
    PictureComboEditor *currencyEditor;     // "Para Birimi"
    CurrencyEditor *amountEditor;           // "Tutar"
    PictureComboEditor *ruleEditor;         // "Tekrar"
    SpinEditor *dayEditor;                  // "Ayın Günü"
    SpinEditor *intervalEditor;             // "Gün Aralığı"
    DateEditor *startEditor;                // "Başlangıç"
    DateEditor *endEditor;                  // "Bitiş"
    SpinEditor *countEditor;                // "Tekrar Sayısı"
    CheckEditor *workdayEditor;             // "Hafta sonu Pazartesiye"
    CheckEditor *activeEditor;              // "Aktif"
    QPushButton *newButton;                 // "Yeni"
    QPushButton *saveButton;                // "Kaydet"
    QPushButton *deleteButton;              // "Sil"
    QPushButton *closeButton;               // "Kapat"

    // A new entry in the form, its fields taken from `entry` (a record of a list, for
    // "Düzenli Yap"), its rule every month on that record's day from its date on.
    void prepareNew(const RecurringEntry &entry);
    void newClick();
    void saveClick();
    void deleteClick();

    // The entries as the list shows them, in its order.
    const QList<RecurringEntry> &entries() const { return m_entries; }

private:
    void loadEntries(qint64 select = 0);
    void showEntry(const RecurringEntry &entry);
    RecurringEntry entryInForm() const;
    void applyKind();
    void applyRule();
    QWidget *buildForm();

    QList<RecurringEntry> m_entries;
    qint64 m_editing = 0;                   // the entry in the form; 0: a new one
    QWidget *m_form = nullptr;
    QList<QWidget *> m_expenseOnly, m_collectionOnly, m_monthlyOnly, m_everyDaysOnly;
};

extern TFrm_DuzenliIslemler *Frm_DuzenliIslemler;
