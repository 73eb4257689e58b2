#pragma once

#include "PeriodReport.h"

// The collection period report, opened by the main window's "Tahsilat Rapor 1".
class TFrm_TahsilatRapor1 : public PeriodReport
{
    Q_OBJECT
public:
    explicit TFrm_TahsilatRapor1(QWidget *parent = nullptr);
};

extern TFrm_TahsilatRapor1 *Frm_TahsilatRapor1;
