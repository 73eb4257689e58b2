#pragma once

#include "RecordCard.h"

// The collection card: one row of TBL_TAHSILAT, as the collection list prepared it.
class TFrm_Tahsilat_Kart : public RecordCard
{
    Q_OBJECT
public:
    explicit TFrm_Tahsilat_Kart(QWidget *parent = nullptr);
};

extern TFrm_Tahsilat_Kart *Frm_Tahsilat_Kart;
