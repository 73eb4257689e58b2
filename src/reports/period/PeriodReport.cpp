/*
 * Builds a period report window from a description: a filter panel bound to the window's own
 * filter record Tbl_Sorgu, and two tabs showing the data module's shared Tbl_Rapor as a grid and
 * as a pie chart. FormCreate fills the record with the current month; "Listele" commits the
 * editors, reads the record into a PeriodFilter, has periodStatement build the SQL and its
 * parameters, and reopens Tbl_Rapor with them. Grid and chart follow the dataset by themselves;
 * each run only repoints the grid's label column and the chart's sources. Export, print heading
 * and filter words read the grid, the chart and the editors.
 */
#include "PeriodReport.h"

#include "DataGrid.h"
#include "DataPieChart.h"
#include "DataSet.h"
#include "DateEditor.h"
#include "DatePeriod.h"
#include "Dialogs.h"
#include "GridExport.h"
#include "LookupComboEditor.h"
#include "PageControl.h"
#include "PeriodStatement.h"
#include "PictureComboEditor.h"
#include "PrintHeading.h"
#include "TFrm_DataModule.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fixed pixel sizes of the filter panel, its editors and the grid's two columns.
constexpr int FilterPanelWidth = 195;
constexpr int EditorHeight = 21;
constexpr int LabelColumnWidth = 316;
constexpr int AmountColumnWidth = 133;

const QString AmountPattern = QStringLiteral(",0.00");

// A null field gives no value rather than zero, so "no filter" stays apart from 0, which
// paidEditor stores for "ÖDENMEDİ".
std::optional<qint64> integerOf(const Field &field)
{
    return field.isNull() ? std::nullopt : std::optional<qint64>(field.asInteger());
}

} // namespace

PeriodReport::PeriodReport(const PeriodReportDescription &description, QWidget *parent)
    : ReportWindow({description.caption, description.title, Pictures::ButtonIcon::PieReport, QSize(687, 473)}, parent),
      m_description(description)
{
    // The record's field order depends on the description: unitFieldLast puts the unit field after
    // GOSTERIM instead of after the dates.
    Tbl_Sorgu.addField(QStringLiteral("FTARIH"), FieldType::Date);
    Tbl_Sorgu.addField(QStringLiteral("STARIH"), FieldType::Date);
    if (!description.unitFieldLast)
        Tbl_Sorgu.addField(description.unitField, FieldType::Integer);
    Tbl_Sorgu.addField(QStringLiteral("PARA_BIRIMI"), FieldType::Text, 10);
    Tbl_Sorgu.addField(QStringLiteral("ODEME"), FieldType::Integer);
    Tbl_Sorgu.addField(QStringLiteral("TARIH"), FieldType::Integer);
    Tbl_Sorgu.addField(QStringLiteral("GOSTERIM"), FieldType::Integer);
    if (description.unitFieldLast)
        Tbl_Sorgu.addField(description.unitField, FieldType::Integer);

    cxGrid1 = new DataGrid;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    cxGrid1->setHeaderHeight(23);
    cxGrid1->setSortingEnabled(true);
    cxGrid1->setIncrementalSearch(true);
    cxGrid1->setCellHints(true);
    // The grid starts with the description's type field as its label column; each run may repoint
    // it.
    cxGrid1->setColumns({
        {.caption = description.typeCaption, .fieldName = description.typeField, .width = LabelColumnWidth},
        {.caption = description.amountCaption, .fieldName = description.amountField, .width = AmountColumnWidth,
         .numberPattern = AmountPattern},
    });
    // Column 0 gets a row count and column 1 the sum of the amounts.
    cxGrid1->setSummaries({
        {.column = 0, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(" ,0")},
        {.column = 1, .kind = GridSummary::Kind::Sum, .pattern = AmountPattern},
    });
    cxGrid1->setColumnsFillWidth(true);
    // Grid and chart read the same shared dataset, so one run refreshes both.
    cxGrid1->setDataSet(&Frm_DataModule->Tbl_Rapor);

    DBChart2 = new DataPieChart;
    DBChart2->setObjectName(QStringLiteral("DBChart2"));
    DBChart2->setTitle(description.caption);
    DBChart2->setSources(description.typeField, description.amountField);
    // The chart sits on the second tab, so it does no work until that tab is shown.
    DBChart2->setDataSet(&Frm_DataModule->Tbl_Rapor);

    cxPageControl1 = new PageControl(100, body());
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxTabSheet1 = new QWidget;
    cxTabSheet1->setObjectName(QStringLiteral("cxTabSheet1"));
    cxTabSheet2 = new QWidget;
    cxTabSheet2->setObjectName(QStringLiteral("cxTabSheet2"));
    for (auto [sheet, content] : {std::pair<QWidget *, QWidget *>{cxTabSheet1, cxGrid1}, {cxTabSheet2, DBChart2}}) {
        auto *fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(content);
    }
    cxPageControl1->addTab(cxTabSheet1, description.caption);
    cxPageControl1->addTab(cxTabSheet2, QStringLiteral("Grafik Gösterim"));
    cxPageControl1->setCurrentWidget(cxTabSheet1);

    auto *row = new QHBoxLayout(body());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildFilterPanel());
    // Stretch 1 gives the tabs all the width the fixed-width filter panel leaves.
    row->addWidget(cxPageControl1, 1);

    // Runs last, after the editors are bound to Tbl_Sorgu, so the starting values show in them.
    FormCreate();
}

