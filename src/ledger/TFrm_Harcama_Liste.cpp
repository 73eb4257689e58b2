/*
 * Builds the expense list window from a ListDescription. expenseListDescription sets its caption
 * and title colours, the list statement taken from the data module, the unit filter, the grid
 * columns and the card it opens, and the constructor hands that description to RecordList. The
 * function stands outside the class, so a grid can be described without the window.
 */
#include "TFrm_Harcama_Liste.h"

#include "ListColumns.h"
#include "TFrm_DataModule.h"
#include "TFrm_Harcama_Kart.h"
#include "WindowOpener.h"

TFrm_Harcama_Liste *Frm_Harcama_Liste = nullptr;

ListDescription expenseListDescription()
{
    using namespace ListColumns;
    // The hidden condition begins with " and", so it extends a where clause already present, and
    // it binds the unit through :p2. summaries(2) matches the zero-based place of the Harcama
    // column below. noticeOpenCard is set here but not in the collection list.
    return {
        .kind = LedgerKind::Expense,
        .caption = QStringLiteral("Harcamalar"),
        .title = QStringLiteral("HARCAMALAR"),
        .titleBackground = QPalette::Dark,
        .titleText = QPalette::Light,
        .picture = Pictures::ButtonIcon::Expenses,
        .listSql = TFrm_DataModule::expenseListSql(),
        .hiddenField = QStringLiteral("HARCAMA_BIRIMI"),
        .hiddenCaption = QStringLiteral("Harcama Birimi"),
        .hiddenCondition = QStringLiteral(" and TBL_HARCAMA.HARCAMA_BIRIMI=:p2"),
        .lookupOnShow = &TFrm_DataModule::Tbl_HarcamaBirimi,
        .columns = {
            plain(QStringLiteral("Tarih"), QStringLiteral("TARIH"), 80),
            plain(QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 174),
            amount(QStringLiteral("Harcama"), QStringLiteral("HARCAMA")),
            plain(QStringLiteral("Para Birimi"), QStringLiteral("PARA_BIRIMI"), 54),
            plain(QStringLiteral("Harcama Birimi"), QStringLiteral("HARCAMA_BIRIMI"), 150),
            plain(QStringLiteral("Harcama Türü"), QStringLiteral("HARCAMA_TURU"), 150),
            plain(QStringLiteral("Harcama Alt Türü"), QStringLiteral("HARCAMA_ALT_TURU"), 150),
            plain(QStringLiteral("Ödeme Aracı"), QStringLiteral("ODEME_ARACI"), 120),
            plain(QStringLiteral("Ödeme Tarihi"), QStringLiteral("ODEME_TARIHI"), 79),
            paid(QStringLiteral("Ödendi"), 39),
        },
        .amountField = QStringLiteral("HARCAMA"),
        .summaries = summaries(2),
        .openCard = [] { WindowOpener::openModal(Frm_Harcama_Kart); },
        .cardExists = [] { return Frm_Harcama_Kart != nullptr; },
        .noticeOpenCard = true,
    };
}

TFrm_Harcama_Liste::TFrm_Harcama_Liste(QWidget *parent)
    : RecordList(expenseListDescription(), parent)
{
    setObjectName(QStringLiteral("Frm_Harcama_Liste"));
}
