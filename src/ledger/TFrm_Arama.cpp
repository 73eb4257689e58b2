/*
 * Runs a text search over the expenses and collections and shows the matches in a read-only grid.
 * The LedgerSearch reads the candidate rows, and a FilteredRowSource passes to the grid only those
 * it matches. FormShow runs the search once on the text it was opened with, FormClose closes it,
 * and the search button or Enter runs it again. A double-click maps the grid row back to its
 * dataset row and opens that record in the card the expense or collection list would use, then
 * reads the results again.
 */
#include "TFrm_Arama.h"

#include "DataGrid.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "FilteredRowSource.h"
#include "GridExport.h"
#include "ListColumns.h"
#include "PlatformServices.h"
#include "RightsCheck.h"
#include "TFrm_DataModule.h"
#include "TFrm_Harcama_Liste.h"
#include "TFrm_Tahsilat_Liste.h"
#include "TitleStrip.h"
#include "WindowOpener.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The single window instance, handed to WindowOpener::openModal by openSearch.
TFrm_Arama *Frm_Arama = nullptr;

namespace {

// Buttons are 25 pixels high. autoDefault is off so that, in a dialog, a focused button does not
// become the default one that Enter presses.
QPushButton *makeButton(const QString &text, const char *name, QWidget *parent, int width)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 25);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The same kinds of column the lists use, from the ListColumns helpers. A plain column takes its
// width in pixels, and the amount column takes its own.
QList<GridColumn> searchColumns()
{
    using namespace ListColumns;
    return {
        plain(QStringLiteral("Tür"), QStringLiteral("KAYIT_TURU"), 70),
        plain(QStringLiteral("Tarih"), QStringLiteral("TARIH"), 80),
        plain(QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 300),
        amount(QStringLiteral("Tutar"), QStringLiteral("TUTAR")),
        plain(QStringLiteral("Para Birimi"), QStringLiteral("PARA_BIRIMI"), 54),
        paid(QStringLiteral("Ödendi"), 45),
    };
}

} // namespace

TFrm_Arama::TFrm_Arama(const QString &text, QWidget *parent)
    : ModalWindow(parent), m_search(Frm_DataModule->Transaction1)
{
    setObjectName(QStringLiteral("Frm_Arama"));
    setWindowTitle(QStringLiteral("Ara"));

    auto *strip = new TitleStrip(Pictures::listIcon(), QStringLiteral("ARAMA"), QPalette::Dark, QPalette::Light, this);
    closeButton = makeButton(QStringLiteral("KAPAT"), "closeButton", strip, 75);
    exportButton = makeButton(QStringLiteral("Excel'e Aktar >>"), "exportButton", strip, 110);
    strip->addButton(closeButton);
    strip->addButton(exportButton);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    ErrorGuard::connect(exportButton, &QPushButton::clicked, this, [this] { exportButtonClick(); });

    auto *bar = new QWidget(this);
    searchEdit = new QLineEdit(text, bar);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setClearButtonEnabled(true);
    searchEdit->setMinimumWidth(320);
    searchButton = makeButton(QStringLiteral("Ara"), "searchButton", bar, 85);
    ErrorGuard::connect(searchButton, &QPushButton::clicked, this, [this] { searchButtonClick(); });
    ErrorGuard::connect(searchEdit, &QLineEdit::returnPressed, this, [this] { searchButtonClick(); });
    auto *label = new QLabel(QStringLiteral("Aranan"), bar);
    label->setBuddy(searchEdit);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(label);
    row->addWidget(searchEdit);
    row->addWidget(searchButton);
    row->addStretch(1);

    // The grid sees only the rows the search matches. dataSetRow maps a grid row back to the
    // search's own row, as openRow needs.
    m_rows = new FilteredRowSource(m_search.rows(), [this](int row) { return m_search.matches(row); }, this);
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    cxGrid1->setHeaderHeight(23);
    cxGrid1->setSortingEnabled(true);
    cxGrid1->setIncrementalSearch(true);
    cxGrid1->setCellHints(true);
    cxGrid1->setColumns(searchColumns());
    // A row count shown under the first column.
    cxGrid1->setSummaries({{.column = 0, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(" ,0")}});
    cxGrid1->setRowSource(m_rows);
    ErrorGuard::connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int row) { openRow(row); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(bar);
    layout->addWidget(cxGrid1, 1);

    // The work area is kept so that placeWindow covers the same area again later.
    m_workArea = Platform::services().desktop.workArea();
    WindowPlacement::coverWorkArea(this, m_workArea);
}

TFrm_Arama::~TFrm_Arama()
{
    // The grid lets go of the rows before they go.
    cxGrid1->setRowSource(nullptr);
}

void TFrm_Arama::placeWindow()
{
    WindowPlacement::coverWorkArea(this, m_workArea);
}

void TFrm_Arama::FormShow()
{
    // The text from openSearch is searched as soon as the window shows.
    searchButtonClick();
}

void TFrm_Arama::FormClose()
{
    // The search's rows are closed with the window. openRow therefore re-reads only while they are
    // still active.
    m_search.close();
}

void TFrm_Arama::searchButtonClick()
{
    const SearchQuery query = SearchQuery::parse(searchEdit->text());
    // A text with nothing to search for leaves the earlier results in place and puts the focus
    // back in the text.
    if (query.isEmpty()) {
        Dialogs::inform(this, SearchQuery::emptyMessage(), QStringLiteral("Bilgi"), Dialogs::Icon::Information);
        searchEdit->setFocus();
        return;
    }
    m_search.run(query);
    // The focus moves to the results, so the arrow keys and the incremental search work at once.
    cxGrid1->setFocus();
}

// The card may change or delete the record: the results are read again after it.
void TFrm_Arama::openRow(int row)
{
    // A negative value means the grid row has no dataset row behind it, and nothing opens.
    const int candidate = m_rows->dataSetRow(row);
    if (candidate < 0)
        return;
    // Opening a card is treated as a change, so the Change right is needed even just to look.
    if (!RightsCheck::allowed(this, RightsCheck::Change))
        return;
    // The record's kind decides whose card and layout open, the same ones the expense or
    // collection list uses.
    const ListDescription description
        = m_search.isExpense(candidate) ? expenseListDescription() : collectionListDescription();
    RecordList::showInCard(this, description, m_search.id(candidate));
    // The card may have changed or deleted the record, so the candidate rows are read anew from
    // the database.
    if (m_search.rows().isActive())
        m_search.rows().fullRefresh();
}

void TFrm_Arama::exportButtonClick()
{
    GridExport::exportToExcel(this, *cxGrid1);
}

void openSearch(QWidget *parent, const QString &text)
{
    // This is the same check searchButtonClick makes. Here it keeps a useless text from opening
    // the window at all.
    if (SearchQuery::parse(text).isEmpty()) {
        Dialogs::inform(parent, SearchQuery::emptyMessage(), QStringLiteral("Bilgi"), Dialogs::Icon::Information);
        return;
    }
    WindowOpener::openModal(Frm_Arama, text);
}
