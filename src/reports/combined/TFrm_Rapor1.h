#pragma once

#include "GridColumn.h"
#include "ReportWindow.h"

#include <optional>
#include <utility>

class DataGrid;
class PictureComboEditor;
class QPushButton;
class SummaryLineOrder;
class YearEditor;

// The yearly summary: one year of the ledger, expenses and collections together, as the
// ledger's procedure SP_AYLIK lays it out: a line per heading, item and total, a column
// per month and the year's total. The lines that open and close the four sections are
// painted across the whole line in the section's colour; the item lines of a section come
// in the Turkish alphabet's order. The window covers the work area; its filters (year,
// currency, paid state) stand in a bar above the grid.
class TFrm_Rapor1 : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFrm_Rapor1(QWidget *parent = nullptr);
    ~TFrm_Rapor1() override;

    YearEditor *yearEditor;                 // "Yıl Seçim"
    PictureComboEditor *currencyEditor;     // "Para Birimi"
    PictureComboEditor *paidEditor;         // "Ödeme"
    QPushButton *cxButton1;                 // "Listele"
    DataGrid *cxGrid1;

    void cxButton1Click() override;
    ExcelExport::TableMaker table() override;
    QString filterInWords() override;

    // The colour of a cell: a section's marker line takes its style on every cell, in the
    // description, the months and the total alike; any other line keeps the normal look.
    std::optional<GridCellStyle> cxGridDBBandedTableView8StylesGetContentStyle(int row, int column) const;

    // The texts that open and close the sections, in the order they are compared, each
    // with its style. Only a description exactly equal to one of them is a marker.
    static const QList<std::pair<QString, GridCellStyle>> &sectionMarkers();

private:
    QWidget *buildFilterBar();
    // The year total column as wide as its widest total, never narrower than it starts.
    void fitTotalColumn();

    QWidget *m_filterBar = nullptr;
    SummaryLineOrder *m_lines = nullptr;
};

extern TFrm_Rapor1 *Frm_Rapor1;
