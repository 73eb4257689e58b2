/*
 * Shows the rows of a GridRowSource through one GridModel in three table views, the left, middle
 * and right bands, which share one selection model, so a row selected in one is selected in all.
 * Each shown column appears only in its own band. The side bands size to their columns, while the
 * middle one scrolls and drives the grid's own scroll bars. The selection and the source's current
 * record follow each other, with m_syncing guarding against echoes. Header filters are applied
 * after a pause, and typing in a read-only grid jumps to matching rows.
 */
#include "DataGrid.h"

#include "DataSet.h"
#include "DataSetRowSource.h"
#include "ErrorGuard.h"
#include "GridDelegate.h"
#include "GridFooter.h"
#include "GridHeader.h"
#include "GridModel.h"
#include "GridView.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Pause after the last filter keystroke before the rows are filtered. Return in a filter editor
// applies the filters at once.
constexpr int FilterDelayMs = 300;
const QColor DefaultSeparator(79, 79, 79);

// A column can be searched or filtered only if it is shown and displays a field's text, not a
// check box or a picture.
bool searchable(const GridColumn &c)
{
    return c.visible && !c.checkBox && c.picture.isNull() && !c.fieldName.isEmpty();
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QFrame(parent),
      m_model(new GridModel(this)),
      m_selection(new QItemSelectionModel(m_model, this))
{
    setFrameShape(QFrame::StyledPanel);
    // Times from this clock are passed along with each typed search key.
    m_clock.start();
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(FilterDelayMs);
    connect(&m_filterTimer, &QTimer::timeout, this, &DataGrid::applyPendingFilters);

    for (int b = 0; b < BandCount; ++b)
        setUpBand(b);
    // Two one-pixel separators: index 0 sits between the left and middle bands, index 1 between
    // the middle and right bands.
    for (QWidget *&separator : m_separators) {
        separator = new QWidget(this);
        separator->setFixedWidth(1);
        separator->setAutoFillBackground(true);
    }
    setBandSeparatorColor(DefaultSeparator);
    // Resizes of the middle viewport reach eventFilter, which refits the columns when they fill
    // the width.
    m_views[bandIndex(GridBand::Middle)]->viewport()->installEventFilter(this);
    // Focus given to the grid goes to the middle band.
    setFocusProxy(m_views[bandIndex(GridBand::Middle)]);

    buildLayout();
    syncScrollBars();
    // A new current row moves the source's record. A model reset puts the selection back on the
    // source's record.
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this, &DataGrid::currentRowMoved);
    connect(m_selection, &QItemSelectionModel::currentChanged, this, &DataGrid::currentCellMoved);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::showSourceCurrent);
    setHeaderHeight(23);
    updateBands();
}

// One band: a table view with the grid's headers, cells and selection.
void DataGrid::setUpBand(int b)
{
    auto *view = new GridView(this);
    auto *header = new GridHeader(view);
    view->setHorizontalHeader(header);
    view->setModel(m_model);
    // Every band uses the grid's one selection model. The view's own model is deleted because
    // setSelectionModel does not free the old one.
    QItemSelectionModel *own = view->selectionModel();
    view->setSelectionModel(m_selection);
    delete own;
    auto *delegate = new GridDelegate(view);
    delegate->setCellHints(true);
    view->setItemDelegate(delegate);
    // Enter posted the record; a record the database refused stays where it is.
    connect(delegate, &GridDelegate::enterPressed, this, [this] {
        if (m_enterNext && !(m_source && m_source->isEditing()))
            moveToNextCell();
    });
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    // Rows of one height: the views never measure rows, however many there are.
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(1);
    // The row height is the font's line height plus six pixels; setRowHeight replaces it in every
    // band.
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    header->setSortIndicatorShown(true);
    // Column -1 hides the indicator until a sort sets one.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // The bands show one selection: the same colour whichever of them has the focus.
    QPalette p = view->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(p);
    // Key presses and focus-ins on every view go to eventFilter.
    view->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Double clicks report the source's row index, not the view's. A row the model maps to -1
        // is not reported.
        const int row = m_model->sourceRow(index.row());
        if (row >= 0)
            emit rowDoubleClicked(row);
    });
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(header, &GridHeader::filterEdited, this, &DataGrid::filterEdited);
    connect(header, &QHeaderView::sectionResized, this, &DataGrid::updateBands);
    m_views[b] = view;
    m_headers[b] = header;
    m_delegates[b] = delegate;
    // Footers stay hidden until summaries exist; updateBands shows them.
    m_footers[b] = new GridFooter(*m_model, *header, this);
    m_footers[b]->hide();
}

