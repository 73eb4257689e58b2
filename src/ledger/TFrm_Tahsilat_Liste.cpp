/*
 * Builds the collection list window from a ListDescription, as the expense list does, but with its
 * own list statement instead of the data module's. collectionListDescription sets the caption, the
 * title colours, that statement, the grid columns with Kimden among them, the summaries and the
 * card it opens; the constructor passes the description to RecordList.
 */
#include "TFrm_Tahsilat_Liste.h"

#include "ListColumns.h"
#include "TFrm_DataModule.h"
#include "TFrm_Tahsilat_Kart.h"
#include "WindowOpener.h"

TFrm_Tahsilat_Liste *Frm_Tahsilat_Liste = nullptr;

namespace {

// The window's own statement takes the unit name later than the module's first one does;
// the grid finds its columns by name either way.
QStringList collectionListSql()
{
    // Every lookup name comes through a left join, so a collection with no matching unit, type or
    // instrument still shows, with a null name there; the unit column selected is the name from
    // TBL_TAHSILAT_BIRIMI, not the id held in TBL_TAHSILAT. Each piece after the first starts with
    // a space, so the pieces stay separate words when joined end to end.
    return {
        QStringLiteral("select TBL_TAHSILAT.ID, "),
        QStringLiteral(" TBL_TAHSILAT.TARIH,TBL_TAHSILAT.ACIKLAMA,TBL_TAHSILAT.PARA_BIRIMI, "),
        QStringLiteral(" TBL_TAHSILAT.TAHSILAT,TBL_TAHSILAT.ODEME_TARIHI,TBL_TAHSILAT.ODENDI,TBL_TAHSILAT.TAKSIT_ID, "),
        QStringLiteral(" TBL_TAHSILAT.KIMDEN,TBL_TAHSILAT.VGUN,TBL_TAHSILAT.VAY,TBL_TAHSILAT.VYIL, "),
        QStringLiteral(" TBL_TAHSILAT_BIRIMI.TAHSILAT_BIRIMI,TBL_TAHSILAT_TURU.TAHSILAT_TURU,"),
        QStringLiteral(" tbl_odeme_araci.odeme_araci"),
        QStringLiteral(" from TBL_TAHSILAT"),
        QStringLiteral(" left join TBL_TAHSILAT_TURU on (TBL_TAHSILAT.TAHSILAT_TURU = TBL_TAHSILAT_TURU.id)  "),
        QStringLiteral(" left join tbl_odeme_araci on (TBL_TAHSILAT.odeme_araci = tbl_odeme_araci.id)  "),
        QStringLiteral(" left join TBL_TAHSILAT_BIRIMI on (TBL_TAHSILAT.TAHSILAT_BIRIMI = TBL_TAHSILAT_BIRIMI.id)  "),
    };
}

} // namespace

// Defined outside the anonymous namespace, so other files can reach it.
ListDescription collectionListDescription()
{
    using namespace ListColumns;
    // summaries(3) matches the zero-based place of the Tahsilat column, one later than in the
    // expense list because Kimden comes before it; noticeOpenCard is left unset here.
    return {
        .kind = LedgerKind::Collection,
        .caption = QStringLiteral("Tahsilatlar"),
        .title = QStringLiteral("TAHSİLATLAR"),
        .titleBackground = QPalette::ToolTipBase,
        .titleText = QPalette::WindowText,
        .picture = Pictures::ButtonIcon::Collections,
        .listSql = collectionListSql(),
        // The kind filter names a column the collection table does not have: its editor
        // stays hidden and unfilled, and its condition is never added.
        .hiddenField = QStringLiteral("TAHSILAT_TIPI"),
        .hiddenCaption = QStringLiteral("Tahsilat Tipi"),
        .hiddenCondition = {},
        .lookupOnShow = &TFrm_DataModule::Tbl_TahsilatTuru,
        .columns = {
            plain(QStringLiteral("Tarih"), QStringLiteral("TARIH"), 80),
            plain(QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 150),
            plain(QStringLiteral("Kimden"), QStringLiteral("KIMDEN"), 150),
            amount(QStringLiteral("Tahsilat"), QStringLiteral("TAHSILAT")),
            plain(QStringLiteral("Para Birimi"), QStringLiteral("PARA_BIRIMI"), 54),
            plain(QStringLiteral("Tahsilat Birimi"), QStringLiteral("TAHSILAT_BIRIMI"), 150),
            plain(QStringLiteral("Tahsilat Türü"), QStringLiteral("TAHSILAT_TURU"), 150),
            plain(QStringLiteral("Ödeme Aracı"), QStringLiteral("ODEME_ARACI"), 120),
            plain(QStringLiteral("Tahsilat Tarihi"), QStringLiteral("ODEME_TARIHI"), 71),
            paid(QStringLiteral("Tahsil Edildi"), 70),
        },
        .amountField = QStringLiteral("TAHSILAT"),
        .summaries = summaries(3),
        .openCard = [] { WindowOpener::openModal(Frm_Tahsilat_Kart); },
        .cardExists = [] { return Frm_Tahsilat_Kart != nullptr; },
    };
}

TFrm_Tahsilat_Liste::TFrm_Tahsilat_Liste(QWidget *parent)
    : RecordList(collectionListDescription(), parent)
{
    setObjectName(QStringLiteral("Frm_Tahsilat_Liste"));
}
