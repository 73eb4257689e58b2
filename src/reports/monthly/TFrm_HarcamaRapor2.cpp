/*
 * Supplies the expense pivot report's settings and a window class that hands them to
 * MonthlyPivotReport, which builds and runs the whole report. The description binds that report to
 * the expense table, its amount column and the data module's expense unit and type lists.
 */
#include "TFrm_HarcamaRapor2.h"

#include "TFrm_DataModule.h"

TFrm_HarcamaRapor2 *Frm_HarcamaRapor2 = nullptr;

MonthlyPivotDescription expensePivotDescription()
{
    // unitList and typeList are pointers to members, so they name a dataset only once applied to a
    // data module instance.
    return {
        .caption = QStringLiteral("Harcamalar"),
        .title = QStringLiteral("HARCAMALAR"),
        .table = QStringLiteral("TBL_HARCAMA"),
        .amountColumn = QStringLiteral("HARCAMA"),
        .amountCaption = QStringLiteral("Harcama Tutarı"),
        .unitField = QStringLiteral("HARCAMA_BIRIMI"),
        .unitLabel = QStringLiteral("Harcama Birimi"),
        .unitList = &TFrm_DataModule::Tbl_HarcamaBirimi,
        .typeField = QStringLiteral("HARCAMA_TURU"),
        .typeLabel = QStringLiteral("Harcama Türü"),
        .typeList = &TFrm_DataModule::Tbl_HarcamaTuru,
        .filterFields = {QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("PARA_BIRIMI"), QStringLiteral("ODEME"),
                         QStringLiteral("YIL"), QStringLiteral("HARCAMA_TURU"), QStringLiteral("GOSTERIM")},
    };
}

TFrm_HarcamaRapor2::TFrm_HarcamaRapor2(QWidget *parent) : MonthlyPivotReport(expensePivotDescription(), parent)
{
    setObjectName(QStringLiteral("Frm_HarcamaRapor2"));
}