DataGrid::~DataGrid()
{
    // Neither the model nor this grid may hear from a source that goes away with it.
    disconnect(m_model, nullptr, this, nullptr);
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    // The model lets go of the source while the grid still exists; its signals to this grid were
    // cut just above.
    m_model->setRowSource(nullptr);
}

void DataGrid::buildLayout()
{
    // m_vbarTop is an empty spacer that updateBands makes as tall as the middle header, so the
    // shared vertical bar starts level with the first row.
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbarTop = new QWidget(this);
    auto *vbarColumn = new QWidget(this);
    auto *vbarLayout = new QVBoxLayout(vbarColumn);
    vbarLayout->setContentsMargins(0, 0, 0, 0);
    vbarLayout->setSpacing(0);
    vbarLayout->addWidget(m_vbarTop);
    vbarLayout->addWidget(m_vbar, 1);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Layout columns 0, 2 and 4 hold the left, middle and right bands over their footers. Columns
    // 1 and 3 hold the separators spanning both rows, and column 5 holds the vertical bar. The
    // horizontal bar spans row 2 under the bands.
    const int left = bandIndex(GridBand::Left), middle = bandIndex(GridBand::Middle), right = bandIndex(GridBand::Right);
    layout->addWidget(m_views[left], 0, 0);
    layout->addWidget(m_footers[left], 1, 0);
    layout->addWidget(m_separators[0], 0, 1, 2, 1);
    layout->addWidget(m_views[middle], 0, 2);
    layout->addWidget(m_footers[middle], 1, 2);
    layout->addWidget(m_separators[1], 0, 3, 2, 1);
    layout->addWidget(m_views[right], 0, 4);
    layout->addWidget(m_footers[right], 1, 4);
    layout->addWidget(vbarColumn, 0, 5);
    layout->addWidget(m_hbar, 2, 0, 1, 5);
    // Only the middle band grows with the grid; the side bands get fixed widths from updateBands.
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(0, 1);
}

// The views keep their own scroll bars hidden: the grid shows one of each, beside and
// under all bands, and the bands follow the middle one up and down.
void DataGrid::syncScrollBars()
{
    QScrollBar *middleV = m_views[bandIndex(GridBand::Middle)]->verticalScrollBar();
    QScrollBar *middleH = m_views[bandIndex(GridBand::Middle)]->horizontalScrollBar();
    // Each side band's vertical bar and the middle band's bar set each other, so scrolling any
    // band moves all three. QScrollBar emits valueChanged only on a real change, which ends the
    // loop.
    for (GridView *view : m_views) {
        if (view->verticalScrollBar() == middleV)
            continue;
        connect(middleV, &QScrollBar::valueChanged, view->verticalScrollBar(), &QScrollBar::setValue);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, middleV, &QScrollBar::setValue);
    }
    const auto mirror = [](QScrollBar *from, QScrollBar *to) {
        // The grid's bar copies the middle view's range and steps, and shows only when there is
        // room to scroll: a range of 0..0 hides it.
        connect(from, &QScrollBar::rangeChanged, to, [from, to](int min, int max) {
            to->setRange(min, max);
            to->setPageStep(from->pageStep());
            to->setSingleStep(from->singleStep());
            to->setVisible(max > min);
        });
        connect(from, &QScrollBar::valueChanged, to, &QScrollBar::setValue);
        connect(to, &QScrollBar::valueChanged, from, &QScrollBar::setValue);
        // Hidden until a range change shows there is something to scroll.
        to->setVisible(false);
    };
    mirror(middleV, m_vbar);
    mirror(middleH, m_hbar);
    // Filter editors and footer cells follow the middle band's horizontal scroll position, so they
    // are placed again when it moves.
    connect(middleH, &QScrollBar::valueChanged, this, [this] {
        m_headers[bandIndex(GridBand::Middle)]->placeFilterEditors();
        m_footers[bandIndex(GridBand::Middle)]->update();
    });
}

