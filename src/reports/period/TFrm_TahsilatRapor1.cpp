/*
 * Collection period report window: the shared PeriodReport built on the collection description.
 */
#include "TFrm_TahsilatRapor1.h"

TFrm_TahsilatRapor1 *Frm_TahsilatRapor1 = nullptr;

TFrm_TahsilatRapor1::TFrm_TahsilatRapor1(QWidget *parent)
    : PeriodReport(collectionPeriodReport(), parent)
{
    setObjectName(QStringLiteral("Frm_TahsilatRapor1"));
}
