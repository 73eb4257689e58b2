#pragma once

#include "MonthlyPivotReport.h"

// The expense pivot report: a year of expenses month by month ("Harcama Rapor 2").
class TFrm_HarcamaRapor2 : public MonthlyPivotReport
{
    Q_OBJECT
public:
    explicit TFrm_HarcamaRapor2(QWidget *parent = nullptr);
};

MonthlyPivotDescription expensePivotDescription();

extern TFrm_HarcamaRapor2 *Frm_HarcamaRapor2;
