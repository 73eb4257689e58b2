/*
 * Builds the six lookup-list editors, each only by filling a LookupListDescription for
 * LookupEditor. The description gives the caption, a pointer to the dataset member of the ledger
 * data module, the name field with its column caption, and the usage searches that usage() builds.
 * LookupEditor::entryInUse adds each search's lines, binds :p1 to the entry's key and counts the
 * entry as in use if any search returns a row. The file also defines the global window pointers,
 * all null at the start.
 */
#include "LookupEditors.h"

#include "TFrm_DataModule.h"

namespace {

// The two lines of a search for a record of the table that uses the entry.
QStringList usage(const QString &table, const QString &column)
{
    // arg(column, table) fills %1 with the column and %2 with the table. For example,
    // usage("TBL_HARCAMA", "HARCAMA_TURU") gives "select HARCAMA_TURU from TBL_HARCAMA where 1=1"
    // and then "and HARCAMA_TURU=:p1".
    return {QStringLiteral("select %1 from %2 where 1=1").arg(column, table), QStringLiteral("and %1=:p1").arg(column)};
}

} // namespace

// One global pointer per editor window, each initialised to nullptr.
TFrm_HarcamaBirimi *Frm_HarcamaBirimi = nullptr;
TFrm_HarcamaTuru *Frm_HarcamaTuru = nullptr;
TFrm_HarcamaAltTuru *Frm_HarcamaAltTuru = nullptr;
TFrm_OdemeAraci *Frm_OdemeAraci = nullptr;
TFrm_TahsilatTuru *Frm_TahsilatTuru = nullptr;
TFrm_TahsilatBirimi *Frm_TahsilatBirimi = nullptr;

TFrm_HarcamaBirimi::TFrm_HarcamaBirimi(QWidget *parent)
    : LookupEditor({.caption = QStringLiteral("Harcama Birimi Tanımları"),
                    .list = &TFrm_DataModule::Tbl_HarcamaBirimi,
                    .nameField = QStringLiteral("HARCAMA_BIRIMI"),
                    .nameCaption = QStringLiteral("Harcama Birimi"),
                    .usageSearches = {usage(QStringLiteral("TBL_HARCAMA"), QStringLiteral("HARCAMA_BIRIMI"))}},
                   parent)
{
    // LookupEditor's constructor names only the grid and the buttons, so each window gets its own
    // object name here, after the base is built.
    setObjectName(QStringLiteral("Frm_HarcamaBirimi"));
}

TFrm_HarcamaTuru::TFrm_HarcamaTuru(QWidget *parent)
    : LookupEditor({.caption = QStringLiteral("Harcama Türü Tanımları"),
                    .list = &TFrm_DataModule::Tbl_HarcamaTuru,
                    .nameField = QStringLiteral("HARCAMA_TURU"),
                    .nameCaption = QStringLiteral("Harcama Türü"),
                    .usageSearches = {usage(QStringLiteral("TBL_HARCAMA"), QStringLiteral("HARCAMA_TURU"))}},
                   parent)
{
    setObjectName(QStringLiteral("Frm_HarcamaTuru"));
}

TFrm_HarcamaAltTuru::TFrm_HarcamaAltTuru(QWidget *parent)
    : LookupEditor({.caption = QStringLiteral("Harcama Alt Türü Tanımları"),
                    .list = &TFrm_DataModule::Tbl_HarcamaAltTuru,
                    .nameField = QStringLiteral("HARCAMA_ALT_TURU"),
                    .nameCaption = QStringLiteral("Harcama Alt Türü"),
                    .usageSearches = {usage(QStringLiteral("TBL_HARCAMA"), QStringLiteral("HARCAMA_ALT_TURU"))}},
                   parent)
{
    setObjectName(QStringLiteral("Frm_HarcamaAltTuru"));
}

// This list has two searches, one over expenses and one over collections, because both tables
// carry ODEME_ARACI. A row found by either one makes the entry undeletable.
TFrm_OdemeAraci::TFrm_OdemeAraci(QWidget *parent)
    : LookupEditor({.caption = QStringLiteral("Ödeme Aracı Tanımları"),
                    .list = &TFrm_DataModule::Tbl_OdemeAraci,
                    .nameField = QStringLiteral("ODEME_ARACI"),
                    .nameCaption = QStringLiteral("Ödeme Aracı"),
                    .usageSearches = {usage(QStringLiteral("TBL_HARCAMA"), QStringLiteral("ODEME_ARACI")),
                                      usage(QStringLiteral("TBL_TAHSILAT"), QStringLiteral("ODEME_ARACI"))}},
                   parent)
{
    setObjectName(QStringLiteral("Frm_OdemeAraci"));
}

TFrm_TahsilatTuru::TFrm_TahsilatTuru(QWidget *parent)
    : LookupEditor({.caption = QStringLiteral("Tahsilat Türü Tanımları"),
                    .list = &TFrm_DataModule::Tbl_TahsilatTuru,
                    .nameField = QStringLiteral("TAHSILAT_TURU"),
                    .nameCaption = QStringLiteral("Tahsilat Türü"),
                    .usageSearches = {usage(QStringLiteral("TBL_TAHSILAT"), QStringLiteral("TAHSILAT_Turu"))}},
                   parent)
{
    setObjectName(QStringLiteral("Frm_TahsilatTuru"));
}

TFrm_TahsilatBirimi::TFrm_TahsilatBirimi(QWidget *parent)
    : LookupEditor({.caption = QStringLiteral("Tahsilat Birimi Tanımları"),
                    .list = &TFrm_DataModule::Tbl_TahsilatBirimi,
                    .nameField = QStringLiteral("TAHSILAT_BIRIMI"),
                    .nameCaption = QStringLiteral("Tahsilat Birimi"),
                    .usageSearches = {usage(QStringLiteral("TBL_TAHSILAT"), QStringLiteral("TAHSILAT_BIRIMI"))}},
                   parent)
{
    setObjectName(QStringLiteral("Frm_TahsilatBirimi"));
}
