#pragma once

#include "GridColumn.h"
#include "GridSortKeys.h"
#include "Money.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class GridRowSource;

// The rows of a row source as a grid shows them: its columns, its footer summaries, and
// the order and filter the user chose. Nothing is copied from the source: cells are read
// as they are painted. An order or a filter is a permutation of the source's row numbers,
// built once when it changes; without either, rows are fetched as the view scrolls. Errors
// of the data layer met on the user's behalf go to the standard error box.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);

    // Not owned; nullptr shows nothing.
    void setRowSource(GridRowSource *source);
    GridRowSource *rowSource() const { return m_source; }

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    void setColumn(int column, const GridColumn &description);
    // The source field a column shows, -1 when none.
    int fieldOf(int column) const;
    Qt::Alignment alignment(int column) const;
    bool isEditable(int column) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setCellStyler(GridCellStyler styler);
    std::optional<GridCellStyle> cellStyle(const QModelIndex &index) const;

    // Footer texts are computed after the rows change, never while painting or scrolling.
    // The rows they need are read in slices from the event loop, and until the last one is
    // in, the footer says it is still counting.
    void setSummaries(const QList<GridSummary> &summaries);
    const QList<GridSummary> &summaries() const { return m_summaries; }
    // Whether rows are still being read for the footer.
    bool isReading() const;
    // Reads the rest of the rows now and brings the footer up to date (an export, a count).
    void finishReading();
    // Brings the texts up to date first, reading every row.
    QString footerText(int column);
    // What the footer shows now, for painting.
    QString shownFooterText(int column) const;

    // Reads every row of the source and shows them all now, for work on the whole view
    // (an export). Errors of the data layer are thrown to the caller, not shown.
    void loadAllRows();

    // Rows of the view against rows of the source.
    int sourceRow(int row) const;
    // -1 when the source row is filtered out or not fetched.
    int rowOf(int sourceRow);
    QString cellText(int sourceRow, int column) const;
    QVariant cellValue(int sourceRow, int column) const;
    bool isChecked(int sourceRow, int column) const;
    // The first row from 'from' on whose text in the column starts with the prefix,
    // ignoring case the Turkish way; -1 when none.
    int findRow(int column, const QString &prefix, int from = 0);

    // column -1: the source's own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Keeps the rows whose shown text in the column contains the text (case-insensitive);
    // an empty text drops the column's condition.
    void setFilter(int column, const QString &text);
    QString filter(int column) const;
    void clearFilter();
    bool isFiltered() const { return !m_filters.empty(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    // The new rows are announced when control returns to the event loop.
    void fetchMore(const QModelIndex &parent) override;
    // The view submits when an editor closes with Enter or the row changes: post.
    bool submit() override;
    // Escape in an editor: cancel the record's edit.
    void revert() override;

signals:
    void footerChanged();

private:
    struct Filter
    {
        QString text;
        QString folded;
    };

    // Runs the step; an error is shown over the grid's window. False when it failed.
    bool guarded(const std::function<void()> &step) const;
    void takeSourceRows();
    bool active() const;
    bool hasOrder() const { return m_sortColumn >= 0 || !m_filters.empty(); }
    void resolveFields();
    void fetchAllRows();
    // Makes the view's rows match the source's. True when that took a reset.
    bool syncRows();
    void scheduleSync();
    void reconcileCount();
    void sourceReset();
    void sourceRowsAppended(int first, int last);
    void sourceRowInserted(int row);
    void sourceRowRemoved(int row);
    void sourceRowChanged(int row);
    void sourceFieldChanged(int field);
    void reorder();
    void buildOrder();
    bool sortsByValue(int column) const;
    GridSortKeys::ValueKey valueKeyOf(int sourceRow, int column) const;
    void sortRows(std::vector<int> &rows) const;
    void rebuildInverse();
    int shownRow(int sourceRow) const;
    bool passesFilter(int sourceRow) const;
    bool lessRows(int a, int b) const;
    int insertPosition(int sourceRow) const;
    void placeChangedRow(int sourceRow);
    bool writeCell(int sourceRow, int column, const QVariant &value);
    // A sum of one footer, kept as rows arrive.
    struct RunningSum
    {
        Money money;
        double real = 0;
        bool overflow = false;
    };
    enum SumsState { SumsInvalid, SumsStillValid };
    void footersStale(SumsState sums = SumsInvalid);
    void updateFooters();
    void readSlice();
    void showCounting();
    void computeFooters();
    void addToSums();
    void addRows(RunningSum &sum, const GridSummary &summary, int from, int to,
                 const std::function<int(int)> &sourceOf) const;
    QString sumText(int summaryIndex) const;
    void emitRowChanged(int row);

    GridRowSource *m_source = nullptr;
    QList<GridColumn> m_columns;
    std::vector<int> m_fields;           // source field of each column, -1 for none
    QList<GridSummary> m_summaries;
    std::vector<QString> m_footerTexts;
    bool m_footerStale = false;
    bool m_footerQueued = false;
    bool m_reading = false;              // rows are being read in slices for the footer
    bool m_readFailed = false;           // reading stopped on an error (already shown)
    QElapsedTimer m_shownAt;             // when the rows read so far were last shown
    std::vector<RunningSum> m_sums;      // per summary, over the source rows below
    int m_summedRows = 0;
    bool m_readOnly = true;
    GridCellStyler m_styler;

    // Without an order the view's rows are the source's first m_rows rows; rows the
    // source fetched since are announced to views once, in one step.
    int m_rows = 0;                      // source rows known to the view
    int m_pending = 0;                   // fetched after those, not yet announced
    bool m_stale = false;                // the source changed in a way only a reset covers
    bool m_syncQueued = false;
    bool m_mapped = false;
    std::vector<int> m_map;              // view row -> source row
    std::vector<int> m_inverse;          // source row -> view row, -1 when filtered out
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::map<int, Filter> m_filters;
};
