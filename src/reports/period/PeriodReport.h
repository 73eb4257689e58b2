#pragma once

#include "PeriodReportDescription.h"
#include "ReportWindow.h"

class DataGrid;
class DataPieChart;
class DateEditor;
class LookupComboEditor;
class PictureComboEditor;
class QLabel;
class QTabWidget;
struct PeriodFilter;

// The period report: the amounts of the expenses (or collections) whose transaction or
// payment date falls in a period, for one currency, optionally one unit and one paid
// state, summed by type or by payment instrument, as a grid with a count and a total and
// as a pie chart. The rows live in the ledger module's shared report dataset, whose
// statement each run writes anew; the window keeps only the filter record.
class PeriodReport : public ReportWindow
{
    Q_OBJECT
public:
    explicit PeriodReport(const PeriodReportDescription &description, QWidget *parent = nullptr);
    ~PeriodReport() override;

    const PeriodReportDescription &description() const { return m_description; }

    // The filter panel, top to bottom.
    PictureComboEditor *dateKindEditor;     // "Tarih Seçim"
    DateEditor *firstDateEditor;            // "İlk Tarih"
    DateEditor *lastDateEditor;             // "Son Tarih"
    PictureComboEditor *currencyEditor;     // "Para Birimi"
    PictureComboEditor *paidEditor;         // "Ödeme"
    LookupComboEditor *unitEditor;          // "Harcama Birimi" / "Tahsilat Birimi"
    PictureComboEditor *displayEditor;      // "Gösterim"
    QPushButton *cxButton1;                 // "Listele"

    QTabWidget *cxPageControl1;
    QWidget *cxTabSheet1;                   // the grid
    QWidget *cxTabSheet2;                   // "Grafik Gösterim"
    DataGrid *cxGrid1;
    DataPieChart *DBChart2;

    void cxButton1Click() override;
    ExcelExport::TableMaker table() override;
    QString filterInWords() override;
    // The heading, with the pie chart on a page after the grid.
    PrintHeading printHeading() override;

    // The filter record's values as one run reads them.
    PeriodFilter filter();

private:
    void FormCreate();
    QWidget *buildFilterPanel();
    QLabel *labelFor(const QString &text, QWidget *editor);

    PeriodReportDescription m_description;
    QWidget *m_filterPanel = nullptr;
};
