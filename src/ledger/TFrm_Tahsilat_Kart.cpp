/*
 * Describes the collection card to RecordCard and builds it in the same way as the expense card:
 * the fields of a TBL_TAHSILAT row, each lookup with its list, shown column, button name and an
 * action opening that list's window modally. It adds a free-text KIMDEN field, has no subtype
 * lookup, and is two pixels taller.
 */
#include "TFrm_Tahsilat_Kart.h"

#include "LookupEditors.h"
#include "TFrm_DataModule.h"
#include "WindowOpener.h"

// Null until a window is assigned here; the collection list's cardExists tests this pointer.
TFrm_Tahsilat_Kart *Frm_Tahsilat_Kart = nullptr;

namespace {

using Editor = CardField::Editor;

// The lookup lists at the end are given as type, payment instrument, unit.
CardDescription collectionCard()
{
    // Unlike the expense card, the tab order keeps the amount before the currency, as the fields
    // stand; the buttons keep the names the expense card uses for the same lookups, so cxButton3
    // is absent.
    return {
        .kind = LedgerKind::Collection,
        .caption = QStringLiteral("Tahsilat Bilgileri"),
        .clientSize = QSize(457, 275),
        .fields = {
            {Editor::Date, QStringLiteral("TARIH"), QStringLiteral("İşlem Tarihi :")},
            {Editor::Text, QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama :")},
            {Editor::Text, QStringLiteral("KIMDEN"), QStringLiteral("Kimden :")},
            {Editor::Lookup, QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("Tahsilat Birimi  :"),
             &TFrm_DataModule::Tbl_TahsilatBirimi, QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("cxButton1"),
             [] { WindowOpener::openModal(Frm_TahsilatBirimi); }},
            {Editor::Lookup, QStringLiteral("TAHSILAT_TURU"), QStringLiteral("Tahsilat Turu  :"),
             &TFrm_DataModule::Tbl_TahsilatTuru, QStringLiteral("TAHSILAT_TURU"), QStringLiteral("cxButton2"),
             [] { WindowOpener::openModal(Frm_TahsilatTuru); }},
            {Editor::Lookup, QStringLiteral("ODEME_ARACI"), QStringLiteral("Ödeme Aracı :"),
             &TFrm_DataModule::Tbl_OdemeAraci, QStringLiteral("ODEME_ARACI"), QStringLiteral("cxButton4"),
             [] { WindowOpener::openModal(Frm_OdemeAraci); }},
            {Editor::Amount, QStringLiteral("TAHSILAT"), QStringLiteral("Tahsilat Tutarı :")},
            {Editor::Currency, QStringLiteral("PARA_BIRIMI"), {}},
            {Editor::Date, QStringLiteral("ODEME_TARIHI"), QStringLiteral("Tahsilat Tarihi :")},
            {Editor::Flag, QStringLiteral("ODENDI"), QStringLiteral("Tahsil edildi")},
        },
        .tabOrder = {QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"), QStringLiteral("KIMDEN"),
                     QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("TAHSILAT_TURU"), QStringLiteral("ODEME_ARACI"),
                     QStringLiteral("TAHSILAT"), QStringLiteral("PARA_BIRIMI"), QStringLiteral("ODEME_TARIHI"),
                     QStringLiteral("ODENDI")},
        .lookupLists = {&TFrm_DataModule::Tbl_TahsilatTuru, &TFrm_DataModule::Tbl_OdemeAraci,
                        &TFrm_DataModule::Tbl_TahsilatBirimi},
    };
}

} // namespace

TFrm_Tahsilat_Kart::TFrm_Tahsilat_Kart(QWidget *parent)
    : RecordCard(collectionCard(), parent)
{
    setObjectName(QStringLiteral("Frm_Tahsilat_Kart"));
}
