#pragma once

#include "GridColumn.h"
#include "IncrementalSearch.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QTimer>

#include <array>
#include <map>
#include <memory>

class DataSet;
class GridDelegate;
class GridFooter;
class GridHeader;
class GridModel;
class GridRowSource;
class GridView;
class QItemSelectionModel;
class QScrollBar;
class QTableView;

// The table of the lists, reports and lookup editors: rows of a dataset (or any row
// source) under column headers, with a footer of sums and counts, bands fixed at the left
// and right, check-box and picture columns, coloured cells, sorting by clicking a header,
// a filter row, incremental search, hints on cut-off cells and editing in place. The
// selected row is the dataset's current record, both ways. Every option is off or on as
// the window asks; by default the grid is read-only, sortable and searchable.
class DataGrid : public QFrame
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The rows. The dataset or source is not owned; nullptr shows nothing.
    void setDataSet(DataSet *dataSet);
    void setRowSource(GridRowSource *source);
    GridRowSource *rowSource() const { return m_source; }
    GridModel &model() const { return *m_model; }

    // Setting the columns drops the order and the filter.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const;
    // Changes one column in place (a report rebinds its label column on every run).
    void setColumn(int column, const GridColumn &description);
    // The first column bound to the field (case-insensitive); -1 when none.
    int columnIndex(const QString &fieldName) const;
    // As shown now (the user may have resized it).
    int columnWidth(int column) const;

    void setSummaries(const QList<GridSummary> &summaries);
    // The column that holds each row's currency: the footer then sums each currency apart
    // (a line each) when the rows shown hold more than one. -1, the default: one sum.
    void setCurrencyColumn(int column);
    // Up to date with the rows (computed first if they changed).
    QString footerText(int column) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setHeaderHeight(int pixels);
    void setRowHeight(int pixels);
    // An invalid colour: every row alike.
    void setAlternatingRowColor(const QColor &color);
    // Columns of the middle band share its width in proportion to their widths.
    void setColumnsFillWidth(bool fill);
    void setSortingEnabled(bool enabled);
    void setIncrementalSearch(bool enabled);
    void setCellHints(bool enabled);
    void setFilterRowVisible(bool visible);
    void setBandSeparatorColor(const QColor &color);
    // Enter moves on to the next cell after posting (the lookup editors).
    void setEnterMovesToNextCell(bool on);
    void setCellStyler(GridCellStyler styler);

    // column -1: the source's own order.
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;

    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const;
    void clearFilter();
    bool isFiltered() const;

    // The rows as shown, for exports and windows.
    int rowCount() const;
    // The row source's row shown at the row; -1 for none.
    int sourceRow(int row) const;
    QString displayText(int row, int column) const;
    // Visible columns in the order shown: left band, middle band, right band.
    QList<int> shownColumns() const;
    // The hint of a cell: its whole text when the cell is too narrow for it, else empty.
    QString cellHint(int row, int column) const;

    // Puts the focus on the current record's cell of the field, ready for typing.
    void focusCell(const QString &fieldName);
    void editCurrentCell();
    // Writes an open editor's text into the record (before a window saves).
    void finishEditing();
    const QString &searchText() const { return m_search.text(); }

    QTableView *bandView(GridBand band) const;

signals:
    // The row source's row.
    void rowDoubleClicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int BandCount = 3;
    static int bandIndex(GridBand band) { return static_cast<int>(band); }

    GridView *viewOf(int column) const;
    GridView *viewOf(QObject *object) const;
    void setUpBand(int band);
    void buildLayout();
    void syncScrollBars();
    void applyColumn(int column);
    void updateBands();
    void fitColumns();
    void updateSortIndicators();
    void headerClicked(int column);
    void filterEdited(int column, const QString &text);
    void applyPendingFilters();
    void afterReorder();
    void currentRowMoved(const QModelIndex &current);
    void currentCellMoved(const QModelIndex &current);
    void showSourceCurrent();
    void select(int row, int column);
    int firstColumnOf(const GridView *view) const;
    int searchColumn() const;
    bool keyPressed(GridView *view, QKeyEvent *event);
    void typeSearch(const QString &typed);
    bool search(const QString &text, int from);
    void moveToNextCell();

    GridModel *m_model;
    QItemSelectionModel *m_selection;
    std::unique_ptr<GridRowSource> m_ownSource;   // made for a dataset
    QMetaObject::Connection m_dataSetGone;
    GridRowSource *m_source = nullptr;
    std::array<GridView *, BandCount> m_views{};
    std::array<GridHeader *, BandCount> m_headers{};
    std::array<GridDelegate *, BandCount> m_delegates{};  // a view takes only its own editors back
    std::array<GridFooter *, BandCount> m_footers{};
    std::array<QWidget *, 2> m_separators{};
    QScrollBar *m_vbar = nullptr;
    QScrollBar *m_hbar = nullptr;
    QWidget *m_vbarTop = nullptr;

    bool m_fill = false;
    bool m_sorting = true;
    bool m_incremental = true;
    bool m_enterNext = false;
    bool m_syncing = false;
    bool m_searching = false;
    IncrementalSearch m_search;
    QElapsedTimer m_clock;
    QTimer m_filterTimer;
    std::map<int, QString> m_pendingFilters;
};
