/*
 * Shows the yearly summary. The constructor lays out a filter bar over a read-only grid of
 * fourteen columns and fills the filter record with this year and lira. "Listele" commits the
 * editors, reruns SP_AYLIK with the filter values as parameters, has the lines re-sorted and
 * widens the total column to its widest text. The grid reads its rows through a SummaryLineOrder
 * built over the data module's report table with the marker texts. For each cell's colour it asks
 * the cell styler, which looks the row's description up among the section markers. The filter
 * record Tbl_Sorgu feeds both the query and filterInWords.
 */
#include "TFrm_Rapor1.h"

#include "CombinedStyles.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "FilterLayout.h"
#include "GridExport.h"
#include "GridRowSource.h"
#include "PictureComboEditor.h"
#include "PrintHeading.h"
#include "SummaryLineOrder.h"
#include "TFrm_DataModule.h"
#include "YearEditor.h"

#include <QDate>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TFrm_Rapor1 *Frm_Rapor1 = nullptr;

namespace {

// Field names in the procedure's result: the description of each line and the year's total; the
// styler and fitTotalColumn find their columns by these names.
const QString Description = QStringLiteral("ACIKLAMA");
const QString YearTotal = QStringLiteral("TOPLAM");
// The starting width of each month column and of the total column, and the least width
// fitTotalColumn gives the total.
constexpr int AmountWidth = 85;

// Fourteen columns in grid order: the description in the left band, AY1 to AY12 captioned with the
// month names, and the total in the right band with grouped thousands and two decimals.
QList<GridColumn> summaryColumns()
{
    QList<GridColumn> columns;
    columns << GridColumn{.caption = QStringLiteral("Açıklama"), .fieldName = Description, .width = 221, .band = GridBand::Left};
    const QStringList months = {QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"), QStringLiteral("Nisan"),
                                QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"),
                                QStringLiteral("Ağustos"), QStringLiteral("Eylül"), QStringLiteral("Ekim"),
                                QStringLiteral("Kasım"), QStringLiteral("Aralık")};
    // The months show the amounts as the procedure gives them: no format of their own.
    for (int month = 1; month <= 12; ++month)
        columns << GridColumn{.caption = months.at(month - 1), .fieldName = QStringLiteral("AY%1").arg(month), .width = AmountWidth};
    columns << GridColumn{.caption = QStringLiteral("Toplam"), .fieldName = YearTotal, .width = AmountWidth,
                          .band = GridBand::Right, .numberPattern = QStringLiteral("#,##0.00")};
    return columns;
}

} // namespace

// Built on the first call as a function-local static, so the CombinedStyles styles are made then;
// expenses and their total share one style, collections another, and each payment-means section
// its own, so eight texts map to four styles.
const QList<std::pair<QString, GridCellStyle>> &TFrm_Rapor1::sectionMarkers()
{
    using namespace CombinedStyles;
    static const QList<std::pair<QString, GridCellStyle>> markers = {
        {QStringLiteral("---HARCAMALAR---"), cxStyle1()},
        {QStringLiteral("---HARCAMA TOPLAM---"), cxStyle1()},
        {QStringLiteral("---TAHSİLATLAR---"), cxStyle2()},
        {QStringLiteral("---TAHSİLAT TOPLAM---"), cxStyle2()},
        {QStringLiteral("---HARCAMA ÖDEME ARACI---"), cxStyle3()},
        {QStringLiteral("---HARCAMA ÖDEME ARACI TOPLAM---"), cxStyle3()},
        {QStringLiteral("---TAHSİLAT ÖDEME ARACI---"), cxStyle4()},
        {QStringLiteral("---TAHSİLAT ÖDEME ARACI TOPLAM---"), cxStyle4()},
    };
    return markers;
}