// --- rows -------------------------------------------------------------------------------

void DataGrid::setDataSet(DataSet *dataSet)
{
    // The grid owns the wrapper it makes for a data set. A source passed to setRowSource directly
    // stays the caller's.
    std::unique_ptr<GridRowSource> source;
    if (dataSet)
        source = std::make_unique<DataSetRowSource>(*dataSet);
    setRowSource(source.get());
    // Assigned only after setRowSource, which frees the previous wrapper and cuts its data set's
    // destroyed connection once the model has moved to the new source.
    m_ownSource = std::move(source);
    // A destroyed data set clears the source, and setRowSource(nullptr) then frees the wrapper
    // held in m_ownSource.
    if (dataSet)
        m_dataSetGone = connect(dataSet, &QObject::destroyed, this, [this] { setRowSource(nullptr); });
}

void DataGrid::setRowSource(GridRowSource *source)
{
    // Only the grid's own connections to the old source are cut.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    // A source freed before the grid leaves it showing nothing. Connected before the model
    // hears of the source, so that the model's reset on that news finds none here either.
    if (source)
        connect(source, &QObject::destroyed, this, [this] { m_source = nullptr; });
    // The typed search text belonged to the old rows.
    m_search.clear();
    m_model->setRowSource(source);
    if (m_ownSource && m_ownSource.get() != source) {
        disconnect(m_dataSetGone);
        m_ownSource.reset();
    }
    if (source)
        connect(source, &GridRowSource::currentChanged, this, &DataGrid::showSourceCurrent);
    // Selects the source's current record among the new rows, or clears the selection when there
    // is none.
    showSourceCurrent();
}

int DataGrid::rowCount() const
{
    return m_model->rowCount();
}

int DataGrid::sourceRow(int row) const
{
    return m_model->sourceRow(row);
}

QString DataGrid::displayText(int row, int column) const
{
    const int source = m_model->sourceRow(row);
    // Gives empty text for a row the model cannot map or for a column out of range.
    return source >= 0 && column >= 0 && column < m_model->columnCount() ? m_model->cellText(source, column) : QString();
}

QString DataGrid::cellHint(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_model->columnCount())
        return {};
    GridView *view = viewOf(column);
    const QModelIndex index = m_model->index(row, column);
    QStyleOptionViewItem option = view->itemOption();
    option.rect = view->visualRect(index);
    // The hint is the text that the band's delegate reports as cut off within the cell's current
    // on-screen rectangle.
    return m_delegates[bandIndex(m_model->columns().at(column).band)]->cutOffText(option, index);
}

// --- columns ----------------------------------------------------------------------------

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    // Pending filter texts name columns by index, so they are dropped along with the old columns.
    m_pendingFilters.clear();
    m_filterTimer.stop();
    m_model->setColumns(columns);
    for (GridHeader *header : m_headers) {
        std::vector<bool> filterable(static_cast<size_t>(columns.size()), false);
        for (int c = 0; c < columns.size(); ++c)
            filterable[static_cast<size_t>(c)] = searchable(columns.at(c));
        header->setFilterable(filterable);
        // Only columns that got a filter editor are wired: Return there applies every pending
        // filter without waiting for the timer.
        for (int c = 0; c < columns.size(); ++c)
            if (QLineEdit *editor = header->filterEditor(c))
                connect(editor, &QLineEdit::returnPressed, this, &DataGrid::applyPendingFilters);
    }
    for (int c = 0; c < columns.size(); ++c)
        applyColumn(c);
    updateSortIndicators();
    updateBands();
    if (m_fill)
        fitColumns();
    showSourceCurrent();
}

