#pragma once

#include "RecordList.h"

// The expense list: the expenses of a date range, opened from the main window.
class TFrm_Harcama_Liste : public RecordList
{
    Q_OBJECT
public:
    explicit TFrm_Harcama_Liste(QWidget *parent = nullptr);
};

// What the list shows and how, for those who show its grid without the window.
ListDescription expenseListDescription();

extern TFrm_Harcama_Liste *Frm_Harcama_Liste;
