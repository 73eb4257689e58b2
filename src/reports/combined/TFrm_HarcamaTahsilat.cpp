/*
 * The combined statement window of expenses and collections: a filter panel on the left writes the
 * filter record Tbl_Sorgu, and the grid beside it shows the shared report dataset
 * Frm_DataModule->Tbl_Rapor. FormShow fills the filter with the current month, and "Listele"
 * commits the editors, rebuilds the report's select from StatementSql, sets its parameters, opens
 * it and sorts the grid by the chosen date. The expense and collection columns are painted red and
 * blue wherever their amount is not zero.
 */
#include "TFrm_HarcamaTahsilat.h"

#include "CombinedStyles.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DateEditor.h"
#include "DatePeriod.h"
#include "Dialogs.h"
#include "FilterLayout.h"
#include "GridExport.h"
#include "Money.h"
#include "PictureComboEditor.h"
#include "PrintHeading.h"
#include "StatementSql.h"
#include "TFrm_DataModule.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_HarcamaTahsilat *Frm_HarcamaTahsilat = nullptr;

namespace {

// Where the amounts stand among the columns.
constexpr int ExpenseColumn = 2;
// Indexes into statementColumns, where 2 is HARCAMA and 3 is TAHSILAT; the summaries and the cell
// styler rely on them, so they must change with the column list.
constexpr int CollectionColumn = 3;

QList<GridColumn> statementColumns()
{
    const auto column = [](const char *caption, const char *field, int width, GridBand band) {
        return GridColumn{.caption = QString::fromUtf8(caption), .fieldName = QString::fromUtf8(field), .width = width, .band = band};
    };
    const GridBand left = GridBand::Left;
    const GridBand middle = GridBand::Middle;
    const GridBand right = GridBand::Right;
    QList<GridColumn> columns = {
        column("HT", "HARCAMA_TAHSILAT", 20, left),
        // The dates and amounts show as the procedure gives them: no format of their own.
        column("Tarih", "TARIH", 80, left),
        column("Harcama", "HARCAMA", 85, left),
        column("Tahsilat", "TAHSILAT", 85, left),
        column("Para Birimi", "PARA_BIRIMI", 54, left),
        column("Açıklama", "ACIKLAMA", 174, middle),
        column("Birimi", "BIRIM", 150, middle),
        column("Türü", "TURU", 150, middle),
        column("Harcama Alt Türü", "ALT_TURU", 150, middle),
        column("Ödeme Aracı", "ODEME_ARACI", 120, middle),
        column("Ödeme Tarihi", "ODEME_TARIHI", 79, right),
        column("Ödendi", "ODENDI", 39, right),
    };
    columns[0].alignment = Qt::AlignCenter;
    // The procedure's kind code shows as a letter: 1 as H, 2 as T.
    columns[0].valueTexts = {{QStringLiteral("1"), QStringLiteral("H")}, {QStringLiteral("2"), QStringLiteral("T")}};
    // Index 11 is ODENDI, shown as a check box.
    columns[11].checkBox = true;
    return columns;
}

// Null is not zero: an empty amount is painted too.
bool isNonZero(const QVariant &value)
{
    return value.isNull() || !value.value<Money>().isZero();
}

} // namespace

TFrm_HarcamaTahsilat::TFrm_HarcamaTahsilat(QWidget *parent)
    : ReportWindow({QStringLiteral("Harcamalar-Tahsilatlar"), QStringLiteral("HARCAMALAR- TAHSİLATLAR"),
                    Pictures::ButtonIcon::Statement, std::nullopt},
                   parent)
{
    setObjectName(QStringLiteral("Frm_HarcamaTahsilat"));
    // The filter record's fields, named as StatementSql reads them and as the editors are bound to
    // them.
    Tbl_Sorgu.addField(QStringLiteral("FTARIH"), FieldType::Date);
    Tbl_Sorgu.addField(QStringLiteral("STARIH"), FieldType::Date);
    Tbl_Sorgu.addField(QStringLiteral("TARIH"), FieldType::Integer);
    Tbl_Sorgu.addField(QStringLiteral("PARA_BIRIMI"), FieldType::Text, 10);
    Tbl_Sorgu.addField(QStringLiteral("ODEME"), FieldType::Integer);

    cxGrid1 = new DataGrid(body());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    setUpGrid(*cxGrid1);
    // The grid shows the data module's report dataset, which cxButton1Click closes and rebuilds on
    // each listing.
    cxGrid1->setDataSet(&Frm_DataModule->Tbl_Rapor);

    auto *layout = new QHBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildFilterPanel());
    layout->addWidget(cxGrid1, 1);
}

