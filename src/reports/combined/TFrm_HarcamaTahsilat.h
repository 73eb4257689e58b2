#pragma once

#include "GridColumn.h"
#include "ReportWindow.h"

#include <optional>

class DataGrid;
class DateEditor;
class PictureComboEditor;
class QPushButton;

// The expense and collection statement: the single expenses and collections of a period
// side by side, each line marked "H" or "T", the expense and the collection amount in two
// neighbouring columns with their totals in the footer, every amount other than zero
// painted in the colour of its kind. The lines come from the ledger's procedure
// SP_HARCAMA_TAHSILAT, narrowed and ordered by the window (StatementSql). The window
// covers the work area; its filters stand in a white panel at the left.
class TFrm_HarcamaTahsilat : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFrm_HarcamaTahsilat(QWidget *parent = nullptr);
    ~TFrm_HarcamaTahsilat() override;

    PictureComboEditor *dateChoiceEditor;   // "Tarih Seçim"
    DateEditor *firstDateEditor;            // "İlk Tarih"
    DateEditor *lastDateEditor;             // "Son Tarih"
    PictureComboEditor *currencyEditor;     // "Para Birimi"
    PictureComboEditor *paidEditor;         // "Ödeme"
    QPushButton *cxButton1;                 // "Listele"
    DataGrid *cxGrid1;

    // The defaults of the filters, once per opening: this month by transaction date, in
    // lira, paid or not; then the lines.
    void FormShow() override;
    // Those defaults, in the filter record.
    void setDefaultFilter();
    void cxButton1Click() override;
    ExcelExport::TableMaker table() override;
    QString filterInWords() override;

    // The colours of the amount columns "Harcama" and "Tahsilat": an amount other than
    // zero (an empty one too) in the colour of its kind; only the amount cell.
    static std::optional<GridCellStyle> cxGridDBBandedTableView1Column1StylesGetContentStyle(const QVariant &value);
    static std::optional<GridCellStyle> cxGridDBBandedTableView1Column9StylesGetContentStyle(const QVariant &value);

    // The grid's columns and footer as the window shows them (for the benchmark, which
    // shows the same grid).
    static void setUpGrid(DataGrid &grid);

private:
    QWidget *buildFilterPanel();

    QWidget *m_filterPanel = nullptr;
};

extern TFrm_HarcamaTahsilat *Frm_HarcamaTahsilat;
