/*
 * Expense period report window: the shared PeriodReport given the expense description.
 */
#include "TFrm_HarcamaRapor1.h"

TFrm_HarcamaRapor1 *Frm_HarcamaRapor1 = nullptr;

TFrm_HarcamaRapor1::TFrm_HarcamaRapor1(QWidget *parent)
    : PeriodReport(expensePeriodReport(), parent)
{
    setObjectName(QStringLiteral("Frm_HarcamaRapor1"));
}
