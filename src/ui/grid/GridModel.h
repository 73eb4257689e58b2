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
    bool hasCellStyler() const { return static_cast<bool>(m_styler); }

    // The column that holds each row's currency ("TL", "USD"): the footer's sums are then
    // kept apart by currency, since amounts of different currencies make no sum. -1 (the
    // default): one sum over every row.
    void setCurrencyColumn(int column);
    int currencyColumn() const { return m_currencyColumn; }

    // One sum of a footer: of the rows of one currency, or of every row.
    struct FooterSum
    {
        QString currency{};     // as the rows give it; empty for rows without one, or for
                                // every row when the grid sums them all together
        Money money{};          // the sum of amounts and integers
        double real = 0;        // the sum of a floating-point field
        bool overflow = false;  // too large for an amount: no figure to show
    };
    // The sums under a Sum summary, brought up to date first (reading every row): one per
    // currency of the rows shown, in the footer's order, when the grid has a currency
    // column and those rows hold more than one currency; otherwise one. The footer's text
    // is made from these, and so is an export's.
    QList<FooterSum> footerSums(int summaryIndex);
    // How a footer names a currency: its code, or "(birimsiz)" for rows without one.
    static QString currencyLabel(const QString &currency);
    // What a cell or footer shows for an amount beyond what an amount can hold.
    static QString overflowText();

    // Footer texts are computed after the rows change, never while painting or scrolling.
    // The rows they need are read in slices from the event loop, and until the last one is
    // in, the footer says it is still counting.
    void setSummaries(const QList<GridSummary> &summaries);
    const QList<GridSummary> &summaries() const { return m_summaries; }
    // Whether rows are still being read for the footer.
    bool isReading() const;
    // Reads the rest of the rows now and brings the footer up to date (an export, a count).
    void finishReading();
    // Brings the texts up to date first, reading every row. Sums of several currencies
    // come a line each.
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
    // Null also for a value the data layer cannot give (an amount beyond its range), which
    // cellText shows as overflowText(): an error at every repaint would never end.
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
    // The sums of one footer, kept as rows arrive: one for each currency met, in the
    // order met (one with no currency when the grid has no currency column).
    using RunningSums = std::vector<FooterSum>;
    enum SumsState { SumsInvalid, SumsStillValid };
    // The value of the field at the row; false when the data layer cannot give it.
    bool readValue(int sourceRow, int field, QVariant &value) const;
    void footersStale(SumsState sums = SumsInvalid);
    void updateFooters();
    void readSlice();
    void showCounting();
    void computeFooters();
    void addToSums();
    void addRows(RunningSums &sums, const GridSummary &summary, int from, int to,
                 const std::function<int(int)> &sourceOf) const;
    // The sums of the rows shown, in the footer's order (see footerSums).
    std::vector<FooterSum> shownSums(int summaryIndex) const;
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
    std::vector<RunningSums> m_sums;     // per summary, over the source rows below
    int m_currencyColumn = -1;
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
