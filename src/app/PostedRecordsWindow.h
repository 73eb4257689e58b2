#pragma once

#include "ModalWindow.h"
#include "RecurringPosting.h"

class QTableWidget;

// The records the last posting of the recurring entries made, as the line on the main
// window's foot tells of them: kind, date, description, amount and currency.
class PostedRecordsWindow : public ModalWindow
{
    Q_OBJECT
public:
    explicit PostedRecordsWindow(const RecurringPosting::Result &result, QWidget *parent = nullptr);

    QTableWidget *table;
};

extern PostedRecordsWindow *Frm_DuzenliKayitlar;
