/*
 * Supplies the collection pivot report's settings and a window class that hands them to
 * MonthlyPivotReport, which does all the work. Only the table, amount column, captions, fields and
 * lookup lists differ from the expense report.
 */
#include "TFrm_TahsilatRapor2.h"

#include "TFrm_DataModule.h"

TFrm_TahsilatRapor2 *Frm_TahsilatRapor2 = nullptr;

MonthlyPivotDescription collectionPivotDescription()
{
    // The filter fields run in a different order from the expense list: currency, paid state, year
    // and display first, then the unit and the type.
    return {
        .caption = QStringLiteral("Tahsilatlar"),
        .title = QStringLiteral("TAHSİLATLAR"),
        .table = QStringLiteral("TBL_TAHSILAT"),
        .amountColumn = QStringLiteral("TAHSILAT"),
        .amountCaption = QStringLiteral("Tahsilat Tutarı"),
        .unitField = QStringLiteral("TAHSILAT_BIRIMI"),
        .unitLabel = QStringLiteral("Tahsilat Birimi"),
        .unitList = &TFrm_DataModule::Tbl_TahsilatBirimi,
        .typeField = QStringLiteral("TAHSILAT_TURU"),
        .typeLabel = QStringLiteral("Tahsilat Türü"),
        .typeList = &TFrm_DataModule::Tbl_TahsilatTuru,
        .filterFields = {QStringLiteral("PARA_BIRIMI"), QStringLiteral("ODEME"), QStringLiteral("YIL"),
                         QStringLiteral("GOSTERIM"), QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("TAHSILAT_TURU")},
    };
}

TFrm_TahsilatRapor2::TFrm_TahsilatRapor2(QWidget *parent) : MonthlyPivotReport(collectionPivotDescription(), parent)
{
    setObjectName(QStringLiteral("Frm_TahsilatRapor2"));
}
