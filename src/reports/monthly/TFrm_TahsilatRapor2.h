#pragma once

#include "MonthlyPivotReport.h"

// The collection pivot report: a year of collections month by month ("Tahsilat Rapor 2").
class TFrm_TahsilatRapor2 : public MonthlyPivotReport
{
    Q_OBJECT
public:
    explicit TFrm_TahsilatRapor2(QWidget *parent = nullptr);
};

MonthlyPivotDescription collectionPivotDescription();

extern TFrm_TahsilatRapor2 *Frm_TahsilatRapor2;
