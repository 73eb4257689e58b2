#pragma once

#include "RecordCard.h"

// The expense card: one row of TBL_HARCAMA, as the expense list prepared it.
class TFrm_Harcama_Kart : public RecordCard
{
    Q_OBJECT
public:
    explicit TFrm_Harcama_Kart(QWidget *parent = nullptr);
};

extern TFrm_Harcama_Kart *Frm_Harcama_Kart;