TFrm_Rapor1::TFrm_Rapor1(QWidget *parent)
    : ReportWindow({QStringLiteral("Aylık Rapor"), QStringLiteral("AYLIK RAPOR"), Pictures::ButtonIcon::YearReport, std::nullopt},
                   parent)
{
    setObjectName(QStringLiteral("Frm_Rapor1"));
    // The filter record has one row: the year, the currency code (up to 10 characters) and the
    // paid state; the editors and the query use these field names.
    Tbl_Sorgu.addField(QStringLiteral("YIL"), FieldType::Integer);
    Tbl_Sorgu.addField(QStringLiteral("PARA_BIRIMI"), FieldType::Text, 10);
    Tbl_Sorgu.addField(QStringLiteral("ODEME"), FieldType::Integer);

    cxGrid1 = new DataGrid(body());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    cxGrid1->setHeaderHeight(23);
    cxGrid1->setBandSeparatorColor(QColor(79, 79, 79));
    // A year's total of a large ledger is wider than its column: the hint shows it whole.
    cxGrid1->setCellHints(true);
    cxGrid1->setColumns(summaryColumns());
    // The styler ignores the cell's value and decides from row and column alone, so a marker row
    // takes its style in every column.
    cxGrid1->setCellStyler([this](int row, int column, const QVariant &) {
        return cxGridDBBandedTableView8StylesGetContentStyle(row, column);
    });
    // Only the texts go to SummaryLineOrder; the styles stay with the cell styler.
    QStringList markers;
    for (const auto &marker : sectionMarkers())
        markers << marker.first;
    // Parented to the window and set as the grid's row source, so the grid shows the report
    // table's rows through it.
    m_lines = new SummaryLineOrder(Frm_DataModule->Tbl_Rapor, Description, markers, this);
    cxGrid1->setRowSource(m_lines);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildFilterBar());
    // Stretch 1: the grid takes all the height the 64-pixel filter bar leaves.
    layout->addWidget(cxGrid1, 1);

    // The filters start on this year's records in lira, paid or not.
    Tbl_Sorgu.open();
    // The defaults go into the record before any editor shows it; ODEME is left unset, so the
    // first listing passes it as null and brings paid and unpaid lines alike.
    Tbl_Sorgu.edit();
    Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TL"));
    Tbl_Sorgu.field(QStringLiteral("YIL")).setValue(QDate::currentDate().year());
    Tbl_Sorgu.post();
}

TFrm_Rapor1::~TFrm_Rapor1() = default;

