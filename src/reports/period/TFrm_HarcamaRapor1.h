#pragma once

#include "PeriodReport.h"

// The expense period report, opened by the main window's "Harcama Rapor 1".
class TFrm_HarcamaRapor1 : public PeriodReport
{
    Q_OBJECT
public:
    explicit TFrm_HarcamaRapor1(QWidget *parent = nullptr);
};

extern TFrm_HarcamaRapor1 *Frm_HarcamaRapor1;