const QList<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

void DataGrid::setColumn(int column, const GridColumn &description)
{
    // An index out of range is ignored.
    if (column < 0 || column >= m_model->columnCount())
        return;
    m_model->setColumn(column, description);
    applyColumn(column);
    updateBands();
    if (m_fill)
        fitColumns();
}

void DataGrid::applyColumn(int column)
{
    const GridColumn &c = m_model->columns().at(column);
    for (int b = 0; b < BandCount; ++b) {
        // A shown column is shown only in its own band and hidden in the other two, while a hidden
        // column is hidden in all three. Widths are set only where a column is shown.
        const bool here = c.visible && bandIndex(c.band) == b;
        m_views[b]->setColumnHidden(column, !here);
        if (here)
            m_views[b]->setColumnWidth(column, c.width);
    }
}

int DataGrid::columnIndex(const QString &fieldName) const
{
    const QList<GridColumn> &cs = m_model->columns();
    for (int c = 0; c < cs.size(); ++c)
        if (cs.at(c).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DataGrid::columnWidth(int column) const
{
    // Gives the width as drawn in the column's band, which may differ from the described width
    // after a resize or a fit, and 0 when out of range.
    return column >= 0 && column < m_model->columnCount() ? viewOf(column)->columnWidth(column) : 0;
}

GridView *DataGrid::viewOf(int column) const
{
    return m_views[bandIndex(m_model->columns().at(column).band)];
}

// Maps an event's object back to a band view, or null for anything else, such as the middle
// viewport.
GridView *DataGrid::viewOf(QObject *object) const
{
    for (GridView *view : m_views)
        if (view == object)
            return view;
    return nullptr;
}

QTableView *DataGrid::bandView(GridBand band) const
{
    return m_views[bandIndex(band)];
}

QList<int> DataGrid::shownColumns() const
{
    QList<int> shown;
    for (const GridHeader *header : m_headers)
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                shown.append(logical);
        }
    return shown;
}

// The fixed bands are as wide as their columns; a band without columns disappears with
// its separator.
void DataGrid::updateBands()
{
    for (GridBand band : {GridBand::Left, GridBand::Right}) {
        const int b = bandIndex(band);
        const GridHeader *header = m_headers[b];
        int width = 0;
        // Sums the shown section sizes: columns of 60 and 40 make a band 100 wide. A sum of 0
        // hides the band, its footer and its separator.
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                width += header->sectionSize(c);
        const bool shown = width > 0;
        m_views[b]->setVisible(shown);
        m_views[b]->setFixedWidth(width);
        m_footers[b]->setFixedWidth(width);
        // Footers show only when there are summaries; a side footer also needs its band shown.
        m_footers[b]->setVisible(shown && !m_model->summaries().isEmpty());
        m_separators[band == GridBand::Left ? 0 : 1]->setVisible(shown);
    }
    m_footers[bandIndex(GridBand::Middle)]->setVisible(!m_model->summaries().isEmpty());
    // Makes the spacer above the vertical bar as tall as the middle header, so the bar starts
    // where the rows do.
    m_vbarTop->setFixedHeight(m_headers[bandIndex(GridBand::Middle)]->sizeHint().height());
}

// Shares the middle viewport's width among its shown columns in proportion to their described
// widths.
void DataGrid::fitColumns()
{
    GridView *middle = m_views[bandIndex(GridBand::Middle)];
    const QList<GridColumn> &cs = m_model->columns();
    QList<int> shown;
    int nominal = 0;
    for (int c = 0; c < cs.size(); ++c)
        if (!middle->isColumnHidden(c)) {
            shown.append(c);
            // Described widths below 1 count as 1, so nominal is never 0 once a column is shown.
            nominal += std::max(1, cs.at(c).width);
        }
    const int room = middle->viewport()->width();
    if (shown.isEmpty() || room <= 0)
        return;
    int used = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int c = shown.at(i);
        // Integer shares round down, and the last column takes the rest so the total equals room
        // exactly. For example, room 301 with widths 100 and 200 gives 30100/300 = 100, then
        // 301−100 = 201.
        const int width = i + 1 == shown.size() ? room - used : std::max(1, cs.at(c).width) * room / nominal;
        middle->setColumnWidth(c, width);
        used += width;
    }
}

