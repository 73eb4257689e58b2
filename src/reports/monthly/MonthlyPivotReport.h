#pragma once

#include "PivotField.h"
#include "ReportWindow.h"

#include <QStringList>

class DataSet;
class LookupComboEditor;
class PictureComboEditor;
class PivotGrid;
class QPushButton;
class TFrm_DataModule;
class YearEditor;

// What sets one monthly pivot report apart from its twin.
struct MonthlyPivotDescription
{
    QString caption;                    // "Harcamalar"
    QString title;                      // "HARCAMALAR"
    QString table;                      // "TBL_HARCAMA"
    QString amountColumn;               // "HARCAMA"
    QString amountCaption;              // "Harcama Tutarı"
    // The unit and the type: the filter record's field (the table's column of the same
    // name), its label, and the lookup list it offers with the list's name column.
    QString unitField;
    QString unitLabel;
    DataSet TFrm_DataModule::*unitList;
    QString typeField;
    QString typeLabel;
    DataSet TFrm_DataModule::*typeList;
    // The filter record's fields in their order.
    QStringList filterFields;
};

// A year of expenses or collections spread over its months in a pivot grid: month names
// and the transaction or payment dates down the side, month numbers across the top, the
// amounts summed in the cells with every total. The filter bar narrows the records to a
// year, a unit, a type, a currency and a paid state, and chooses which date is shown;
// "Listele" fetches the records anew into the ledger module's shared report dataset, which
// the pivot grid reads.
class MonthlyPivotReport : public ReportWindow
{
    Q_OBJECT
public:
    explicit MonthlyPivotReport(const MonthlyPivotDescription &description, QWidget *parent = nullptr);
    ~MonthlyPivotReport() override;

    PivotGrid *cxDBPivotGrid1;
    QPushButton *cxButton1;             // "Listele"
    YearEditor *yearEditor;             // "Yıl Seçim"
    LookupComboEditor *unitEditor;
    LookupComboEditor *typeEditor;
    PictureComboEditor *currencyEditor; // "Para Birimi"
    PictureComboEditor *paidEditor;     // "Ödeme"
    PictureComboEditor *displayEditor;  // "Gösterim"

    void cxButton1Click() override;
    ExcelExport::TableMaker table() override;
    QString filterInWords() override;

    // The statement "Listele" runs for the filter record as it stands.
    QStringList statement() const;

    // The pivot grid's fields as the window starts with them.
    static PivotFields startFields(const QString &amountColumn, const QString &amountCaption);

    // The names of the pivot grid's fields.
    static const QString AyField, AylarField, IslemTarihiField, OdemeTarihiField, TutarField;

private:
    QWidget *buildFilterBar();
    QString displayInWords();
    // The display mode's date field shown under the month names, the other one hidden.
    void arrangeDateFields(int mode);

    MonthlyPivotDescription m_description;
    QWidget *m_filterBar = nullptr;
};