TFrm_HarcamaTahsilat::~TFrm_HarcamaTahsilat() = default;

void TFrm_HarcamaTahsilat::setUpGrid(DataGrid &grid)
{
    grid.setReadOnly(true);
    grid.setHeaderHeight(23);
    grid.setSortingEnabled(true);
    grid.setIncrementalSearch(true);
    grid.setBandSeparatorColor(QColor(238, 49, 36));
    // Descriptions and names are often wider than their columns: the hint shows them whole.
    grid.setCellHints(true);
    grid.setColumns(statementColumns());
    // Column 1 counts the lines by their date; the two amount columns are summed.
    grid.setSummaries({
        {.column = 1, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(" ,0")},
        {.column = ExpenseColumn, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")},
        {.column = CollectionColumn, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")},
    });
    // Only the two amount columns get a style; the others keep the grid's own.
    grid.setCellStyler([](int, int column, const QVariant &value) -> std::optional<GridCellStyle> {
        if (column == ExpenseColumn)
            return cxGridDBBandedTableView1Column1StylesGetContentStyle(value);
        if (column == CollectionColumn)
            return cxGridDBBandedTableView1Column9StylesGetContentStyle(value);
        return std::nullopt;
    });
}

QWidget *TFrm_HarcamaTahsilat::buildFilterPanel()
{
    m_filterPanel = FilterLayout::panel(body());
    m_filterPanel->setObjectName(QStringLiteral("filterPanel"));
    // 194 is the button's 180 plus the column's margins of 7 on each side; a caption of 66, a
    // spacing of 4 and an editor of 104 make 174, which fits within those 180.
    m_filterPanel->setFixedWidth(194);

    dateChoiceEditor = new PictureComboEditor(&Tbl_Sorgu, QStringLiteral("TARIH"), m_filterPanel);
    dateChoiceEditor->setObjectName(QStringLiteral("dateChoiceEditor"));
    dateChoiceEditor->addValue(QStringLiteral("İŞLEM TARİHİ"), 1);
    dateChoiceEditor->addValue(QStringLiteral("ÖDEME TARİHİ"), 2);
    dateChoiceEditor->setClearOnDelete(true);
    firstDateEditor = new DateEditor(&Tbl_Sorgu, QStringLiteral("FTARIH"), m_filterPanel);
    firstDateEditor->setObjectName(QStringLiteral("firstDateEditor"));
    lastDateEditor = new DateEditor(&Tbl_Sorgu, QStringLiteral("STARIH"), m_filterPanel);
    lastDateEditor->setObjectName(QStringLiteral("lastDateEditor"));
    currencyEditor = FilterLayout::currencyEditor(&Tbl_Sorgu, m_filterPanel);
    paidEditor = FilterLayout::paidEditor(&Tbl_Sorgu, m_filterPanel);
    for (QWidget *editor : std::initializer_list<QWidget *>{dateChoiceEditor, firstDateEditor, lastDateEditor, currencyEditor, paidEditor})
        editor->setFixedSize(104, 21);

    cxButton1 = makeListButton(QSize(180, 44));
    cxButton1->setParent(m_filterPanel);

    constexpr int CaptionWidth = 66;
    auto *column = new QVBoxLayout(m_filterPanel);
    column->setContentsMargins(7, 10, 7, 10);
    column->setSpacing(6);
    // The editors are already parented to the panel, which labelBeside needs in order to put each
    // caption on the same panel.
    column->addLayout(FilterLayout::labelBeside(QStringLiteral("Tarih Seçim"), dateChoiceEditor, CaptionWidth));
    column->addLayout(FilterLayout::labelBeside(QStringLiteral("İlk Tarih"), firstDateEditor, CaptionWidth));
    column->addLayout(FilterLayout::labelBeside(QStringLiteral("Son Tarih"), lastDateEditor, CaptionWidth));
    column->addLayout(FilterLayout::labelBeside(QStringLiteral("Para Birimi"), currencyEditor, CaptionWidth));
    column->addLayout(FilterLayout::labelBeside(QStringLiteral("Ödeme"), paidEditor, CaptionWidth));
    column->addSpacing(6);
    column->addWidget(cxButton1, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return m_filterPanel;
}

void TFrm_HarcamaTahsilat::FormShow()
{
    // The filter is reset before the base FormShow runs, so each showing starts from the current
    // month.
    setDefaultFilter();
    ReportWindow::FormShow();
}

void TFrm_HarcamaTahsilat::setDefaultFilter()
{
    Tbl_Sorgu.open();
    Tbl_Sorgu.edit();
    const QDate today = QDate::currentDate();
    // The whole current month, so in February of a leap year the 1st to the 29th, by transaction
    // date (1), in TL; ODEME is not set here.
    Tbl_Sorgu.field(QStringLiteral("FTARIH")).setValue(QDate(today.year(), today.month(), 1));
    Tbl_Sorgu.field(QStringLiteral("STARIH")).setValue(QDate(today.year(), today.month(), today.daysInMonth()));
    Tbl_Sorgu.field(QStringLiteral("TARIH")).setValue(1);
    Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TL"));
    Tbl_Sorgu.post();
}

// "Listele": the statement made anew from the filters; the currency and the paid state go
// in as parameters. A first date after the last is refused before anything changes: the
// empty statement it would give reads as a period without records.
void TFrm_HarcamaTahsilat::cxButton1Click()
{
    // An editor whose text cannot be committed stops the listing; the filter is posted only after
    // every editor has written its value.
    if (!BoundEditor::commitAll(m_filterPanel))
        return;
    Tbl_Sorgu.post();
    // Either date may be empty; only a first date after the last is refused, before the report is
    // touched, and the focus goes back to the first date.
    if (DatePeriod::isReversed(Tbl_Sorgu.field(QStringLiteral("FTARIH")).asDate(),
                               Tbl_Sorgu.field(QStringLiteral("STARIH")).asDate())) {
        Dialogs::inform(this, DatePeriod::reversedMessage(), QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
        firstDateEditor->setFocus();
        return;
    }
    DataSet &report = Frm_DataModule->Tbl_Rapor;
    // The select is rebuilt line by line on the closed dataset and prepared before its parameters
    // are set; :p3 and :p4 are set under the same null checks that made lines() write them, so
    // each parameter set has its marker.
    report.close();
    report.clearSelectSql();
    const QStringList lines = StatementSql::lines(Tbl_Sorgu);
    for (const QString &line : lines)
        report.addSelectLine(line);
    report.prepare();
    const Field currency = Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI"));
    if (!currency.isNull())
        report.setParam(QStringLiteral("p3"), currency.value());
    const Field paid = Tbl_Sorgu.field(QStringLiteral("ODEME"));
    if (!paid.isNull())
        report.setParam(QStringLiteral("p4"), paid.value());
    report.open();
    const QString order = StatementSql::orderField(Tbl_Sorgu);
    // With no date chosen the grid's sort is cleared (-1); otherwise the grid sorts by the chosen
    // date's column.
    cxGrid1->sortBy(order.isEmpty() ? -1 : cxGrid1->columnIndex(order));
}

ExcelExport::TableMaker TFrm_HarcamaTahsilat::table()
{
    // The export is built from the grid, not from the dataset.
    return GridExport::tableOf(*cxGrid1);
}

QString TFrm_HarcamaTahsilat::filterInWords()
{
    // The filter in words: the period, the currency's text, and the chosen date and paid options
    // as their editors show them.
    return FilterWords::join({FilterWords::period(Tbl_Sorgu.field(QStringLiteral("FTARIH")).asDate(),
                                                  Tbl_Sorgu.field(QStringLiteral("STARIH")).asDate()),
                              currencyEditor->currentText(), FilterWords::choice(dateChoiceEditor->currentText()),
                              FilterWords::choice(paidEditor->currentText())});
}

std::optional<GridCellStyle> TFrm_HarcamaTahsilat::cxGridDBBandedTableView1Column1StylesGetContentStyle(const QVariant &value)
{
    // Expense amounts that are null or not zero are painted in the expense red.
    if (isNonZero(value))
        return CombinedStyles::cxStyle1();
    return std::nullopt;
}

std::optional<GridCellStyle> TFrm_HarcamaTahsilat::cxGridDBBandedTableView1Column9StylesGetContentStyle(const QVariant &value)
{
    // Collection amounts likewise, in the collection blue.
    if (isNonZero(value))
        return CombinedStyles::cxStyle2();
    return std::nullopt;
}
