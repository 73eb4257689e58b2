/*
 * Describes the expense card to RecordCard and builds it: expenseCard fills a CardDescription with
 * the window's caption and size, the ten fields of a TBL_HARCAMA row with their editors and
 * labels, the tab order and the lookup lists, and the constructor hands that description to the
 * base class. Each lookup field names its data-module list, the column it shows from that list,
 * its button, and an action that opens that list's own window modally.
 */
#include "TFrm_Harcama_Kart.h"

#include "LookupEditors.h"
#include "TFrm_DataModule.h"
#include "WindowOpener.h"

// Stays null until a window is assigned here; the expense list's cardExists tests this pointer to
// learn whether the card exists.
TFrm_Harcama_Kart *Frm_Harcama_Kart = nullptr;

namespace {

using Editor = CardField::Editor;

// Builds a new description on each call; the lookup lists at its end come in a different order
// from the fields: unit, type, payment instrument, then subtype.
CardDescription expenseCard()
{
    // After the field and its label, each lookup entry carries the data-module list, the column
    // shown from it, the button's name and the action of that button; the currency entry has an
    // empty label.
    return {
        .kind = LedgerKind::Expense,
        .caption = QStringLiteral("Harcama Bilgileri"),
        .clientSize = QSize(457, 273),
        .fields = {
            {Editor::Date, QStringLiteral("TARIH"), QStringLiteral("İşlem Tarihi :")},
            {Editor::Text, QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama :")},
            {Editor::Lookup, QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("Harcama Birimi :"),
             &TFrm_DataModule::Tbl_HarcamaBirimi, QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("cxButton1"),
             [] { WindowOpener::openModal(Frm_HarcamaBirimi); }},
            {Editor::Lookup, QStringLiteral("HARCAMA_TURU"), QStringLiteral("Harcama Türü :"),
             &TFrm_DataModule::Tbl_HarcamaTuru, QStringLiteral("HARCAMA_TURU"), QStringLiteral("cxButton2"),
             [] { WindowOpener::openModal(Frm_HarcamaTuru); }},
            {Editor::Lookup, QStringLiteral("HARCAMA_ALT_TURU"), QStringLiteral("Harcama Alt Türü :"),
             &TFrm_DataModule::Tbl_HarcamaAltTuru, QStringLiteral("HARCAMA_ALT_TURU"), QStringLiteral("cxButton3"),
             [] { WindowOpener::openModal(Frm_HarcamaAltTuru); }},
            {Editor::Lookup, QStringLiteral("ODEME_ARACI"), QStringLiteral("Ödeme Aracı :"),
             &TFrm_DataModule::Tbl_OdemeAraci, QStringLiteral("ODEME_ARACI"), QStringLiteral("cxButton4"),
             [] { WindowOpener::openModal(Frm_OdemeAraci); }},
            {Editor::Amount, QStringLiteral("HARCAMA"), QStringLiteral("Harcama Tutarı :")},
            {Editor::Currency, QStringLiteral("PARA_BIRIMI"), {}},
            {Editor::Date, QStringLiteral("ODEME_TARIHI"), QStringLiteral("Ödeme Tarihi :")},
            {Editor::Flag, QStringLiteral("ODENDI"), QStringLiteral("Ödendi mi ?")},
        },
        // The currency comes before the amount, although it stands at its right.
        .tabOrder = {QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"), QStringLiteral("HARCAMA_BIRIMI"),
                     QStringLiteral("HARCAMA_TURU"), QStringLiteral("HARCAMA_ALT_TURU"), QStringLiteral("ODEME_ARACI"),
                     QStringLiteral("PARA_BIRIMI"), QStringLiteral("HARCAMA"), QStringLiteral("ODEME_TARIHI"),
                     QStringLiteral("ODENDI")},
        .lookupLists = {&TFrm_DataModule::Tbl_HarcamaBirimi, &TFrm_DataModule::Tbl_HarcamaTuru,
                        &TFrm_DataModule::Tbl_OdemeAraci, &TFrm_DataModule::Tbl_HarcamaAltTuru},
    };
}

} // namespace

TFrm_Harcama_Kart::TFrm_Harcama_Kart(QWidget *parent)
    : RecordCard(expenseCard(), parent)
{
    setObjectName(QStringLiteral("Frm_Harcama_Kart"));
}