// --- footer -----------------------------------------------------------------------------

void DataGrid::setSummaries(const QList<GridSummary> &summaries)
{
    m_model->setSummaries(summaries);
    // Footers appear or vanish with the summary list.
    updateBands();
}

void DataGrid::setCurrencyColumn(int column)
{
    m_model->setCurrencyColumn(column);
}

QString DataGrid::footerText(int column) const
{
    return m_model->footerText(column);
}

// --- options ----------------------------------------------------------------------------

void DataGrid::setReadOnly(bool readOnly)
{
    // Editable grids open an editor on a double click, the platform's edit key or any typed key,
    // and Tab moves between cells. Read-only grids leave Tab to the window.
    m_model->setReadOnly(readOnly);
    for (GridView *view : m_views) {
        view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                             | QAbstractItemView::AnyKeyPressed);
        view->setTabKeyNavigation(!readOnly);
    }
}

bool DataGrid::isReadOnly() const
{
    return m_model->isReadOnly();
}

void DataGrid::setHeaderHeight(int pixels)
{
    for (GridHeader *header : m_headers)
        header->setCaptionHeight(pixels);
    updateBands();
}

void DataGrid::setRowHeight(int pixels)
{
    for (GridView *view : m_views)
        view->verticalHeader()->setDefaultSectionSize(pixels);
}

void DataGrid::setAlternatingRowColor(const QColor &color)
{
    for (GridView *view : m_views) {
        // An invalid colour turns alternating rows off and leaves the palette as it is.
        view->setAlternatingRowColors(color.isValid());
        if (color.isValid()) {
            QPalette p = view->palette();
            p.setColor(QPalette::AlternateBase, color);
            view->setPalette(p);
        }
    }
}

void DataGrid::setColumnsFillWidth(bool fill)
{
    m_fill = fill;
    // The last middle column also stretches into any room left.
    m_headers[bandIndex(GridBand::Middle)]->setStretchLastSection(fill);
    if (fill)
        fitColumns();
}

void DataGrid::setSortingEnabled(bool enabled)
{
    m_sorting = enabled;
}

void DataGrid::setIncrementalSearch(bool enabled)
{
    m_incremental = enabled;
    m_search.clear();
}

void DataGrid::setCellHints(bool enabled)
{
    for (GridDelegate *delegate : m_delegates)
        delegate->setCellHints(enabled);
}

void DataGrid::setFilterRowVisible(bool visible)
{
    for (GridHeader *header : m_headers)
        header->setFilterRowVisible(visible);
    updateBands();
}

void DataGrid::setBandSeparatorColor(const QColor &color)
{
    for (QWidget *separator : m_separators) {
        QPalette p = separator->palette();
        p.setColor(QPalette::Window, color);
        separator->setPalette(p);
    }
}

void DataGrid::setEnterMovesToNextCell(bool on)
{
    m_enterNext = on;
}

void DataGrid::setCellStyler(GridCellStyler styler)
{
    m_model->setCellStyler(std::move(styler));
}

// --- sorting and filtering --------------------------------------------------------------