PeriodReport::~PeriodReport() = default;

QLabel *PeriodReport::labelFor(const QString &text, QWidget *editor)
{
    // Parented to m_filterPanel, so buildFilterPanel must set that member before the first label
    // is made; the buddy lets the label's shortcut focus the editor.
    auto *label = new QLabel(text, m_filterPanel);
    label->setBuddy(editor);
    return label;
}

QWidget *PeriodReport::buildFilterPanel()
{
    m_filterPanel = new QWidget(body());
    m_filterPanel->setObjectName(QStringLiteral("filterPanel"));
    m_filterPanel->setFixedWidth(FilterPanelWidth);
    m_filterPanel->setAutoFillBackground(true);
    m_filterPanel->setBackgroundRole(QPalette::Base);

    // Date kind 1 is the transaction date, 2 the payment date, whose text comes from the
    // description.
    dateKindEditor = new PictureComboEditor(&Tbl_Sorgu, QStringLiteral("TARIH"), m_filterPanel);
    dateKindEditor->addValue(QStringLiteral("İŞLEM TARİHİ"), 1);
    dateKindEditor->addValue(m_description.paymentDateText, 2);
    firstDateEditor = new DateEditor(&Tbl_Sorgu, QStringLiteral("FTARIH"), m_filterPanel);
    lastDateEditor = new DateEditor(&Tbl_Sorgu, QStringLiteral("STARIH"), m_filterPanel);
    currencyEditor = new PictureComboEditor(&Tbl_Sorgu, QStringLiteral("PARA_BIRIMI"), m_filterPanel);
    currencyEditor->addTexts({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"), QStringLiteral("GP")});
    paidEditor = new PictureComboEditor(&Tbl_Sorgu, QStringLiteral("ODEME"), m_filterPanel);
    // "TÜMÜ" stores a null, which integerOf turns into no paid filter; 1 and 0 select paid and
    // unpaid.
    paidEditor->addValue(QStringLiteral("TÜMÜ"), QVariant());
    paidEditor->addValue(QStringLiteral("ÖDENDİ"), 1);
    paidEditor->addValue(QStringLiteral("ÖDENMEDİ"), 0);
    // Stores the unit list's ID in the record while showing the description's name column; the
    // list is taken from the data module through the member pointer.
    unitEditor = new LookupComboEditor(&Tbl_Sorgu, m_description.unitField, &(Frm_DataModule->*m_description.unitList),
                                       QStringLiteral("ID"), m_description.unitListField, m_filterPanel);
    displayEditor = new PictureComboEditor(&Tbl_Sorgu, QStringLiteral("GOSTERIM"), m_filterPanel);
    displayEditor->addValue(m_description.typeModeText, 1);
    displayEditor->addValue(QStringLiteral("ÖDEME ARACI"), 2);

    // Each editor is named after its record field.
    dateKindEditor->setObjectName(QStringLiteral("TARIH"));
    firstDateEditor->setObjectName(QStringLiteral("FTARIH"));
    lastDateEditor->setObjectName(QStringLiteral("STARIH"));
    currencyEditor->setObjectName(QStringLiteral("PARA_BIRIMI"));
    paidEditor->setObjectName(QStringLiteral("ODEME"));
    unitEditor->setObjectName(m_description.unitField);
    displayEditor->setObjectName(QStringLiteral("GOSTERIM"));
    for (ComboEditor *combo : {static_cast<ComboEditor *>(dateKindEditor), static_cast<ComboEditor *>(currencyEditor),
                               static_cast<ComboEditor *>(paidEditor), static_cast<ComboEditor *>(unitEditor),
                               static_cast<ComboEditor *>(displayEditor)}) {
        // Delete empties the field; for the unit and the paid state that means every unit and both
        // states. The date editors are left out.
        combo->setClearOnDelete(true);
        combo->setFixedHeight(EditorHeight);
    }
    for (DateEditor *date : {firstDateEditor, lastDateEditor})
        date->setFixedHeight(EditorHeight);

    cxButton1 = makeListButton(QSize(180, 44));
    cxButton1->setParent(m_filterPanel);

    // Short filters stand beside their labels; the lists with long names take the
    // panel's whole width under theirs.
    auto *grid = new QGridLayout(m_filterPanel);
    grid->setContentsMargins(8, 8, 7, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    // r is the next free grid row: beside fills one row, under fills two, its label and editor
    // spanning both columns.
    int r = 0;
    const auto beside = [&](const QString &text, QWidget *editor) {
        grid->addWidget(labelFor(text, editor), r, 0);
        grid->addWidget(editor, r++, 1);
    };
    const auto under = [&](const QString &text, QWidget *editor) {
        grid->addWidget(labelFor(text, editor), r++, 0, 1, 2);
        grid->addWidget(editor, r++, 0, 1, 2);
    };
    beside(QStringLiteral("Tarih Seçim"), dateKindEditor);
    beside(QStringLiteral("İlk Tarih"), firstDateEditor);
    beside(QStringLiteral("Son Tarih"), lastDateEditor);
    beside(QStringLiteral("Para Birimi"), currencyEditor);
    beside(QStringLiteral("Ödeme"), paidEditor);
    // Empty rows of 4 and later 6 pixels separate the groups.
    grid->setRowMinimumHeight(r++, 4);
    under(m_description.unitCaption, unitEditor);
    under(QStringLiteral("Gösterim"), displayEditor);
    grid->setRowMinimumHeight(r++, 6);
    grid->addWidget(cxButton1, r++, 0, 1, 2, Qt::AlignHCenter);
    // The stretch below the button keeps everything at the top of the panel.
    grid->setRowStretch(r, 1);
    return m_filterPanel;
}

// The report starts on the current month in Turkish lira, by transaction date, grouped
// by type, for every unit and paid state.
void PeriodReport::FormCreate()
{
    // The unit list is opened if needed, since the lookup editor offers its rows.
    DataSet &units = Frm_DataModule->*m_description.unitList;
    if (!units.isActive())
        units.open();
    Tbl_Sorgu.open();
    Tbl_Sorgu.edit();
    // The period runs from the first to the last day of the current month; daysInMonth gives 28,
    // 29, 30 or 31 as the month needs, so a leap-year February ends on the 29th.
    const QDate today = QDate::currentDate();
    Tbl_Sorgu.field(QStringLiteral("FTARIH")).setValue(QDate(today.year(), today.month(), 1));
    Tbl_Sorgu.field(QStringLiteral("STARIH")).setValue(QDate(today.year(), today.month(), today.daysInMonth()));
    // Unit and paid state stay null, which means every unit and every paid state.
    Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TL"));
    Tbl_Sorgu.field(QStringLiteral("TARIH")).setValue(1);
    Tbl_Sorgu.field(QStringLiteral("GOSTERIM")).setValue(1);
    // Posted, so the record starts out of edit mode.
    Tbl_Sorgu.post();
}

PeriodFilter PeriodReport::filter()
{
    // Read afresh for every run; null unit, paid, date kind and display fields arrive as empty
    // optionals.
    PeriodFilter f;
    f.firstDate = Tbl_Sorgu.field(QStringLiteral("FTARIH")).asDate();
    f.lastDate = Tbl_Sorgu.field(QStringLiteral("STARIH")).asDate();
    f.unit = integerOf(Tbl_Sorgu.field(m_description.unitField));
    f.currency = Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).asString();
    f.paid = integerOf(Tbl_Sorgu.field(QStringLiteral("ODEME")));
    f.dateKind = integerOf(Tbl_Sorgu.field(QStringLiteral("TARIH")));
    f.display = integerOf(Tbl_Sorgu.field(QStringLiteral("GOSTERIM")));
    return f;
}

// "Listele": the report made anew from the filter. A first date after the last would give
// an empty report that reads as a period without records, and without a display mode
// there is nothing to group by: either is refused before anything changes, and the last
// result stays on the screen.
void PeriodReport::cxButton1Click()
{
    // Text still being typed in an editor reaches the record first; if an editor refuses its text,
    // nothing runs.
    if (!BoundEditor::commitAll(m_filterPanel))
        return;
    // Posted so the values read next are the ones just committed.
    Tbl_Sorgu.post();
    const PeriodFilter current = filter();
    if (DatePeriod::isReversed(current.firstDate, current.lastDate)) {
        Dialogs::inform(this, DatePeriod::reversedMessage(), QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
        firstDateEditor->setFocus();
        return;
    }
    // Gives no statement when there is nothing to group by; otherwise it carries the lines, the
    // parameters and the label and amount fields for this filter.
    const std::optional<PeriodStatement> statement = periodStatement(m_description, current);
    if (!statement) {
        Dialogs::inform(this, QStringLiteral("Gösterim seçiniz."), QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
        displayEditor->setFocus();
        return;
    }

    DataSet &report = Frm_DataModule->Tbl_Rapor;
    // Closed before its statement changes; grid and chart lose the old rows until the dataset is
    // opened below.
    report.close();
    report.clearSelectSql();
    report.setSelectSql(statement->lines);
    report.prepare();
    // The parameters are set after prepare, from the statement's name and value pairs.
    for (const auto &[name, value] : statement->params)
        report.setParam(name, value);

    // The label column and the slices follow the display mode of this run.
    GridColumn label = cxGrid1->columns().at(0);
    label.caption = statement->labelCaption;
    label.fieldName = statement->labelField;
    cxGrid1->setColumn(0, label);
    // setSources only marks the chart stale; it is drawn from the rows the open below brings.
    DBChart2->setSources(statement->labelField, statement->amountField);

    report.open();
    // The database gives the groups in the order of their texts' bytes ("Çay" after
    // "Yemek"); they are shown in the Turkish alphabet's order, as the chart draws them,
    // and the user may sort otherwise with a click on a caption.
    cxGrid1->sortBy(0);
}

// "Excel'e Aktar >>" and "Yazdır": the grid, whichever tab is in front.
ExcelExport::TableMaker PeriodReport::table()
{
    // Exported from the grid alone, even when the chart tab is in front.
    return GridExport::tableOf(*cxGrid1);
}

PrintHeading PeriodReport::printHeading()
{
    PrintHeading heading = ReportWindow::printHeading();
    heading.chart.title = m_description.caption;
    // slices() rebuilds stale slices first, so the print has them even if the chart tab was never
    // shown; each slice's hint, with its amount and share, becomes its printed label.
    for (const PieSliceData &slice : DBChart2->slices())
        heading.chart.slices.append({slice.hint, slice.value, slice.colour});
    return heading;
}

QString PeriodReport::filterInWords()
{
    // Built from the editors' shown texts rather than the record, so the unit reads as its name
    // and not its ID; choice wraps the fixed choices' texts and period words the two dates.
    return FilterWords::join({FilterWords::period(Tbl_Sorgu.field(QStringLiteral("FTARIH")).asDate(),
                                                  Tbl_Sorgu.field(QStringLiteral("STARIH")).asDate()),
                              currencyEditor->currentText(), FilterWords::choice(dateKindEditor->currentText()),
                              FilterWords::choice(paidEditor->currentText()), unitEditor->currentText(),
                              FilterWords::choice(displayEditor->currentText())});
}
