#pragma once

#include "RecordList.h"

// The collection list: the collections of a date range, opened from the main window.
class TFrm_Tahsilat_Liste : public RecordList
{
    Q_OBJECT
public:
    explicit TFrm_Tahsilat_Liste(QWidget *parent = nullptr);
};

// What the list shows and how, for those who show its grid without the window.
ListDescription collectionListDescription();

extern TFrm_Tahsilat_Liste *Frm_Tahsilat_Liste;
