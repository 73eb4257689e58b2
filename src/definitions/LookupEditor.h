#pragma once

#include "FixedDialog.h"

#include <QList>
#include <QStringList>

class DataGrid;
class DataSet;
class QPushButton;
class TFrm_DataModule;

// What sets one lookup-list editor apart from the others.
struct LookupListDescription
{
    QString caption;                      // "Harcama Birimi Tanımları"
    DataSet TFrm_DataModule::*list;       // the lookup dataset of the ledger module
    QString nameField;                    // "HARCAMA_BIRIMI"
    QString nameCaption;                  // the grid column's caption
    // The searches of the ledger for a record that uses the entry, each as the lines of
    // its statement with the entry's key as :p1. An entry found by any is in use.
    QList<QStringList> usageSearches;
};

// The editor of one lookup list: a grid of the list's names, newest first, edited in
// place, and "Kayıt Ekle", "Sil", "Kaydet", "İptal". Everything it changes waits in the
// lookup lists' transaction until "Kaydet" (or a confirmed "Sil") commits it or "İptal"
// rolls it back. The list stays open when the window closes: the cards' drop-downs read it.
class LookupEditor : public FixedDialog
{
    Q_OBJECT
public:
    explicit LookupEditor(const LookupListDescription &description, QWidget *parent = nullptr);

    DataGrid *cxGrid1;
    QPushButton *cxButton3;   // "Kayıt Ekle"
    QPushButton *cxButton4;   // "Sil"
    QPushButton *cxButton1;   // "Kaydet"
    QPushButton *cxButton2;   // "İptal"

    void FormShow() override;
    void FormClose() override;
    void cxButton3Click();
    void cxButton4Click();
    void cxButton1Click();
    void cxButton2Click();

    DataSet &list() const;
    const LookupListDescription &description() const { return m_description; }

protected:
    void cancelOnOutsideClose() override;

private:
    bool entryInUse(const QVariant &key);
    void cancelChanges();

    LookupListDescription m_description;
};
