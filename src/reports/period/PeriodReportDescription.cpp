/*
 * Builds the two fixed descriptions, expense and collection, that the shared period report reads.
 * Each function holds a function-local static built on its first call, so every caller gets a
 * reference to the same object for the rest of the run. The two differ in table and column names,
 * shown texts, unit lookup list and whether the unit field ends the filter record. periodStatement
 * joins their pieces one after another, so each piece carries its own leading or trailing spaces.
 */
#include "PeriodReportDescription.h"

#include "TFrm_DataModule.h"

// A record whose paid flag is still empty (every instalment starts so) is unpaid: the
// flag is read with coalesce, so that "ÖDENMEDİ" counts it, as the stored procedures do.

const PeriodReportDescription &expensePeriodReport()
{
    // A static local is initialised once, even with several threads calling. The unit, currency
    // and paid pieces bind :p2, :p3 and :p4; periodStatement appends its parameters under exactly
    // those names, so renaming one side alone leaves a parameter unbound.
    static const PeriodReportDescription description{
        .caption = QStringLiteral("Harcamalar"),
        .title = QStringLiteral("HARCAMALAR"),
        .unitField = QStringLiteral("HARCAMA_BIRIMI"),
        .unitCaption = QStringLiteral("Harcama Birimi"),
        .unitList = &TFrm_DataModule::Tbl_HarcamaBirimi,
        .unitListField = QStringLiteral("HARCAMA_BIRIMI"),
        .unitFieldLast = false,
        .paymentDateText = QStringLiteral("ÖDEME TARİHİ"),
        .typeModeText = QStringLiteral("Harcama Türü"),
        .typeCaption = QStringLiteral("Harcama Türü"),
        .typeField = QStringLiteral("harcama_turu"),
        .amountCaption = QStringLiteral("Harcama"),
        .amountField = QStringLiteral("HARCAMA"),
        .sumPiece = QStringLiteral("select SUM(HARCAMA)AS HARCAMA, "),
        .typeLabelPiece = QStringLiteral(" tbl_harcama_turu.harcama_turu "),
        .fromPiece = QStringLiteral(" from TBL_HARCAMA"),
        .typeJoinPiece = QStringLiteral(" left join tbl_harcama_turu on (TBL_HARCAMA.harcama_turu = tbl_harcama_turu.id)  "),
        .instrumentJoinPiece = QStringLiteral(" left join TBL_ODEME_ARACI on (TBL_HARCAMA.ODEME_ARACI = TBL_ODEME_ARACI.id)  "),
        .unitPiece = QStringLiteral(" and TBL_HARCAMA.HARCAMA_BIRIMI=:p2"),
        .currencyPiece = QStringLiteral(" and TBL_HARCAMA.PARA_BIRIMI=:p3"),
        .paidPiece = QStringLiteral(" and coalesce(TBL_HARCAMA.ODENDI, 0)=:p4"),
        .typeGroupPiece = QStringLiteral(" GROUP BY tbl_harcama_turu.harcama_turu  "),
    };
    // The reference stays valid after return because the object is static, not a temporary.
    return description;
}

// Same shape as the expense description, but unitFieldLast is true and typeField is upper case,
// matching the column that typeLabelPiece selects.
const PeriodReportDescription &collectionPeriodReport()
{
    static const PeriodReportDescription description{
        .caption = QStringLiteral("Tahsilatlar"),
        .title = QStringLiteral("TAHSİLATLAR"),
        .unitField = QStringLiteral("TAHSILAT_BIRIMI"),
        .unitCaption = QStringLiteral("Tahsilat Birimi"),
        .unitList = &TFrm_DataModule::Tbl_TahsilatBirimi,
        .unitListField = QStringLiteral("TAHSILAT_BIRIMI"),
        .unitFieldLast = true,
        .paymentDateText = QStringLiteral("TAHSİLAT TARİHİ"),
        .typeModeText = QStringLiteral("TAHSİLAT TÜRÜ"),
        .typeCaption = QStringLiteral("Tahsilat Türü"),
        .typeField = QStringLiteral("TAHSILAT_TURU"),
        .amountCaption = QStringLiteral("Tahsilat"),
        .amountField = QStringLiteral("TAHSILAT"),
        .sumPiece = QStringLiteral("select SUM(TAHSILAT)AS TAHSILAT, "),
        .typeLabelPiece = QStringLiteral(" TBL_TAHSILAT_TURU.TAHSILAT_TURU "),
        .fromPiece = QStringLiteral(" from TBL_TAHSILAT"),
        .typeJoinPiece = QStringLiteral(" left join TBL_TAHSILAT_TURU on (TBL_TAHSILAT.TAHSILAT_TURU = TBL_TAHSILAT_TURU.id)  "),
        .instrumentJoinPiece = QStringLiteral(" left join TBL_ODEME_ARACI on (TBL_TAHSILAT.ODEME_ARACI = TBL_ODEME_ARACI.id)  "),
        .unitPiece = QStringLiteral(" and TBL_TAHSILAT.TAHSILAT_BIRIMI=:p2"),
        .currencyPiece = QStringLiteral(" and TBL_TAHSILAT.PARA_BIRIMI=:p3"),
        .paidPiece = QStringLiteral(" and coalesce(TBL_TAHSILAT.ODENDI, 0)=:p4"),
        .typeGroupPiece = QStringLiteral(" GROUP BY TBL_TAHSILAT_TURU.TAHSILAT_TURU  "),
    };
    return description;
}