QWidget *TFrm_Rapor1::buildFilterBar()
{
    m_filterBar = FilterLayout::panel(body());
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    m_filterBar->setFixedHeight(64);

    // Each editor is bound to a field of Tbl_Sorgu, so its value reaches the query only through
    // that record.
    yearEditor = new YearEditor(&Tbl_Sorgu, QStringLiteral("YIL"), m_filterBar);
    yearEditor->setObjectName(QStringLiteral("yearEditor"));
    currencyEditor = FilterLayout::currencyEditor(&Tbl_Sorgu, m_filterBar);
    paidEditor = FilterLayout::paidEditor(&Tbl_Sorgu, m_filterBar);
    yearEditor->setFixedSize(80, 21);
    currencyEditor->setFixedSize(80, 21);
    paidEditor->setFixedSize(100, 21);

    // Reparented into the bar so the row layout below can place it beside the editors.
    cxButton1 = makeListButton(QSize(107, 36));
    cxButton1->setParent(m_filterBar);

    // Labels sit above their editors; the trailing stretch keeps the editors and the button packed
    // to the left.
    auto *row = new QHBoxLayout(m_filterBar);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(12);
    row->addLayout(FilterLayout::labelAbove(QStringLiteral("Yıl Seçim"), yearEditor));
    row->addLayout(FilterLayout::labelAbove(QStringLiteral("Para Birimi"), currencyEditor));
    row->addLayout(FilterLayout::labelAbove(QStringLiteral("Ödeme"), paidEditor));
    row->addWidget(cxButton1, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return m_filterBar;
}

// "Listele": the procedure's lines for the filters as they stand; an empty filter goes to
// the procedure as null, which sets no condition.
void TFrm_Rapor1::cxButton1Click()
{
    // An editor whose text cannot be committed stops the listing, and the grid keeps the previous
    // result.
    if (!BoundEditor::commitAll(m_filterBar))
        return;
    // Posted before the fields are read, so the parameters carry the committed values.
    Tbl_Sorgu.post();
    DataSet &report = Frm_DataModule->Tbl_Rapor;
    // The report table is shared through the data module; it is closed and its SQL replaced on
    // every listing.
    report.close();
    report.clearSelectSql();
    report.addSelectLine(QStringLiteral("select * from SP_AYLIK(:p1,:p2,:p3) "));
    // Parameters are set after prepare, which makes :p1 to :p3 known to the query.
    report.prepare();
    report.setParam(QStringLiteral("p1"), Tbl_Sorgu.field(QStringLiteral("YIL")).value());
    report.setParam(QStringLiteral("p2"), Tbl_Sorgu.field(QStringLiteral("PARA_BIRIMI")).value());
    report.setParam(QStringLiteral("p3"), Tbl_Sorgu.field(QStringLiteral("ODEME")).value());
    report.open();
    // Sorting and the fit run only after open, on the rows just fetched; the fit measures the
    // texts in their final order.
    m_lines->sortLines();
    fitTotalColumn();
}

// A year's total of a large ledger is wider than the column's 85 pixels: the column takes
// the width of the widest total, measured in bold as the section totals are drawn, so that
// no total is cut; the month columns keep their widths and the months scroll.
void TFrm_Rapor1::fitTotalColumn()
{
    // A grid without the total column is left as it is.
    const int column = cxGrid1->columnIndex(YearTotal);
    if (column < 0)
        return;
    const QTableView *view = cxGrid1->bandView(GridBand::Right);
    // Measured in bold on the right band's font, because a bold total is wider than the same text
    // in regular weight and a regular measure would cut the section totals.
    QFont bold = view->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int row = 0; row < cxGrid1->rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(cxGrid1->displayText(row, column)));
    // The room the cell's frame and margins take on both sides.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 8;
    GridColumn total = cxGrid1->columns().at(column);
    total.width = std::max(AmountWidth, widest + margins);
    // setColumn is called only on a change, so a listing that leaves the width alone does not
    // reset the columns.
    if (total.width != cxGrid1->columns().at(column).width)
        cxGrid1->setColumn(column, total);
}

ExcelExport::TableMaker TFrm_Rapor1::table()
{
    return GridExport::tableOf(*cxGrid1);
}

QString TFrm_Rapor1::filterInWords()
{
    // A null year gives an empty piece rather than "Yıl" alone; currency and paid state come from
    // the editors' shown texts.
    const QString year = Tbl_Sorgu.field(QStringLiteral("YIL")).asString();
    return FilterWords::join({year.isEmpty() ? QString() : QStringLiteral("Yıl ") + year, currencyEditor->currentText(),
                              FilterWords::choice(paidEditor->currentText())});
}

std::optional<GridCellStyle> TFrm_Rapor1::cxGridDBBandedTableView8StylesGetContentStyle(int row, int column) const
{
    GridRowSource *rows = cxGrid1->rowSource();
    // No row source, a negative column, or a row outside the fetched rows (not yet loaded) gets no
    // style.
    if (column < 0 || !rows || row < 0 || row >= rows->fetchedCount())
        return std::nullopt;
    const int descriptionColumn = cxGrid1->columnIndex(Description);
    if (descriptionColumn < 0)
        return std::nullopt;
    // The row source is indexed by its own fields, so the description's field name is looked up
    // there rather than using the grid's column index.
    const int field = rows->fieldIndex(cxGrid1->columns().at(descriptionColumn).fieldName);
    if (field < 0)
        return std::nullopt;
    const QVariant description = rows->valueAt(row, field);
    // A line without a description is never a marker.
    if (description.isNull())
        return std::nullopt;
    // Exact: letter case, the dashes and the Turkish letters must match, and a trailing
    // blank makes a different text.
    const QString text = description.toString();
    for (const auto &[marker, style] : sectionMarkers())
        if (text == marker)
            return style;
    return std::nullopt;
}