void DataGrid::sortBy(int column, Qt::SortOrder order)
{
    m_model->sort(column, order);
    updateSortIndicators();
    afterReorder();
}

int DataGrid::sortColumn() const
{
    return m_model->sortColumn();
}

Qt::SortOrder DataGrid::sortOrder() const
{
    return m_model->sortOrder();
}

void DataGrid::headerClicked(int column)
{
    if (!m_sorting)
        return;
    // A click on the column already sorted ascending sorts it descending. Any other click sorts
    // ascending, so a third click goes back to ascending.
    const bool again = sortColumn() == column && sortOrder() == Qt::AscendingOrder;
    sortBy(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::updateSortIndicators()
{
    const int column = sortColumn();
    for (int b = 0; b < BandCount; ++b) {
        // The indicator shows only in the header of the band that holds the sorted column; the
        // others get -1.
        const bool here = column >= 0 && bandIndex(m_model->columns().at(column).band) == b;
        m_headers[b]->setSortIndicator(here ? column : -1, sortOrder());
    }
}

void DataGrid::filterEdited(int column, const QString &text)
{
    // Filtering reads every row: wait until the typing stops.
    m_pendingFilters[column] = text;
    m_filterTimer.start();
}

void DataGrid::applyPendingFilters()
{
    m_filterTimer.stop();
    // The map is emptied as it is taken. It holds one text per column, the last one typed.
    const std::map<int, QString> pending = std::exchange(m_pendingFilters, {});
    for (const auto &[column, text] : pending)
        m_model->setFilter(column, text);
    // With nothing pending, as when Return follows the timer, the selection is left alone.
    if (!pending.empty())
        afterReorder();
}

void DataGrid::setColumnFilter(int column, const QString &text)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    // Otherwise a text still pending for this column would overwrite this one when the timer
    // fires.
    m_pendingFilters.erase(column);
    m_model->setFilter(column, text);
    // Every band's header shows the same text as the model's filter.
    for (GridHeader *header : m_headers)
        header->setFilterText(column, text);
    afterReorder();
}

QString DataGrid::columnFilter(int column) const
{
    return m_model->filter(column);
}

void DataGrid::clearFilter()
{
    m_filterTimer.stop();
    m_pendingFilters.clear();
    for (GridHeader *header : m_headers)
        for (int c = 0; c < m_model->columnCount(); ++c)
            header->setFilterText(c, QString());
    m_model->clearFilter();
    afterReorder();
}

bool DataGrid::isFiltered() const
{
    return m_model->isFiltered();
}

// A new order keeps the selection on its row; a filter that hid the row selects the
// first one shown, which becomes the current record.
void DataGrid::afterReorder()
{
    // A current index still valid after the change means its row is still shown, so it is only
    // scrolled into view.
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid()) {
        viewOf(current.column())->scrollTo(current);
        return;
    }
    // With nothing current and rows present, row 0 is selected. That moves the source's record
    // through currentRowMoved.
    if (rowCount() > 0)
        select(0, firstColumnOf(m_views[bandIndex(GridBand::Middle)]));
}

// --- the current row --------------------------------------------------------------------

void DataGrid::currentRowMoved(const QModelIndex &current)
{
    // Any row move not made by the search itself ends the typed search text.
    if (!m_searching)
        m_search.clear();
    // m_syncing is set while the grid moves the selection from the source, or the source from the
    // selection, so neither move echoes back.
    if (m_syncing || !current.isValid() || !m_source)
        return;
    const int row = m_model->sourceRow(current.row());
    // A row the model cannot map, or the source's own current row, needs no move.
    if (row < 0 || row == m_source->currentRow())
        return;
    m_syncing = true;
    // moveTo throws when the source cannot leave its record. The error is shown, and the selection
    // is restored by a queued call, after the selection model's signal has finished.
    try {
        m_source->moveTo(row);
    } catch (const std::exception &e) {
        ErrorGuard::show(window(), e);
        // The record could not be left (its post failed): the selection goes back to it.
        QMetaObject::invokeMethod(this, &DataGrid::showSourceCurrent, Qt::QueuedConnection);
    }
    m_syncing = false;
}

