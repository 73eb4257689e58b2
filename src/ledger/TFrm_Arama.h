#pragma once

#include "LedgerSearch.h"
#include "ModalWindow.h"

class DataGrid;
class FilteredRowSource;
class QLineEdit;
class QPushButton;

// "Ara": the expenses and collections that hold every term typed, in one list like the
// lists (kind, date, description, amount, currency, paid). A double-click opens the
// record in its card as the lists open it; "Excel'e Aktar >>" exports the rows shown. The
// rows are read as the grid asks for them, so the first ones show before the ledger has
// been read to its end. It covers the desktop's work area and closes on Escape.
class TFrm_Arama : public ModalWindow
{
    Q_OBJECT
public:
    explicit TFrm_Arama(const QString &text, QWidget *parent = nullptr);
    ~TFrm_Arama() override;

    QLineEdit *searchEdit;
    QPushButton *searchButton;          // "Ara"
    QPushButton *exportButton;          // "Excel'e Aktar >>"
    QPushButton *closeButton;           // "KAPAT"
    DataGrid *cxGrid1;

    void FormShow() override;
    void FormClose() override;
    // "Ara": the text searched anew; text with nothing to search for is told so.
    void searchButtonClick();
    // A double-click: the record of the grid's row in its card.
    void openRow(int row);
    void exportButtonClick();

    LedgerSearch &search() { return m_search; }

protected:
    void placeWindow() override;

private:
    LedgerSearch m_search;
    FilteredRowSource *m_rows;
    QRect m_workArea;
};

extern TFrm_Arama *Frm_Arama;

// Opens the search window on the text; text with nothing to search for (spaces, symbols)
// is told what a search can look for instead.
void openSearch(QWidget *parent, const QString &text);