void DataGrid::currentCellMoved(const QModelIndex &current)
{
    // Nothing to do when the new cell's column takes the focus.
    if (!current.isValid() || m_model->columns().at(current.column()).focusable)
        return;
    // A column that may not take the focus hands the current cell to its band's first focusable
    // (or first shown) column. The call is queued while the selection model is still emitting.
    const int column = firstColumnOf(viewOf(current.column()));
    if (column >= 0 && column != current.column()) {
        const QModelIndex to = m_model->index(current.row(), column);
        QMetaObject::invokeMethod(this, [this, to] {
            // The index is checked again when the queued call runs, since the rows may have
            // changed by then.
            if (to.isValid())
                m_selection->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
        }, Qt::QueuedConnection);
    }
}

void DataGrid::showSourceCurrent()
{
    if (m_syncing)
        return;
    // Maps the source's current record to a model row. It gives -1 with no source, or when the
    // model has no row for the record, and the selection is then cleared.
    const int source = m_source ? m_source->currentRow() : -1;
    const int row = source >= 0 ? m_model->rowOf(source) : -1;
    m_syncing = true;
    if (row < 0) {
        m_selection->clear();
    } else {
        const QModelIndex current = m_selection->currentIndex();
        // Keeps the current column, so changing records leaves the cursor in the same column.
        select(row, current.isValid() ? current.column() : firstColumnOf(m_views[bandIndex(GridBand::Middle)]));
    }
    m_syncing = false;
}

void DataGrid::select(int row, int column)
{
    // A negative column, from a band with no shown column, falls back to column 0.
    if (column < 0)
        column = 0;
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return;
    // Setting the same current index again is skipped unless its row has lost the selection.
    if (m_selection->currentIndex() != index || !m_selection->isRowSelected(row))
        m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    GridView *view = viewOf(column);
    view->layOutNow();
    view->scrollTo(index);
}

// The first visible column of the view the current cell may take.
int DataGrid::firstColumnOf(const GridView *view) const
{
    const QHeaderView *header = view->horizontalHeader();
    // A band with no focusable shown column falls back to its first shown column, and to -1 when
    // it shows none.
    int fallback = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (m_model->columns().at(logical).focusable)
            return logical;
        if (fallback < 0)
            fallback = logical;
    }
    return fallback;
}

void DataGrid::focusCell(const QString &fieldName)
{
    const int column = columnIndex(fieldName);
    // An unknown field name, or a grid with no source, does nothing.
    if (column < 0 || !m_source)
        return;
    const int row = m_model->rowOf(m_source->currentRow());
    if (row >= 0)
        select(row, column);
    // The focus moves to the column's band even when the source's record is not among the shown
    // rows.
    viewOf(column)->setFocus();
}

void DataGrid::editCurrentCell()
{
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid())
        viewOf(current.column())->edit(current);
}

void DataGrid::finishEditing()
{
    for (GridDelegate *delegate : m_delegates)
        delegate->finishEditing();
}

void DataGrid::moveToNextCell()
{
    const QModelIndex current = m_selection->currentIndex();
    if (!current.isValid())
        return;
    // The view picks the next cell; an invalid index leaves the selection where it is.
    const QModelIndex next = viewOf(current.column())->nextCell();
    if (next.isValid())
        select(next.row(), next.column());
}

// --- keys -------------------------------------------------------------------------------

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (GridView *view = viewOf(watched)) {
        if (event->type() == QEvent::KeyPress)
            return keyPressed(view, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusIn) {
            // Keys move the current cell of the band that has the focus.
            const QModelIndex current = m_selection->currentIndex();
            const int column = firstColumnOf(view);
            // If the current cell sits in a column this view hides, it moves to the view's first
            // column without changing the selection, so keys act within the band that has the
            // focus.
            if (current.isValid() && view->isColumnHidden(current.column()) && column >= 0)
                m_selection->setCurrentIndex(m_model->index(current.row(), column), QItemSelectionModel::NoUpdate);
        }
    } else if (watched == m_views[bandIndex(GridBand::Middle)]->viewport() && event->type() == QEvent::Resize && m_fill) {
        // A resize of the middle viewport refits the columns when they fill the width.
        fitColumns();
    }
    // Only the key presses handled by keyPressed are consumed; every other event passes on.
    return QFrame::eventFilter(watched, event);
}

bool DataGrid::keyPressed(GridView *view, QKeyEvent *event)
{
    // An open cell editor gets every key itself.
    if (view->isEditing())
        return false;
    // Incremental search works only in read-only grids.
    const bool searching = m_incremental && isReadOnly();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A read-only grid leaves Enter to the window.
        if (isReadOnly())
            return false;
        // Enter is consumed whatever submit() returns; a false result keeps the current cell.
        if (m_model->submit() && m_enterNext)
            moveToNextCell();
        return true;
    case Qt::Key_Escape:
        m_search.clear();
        if (!isReadOnly() && m_source && m_source->isEditing()) {
            // Escape in a record being edited reverts it and is consumed; otherwise it passes on.
            m_model->revert();
            return true;
        }
        return false;   // the window may close on it
    case Qt::Key_Backspace:
        if (!searching || m_search.text().isEmpty())
            return false;
        // Backspace drops the last typed character. With nothing left the search ends; otherwise
        // the shorter text is searched from row 0 and kept only if a row matches.
        if (m_search.shortened().isEmpty())
            m_search.clear();
        else if (search(m_search.shortened(), 0))
            m_search.accept(m_search.shortened(), m_clock.elapsed());
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // Only printable text without Ctrl, Alt or Meta starts or extends a search; shortcuts pass
    // through.
    if (!searching || text.isEmpty() || !text.at(0).isPrint()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    typeSearch(text);
    return true;
}

void DataGrid::typeSearch(const QString &typed)
{
    const qint64 now = m_clock.elapsed();
    const QString wanted = m_search.extended(typed, now);
    // Every row that starts with the longer text starts with the shorter one too: the
    // search goes on from the row found so far rather than from the top.
    const QModelIndex current = m_selection->currentIndex();
    // For example, a wanted text "ank" after the text "an" goes on from the current row. A wanted
    // text that does not start with the old one starts at row 0.
    const bool longer = !m_search.text().isEmpty() && wanted.startsWith(m_search.text());
    // The text is kept only when a row matches, so a keystroke that finds nothing leaves the
    // search where it was.
    if (search(wanted, longer && current.isValid() ? current.row() : 0))
        m_search.accept(wanted, now);
}

bool DataGrid::search(const QString &text, int from)
{
    const int column = searchColumn();
    if (column < 0)
        return false;
    const int row = m_model->findRow(column, text, from);
    if (row < 0)
        return false;
    // m_searching stops currentRowMoved from clearing the search text when this selection moves
    // the row.
    m_searching = true;
    const QModelIndex current = m_selection->currentIndex();
    // The cursor keeps its column; the search column is used only when no cell is current.
    select(row, current.isValid() ? current.column() : column);
    m_searching = false;
    return true;
}

// The sorted column if it is shown, else the current cell's, else the first text column.
int DataGrid::searchColumn() const
{
    const QList<GridColumn> &cs = m_model->columns();
    // A sorted column that is hidden, or that shows a check box or picture, is passed over.
    if (sortColumn() >= 0 && searchable(cs.at(sortColumn())))
        return sortColumn();
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid() && searchable(cs.at(current.column())))
        return current.column();
    for (int column : shownColumns())
        if (searchable(cs.at(column)))
            return column;
    return -1;
}
