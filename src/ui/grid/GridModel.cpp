/*
 * A table model over a GridRowSource. Each column names the field it shows and how to show it.
 * Rows are the source's rows in the source's own order until a sort or filter is set. From then on
 * m_map lists the source row behind each shown row, and m_inverse maps back. Rows appended by the
 * source are counted in m_pending and announced later by syncRows through a queued call. Anything
 * that does not fit the known rows sets m_stale, which turns the next sync into a full reset.
 * Sorting or filtering first fetches every row, and single-row changes then keep the map ordered
 * by binary search. Writes go through the source's moveTo, setValue and post inside guarded.
 */
#include "GridModel.h"

#include "FieldValue.h"
#include "Formats.h"
#include "ErrorGuard.h"
#include "GridRowSource.h"
#include "Money.h"
#include "TurkishText.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Rows fetched at a time as the view scrolls towards the end of what it has.
constexpr int FetchChunk = 256;
// The longest a view's asking for more rows may hold the event loop; the footer's
// reading brings the rest.
constexpr int FetchSliceMs = 25;

// Only used to right-align number columns that set no alignment of their own.
bool isNumber(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Numeric || type == FieldType::Float;
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

// Errors met while answering the user (a refused post, a failed fetch) must not cross the
// event loop: they are shown in the standard error box over the grid's window.
bool GridModel::guarded(const std::function<void()> &step) const
{
    // With no widget as parent, a null window is passed to the error guard.
    auto *widget = qobject_cast<QWidget *>(parent());
    return ErrorGuard::run(widget ? widget->window() : nullptr, step);
}

// --- source -----------------------------------------------------------------------------

void GridModel::setRowSource(GridRowSource *source)
{
    // Setting the same source again neither reconnects nor resets.
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &GridRowSource::reset, this, &GridModel::sourceReset);
        connect(source, &GridRowSource::rowsAppended, this, &GridModel::sourceRowsAppended);
        connect(source, &GridRowSource::rowInserted, this, &GridModel::sourceRowInserted);
        connect(source, &GridRowSource::rowRemoved, this, &GridModel::sourceRowRemoved);
        connect(source, &GridRowSource::rowChanged, this, &GridModel::sourceRowChanged);
        connect(source, &GridRowSource::fieldChanged, this, &GridModel::sourceFieldChanged);
        // When the source is deleted, the model forgets it and resets to no rows instead of
        // reading a dead object.
        connect(source, &QObject::destroyed, this, [this] {
            m_source = nullptr;
            sourceReset();
        });
    }
    // Runs for a null source too, so the views end up empty.
    sourceReset();
}

bool GridModel::active() const
{
    return m_source && m_source->isActive();
}

void GridModel::resolveFields()
{
    // Every column starts at -1, which fieldOf, cellText and isEditable treat as having no field.
    // It stays -1 while the source is inactive and for columns with no field name.
    m_fields.assign(static_cast<size_t>(m_columns.size()), -1);
    if (!active())
        return;
    for (int c = 0; c < m_columns.size(); ++c)
        if (!m_columns.at(c).fieldName.isEmpty())
            m_fields[static_cast<size_t>(c)] = m_source->fieldIndex(m_columns.at(c).fieldName);
}

void GridModel::fetchAllRows()
{
    if (!active() || m_source->fetchedAll())
        return;
    // A sort or filter asked for while a long list is still arriving waits for the rest.
    const bool showWait = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    if (showWait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([this] { m_source->fetchAll(); });
    if (showWait)
        QApplication::restoreOverrideCursor();
}

// Inside a model reset: the fields and rows as the source has them now, in its own order.
void GridModel::takeSourceRows()
{
    // Inside a reset the fetched count is taken directly, so pending rows join without insert
    // signals and the stale mark is dropped.
    resolveFields();
    m_pending = 0;
    m_stale = false;
    m_rows = active() ? m_source->fetchedCount() : 0;
    m_mapped = false;
    m_map.clear();
    m_inverse.clear();
}

void GridModel::sourceReset()
{
    m_readFailed = false;
    beginResetModel();
    takeSourceRows();
    // With a sort or filter the order is rebuilt inside the same reset.
    if (active() && hasOrder())
        buildOrder();
    endResetModel();
    footersStale();
}

void GridModel::sourceRowsAppended(int first, int last)
{
    // An order is built over every row, so rows arriving under one mean the source is
    // being re-read; that, like rows that do not follow the known ones, takes a reset.
    if (m_mapped || first != m_rows + m_pending)
        m_stale = true;
    else
        m_pending += last - first + 1;
    // Rows read for the footer reach the views a few times a second, not with every slice:
    // each announcement repaints the grid.
    if (!m_reading || m_stale)
        scheduleSync();
    footersStale(SumsStillValid);
}

void GridModel::scheduleSync()
{
    // A dataset searching row by row (locate, a refresh finding its key) appends one row
    // at a time; views hear of them once, after it is done.
    if (m_syncQueued)
        return;
    // The flag is cleared inside the queued call before syncing, so appends made during the sync
    // can queue another one.
    m_syncQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_syncQueued = false;
        syncRows();
    }, Qt::QueuedConnection);
}

bool GridModel::syncRows()
{
    // Returns true so callers skip their own step: the reset already shows the change they were
    // about to apply.
    if (m_stale) {
        sourceReset();
        return true;
    }
    if (m_pending > 0) {
        // Example: m_rows 256 and m_pending 10 announce shown rows 256..265.
        beginInsertRows({}, m_rows, m_rows + m_pending - 1);
        m_rows += m_pending;
        m_pending = 0;
        endInsertRows();
    }
    return false;
}

// A dataset that fetched a row while it removed another need not say so: the count tells.
void GridModel::reconcileCount()
{
    // Example: after a removal m_rows is 100 with nothing pending. A source with 101 rows makes
    // one row pending; a source with 99 marks the model stale, for a reset.
    const int have = m_source->fetchedCount();
    if (have == m_rows + m_pending)
        return;
    if (have > m_rows)
        m_pending = have - m_rows;
    else
        m_stale = true;
    scheduleSync();
}

void GridModel::sourceRowInserted(int row)
{
    // Pending rows are announced first, so the inserted row's index is read against the rows the
    // views know.
    if (syncRows())
        return;
    // Without a map, shown rows equal source rows, so the insert lands at the same number.
    if (!m_mapped) {
        beginInsertRows({}, row, row);
        ++m_rows;
        endInsertRows();
        reconcileCount();
    } else {
        // A new record shows even when it fails the filter, so that it can be filled in.
        for (int &s : m_map)
            if (s >= row)
                ++s;
        ++m_rows;
        const int at = insertPosition(row);
        beginInsertRows({}, at, at);
        m_map.insert(m_map.begin() + at, row);
        rebuildInverse();
        endInsertRows();
    }
    footersStale();
}

void GridModel::sourceRowRemoved(int row)
{
    if (syncRows())
        return;
    if (!m_mapped) {
        // A row beyond the known ones was never shown; only the count needs checking.
        if (row >= m_rows) {
            reconcileCount();
            return;
        }
        beginRemoveRows({}, row, row);
        --m_rows;
        endRemoveRows();
        reconcileCount();
    } else {
        // A removed row that was filtered out has no shown row: the map's numbers shift, but no
        // remove is announced.
        const int at = shownRow(row);
        if (at >= 0) {
            beginRemoveRows({}, at, at);
            m_map.erase(m_map.begin() + at);
        }
        for (int &s : m_map)
            if (s > row)
                --s;
        --m_rows;
        rebuildInverse();
        if (at >= 0)
            endRemoveRows();
    }
    footersStale();
}

void GridModel::sourceRowChanged(int row)
{
    if (syncRows())
        return;
    if (m_mapped)
        placeChangedRow(row);
    emitRowChanged(shownRow(row));
    footersStale();
}

void GridModel::sourceFieldChanged(int)
{
    // A field change is taken to be on the source's current record. Only that row repaints, and
    // footers are left as they are.
    if (m_source)
        emitRowChanged(shownRow(m_source->currentRow()));
}

void GridModel::emitRowChanged(int row)
{
    // shownRow gives -1 for rows that are not shown, and nothing is emitted for them.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// --- order and filter -------------------------------------------------------------------

void GridModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column means no sort; any filters still apply in reorder.
    m_sortColumn = column >= 0 && column < m_columns.size() ? column : -1;
    m_sortOrder = order;
    reorder();
}

void GridModel::setFilter(int column, const QString &text)
{
    if (column < 0 || column >= m_columns.size())
        return;
    if (text.isEmpty()) {
        // Clearing a filter that was not set changes nothing and skips the reorder.
        if (m_filters.erase(column) == 0)
            return;
    } else {
        // The text is folded once here and then looked for in each folded cell text by
        // passesFilter.
        m_filters[column] = Filter{text, TurkishText::folded(text)};
    }
    reorder();
}

QString GridModel::filter(int column) const
{
    const auto it = m_filters.find(column);
    return it == m_filters.end() ? QString() : it->second.text;
}

void GridModel::clearFilter()
{
    if (m_filters.empty())
        return;
    m_filters.clear();
    reorder();
}

void GridModel::reorder()
{
    // An order needs every row, so the rest is fetched before syncRows folds the new rows in.
    if (hasOrder())
        fetchAllRows();
    if (syncRows())
        return;     // the reset has built the order already
    emit layoutAboutToBeChanged();
    // Persistent indexes (selection, current cell) are carried across by their source rows. Each
    // one is turned into its source row, then back into its new shown row, or into an invalid
    // index if the filter now hides it.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> sources;
    sources.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex &i : before)
        sources.push_back(sourceRow(i.row()));
    // The map is dropped first, so with neither sort nor filter left the rows go back to source
    // order.
    m_mapped = false;
    m_map.clear();
    m_inverse.clear();
    m_rows = active() ? m_source->fetchedCount() : 0;
    if (active() && hasOrder())
        buildOrder();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = sources[static_cast<size_t>(i)] >= 0 ? shownRow(sources[static_cast<size_t>(i)]) : -1;
        after.append(row >= 0 ? index(row, before.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    // The same rows in another order, or some of them: sums in the source's order hold.
    footersStale(SumsStillValid);
}

void GridModel::buildOrder()
{
    // m_rows is taken from the fetched count here, which is why pending and stale are cleared: the
    // caller announces the whole change as a reset or layout change.
    fetchAllRows();
    m_stale = false;
    m_pending = 0;
    m_rows = m_source->fetchedCount();
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(m_rows));
    for (int r = 0; r < m_rows; ++r)
        if (passesFilter(r))
            rows.push_back(r);
    // A filter alone keeps the passing rows in source order.
    if (m_sortColumn >= 0)
        sortRows(rows);
    m_map = std::move(rows);
    m_mapped = true;
    rebuildInverse();
}

bool GridModel::sortsByValue(int column) const
{
    const int field = fieldOf(column);
    const GridColumn &c = m_columns.at(column);
    // Check boxes and non-text fields with no value texts sort by value; everything else sorts by
    // its shown text. A column with no field sorts by text, which is empty.
    return field >= 0 && (c.checkBox || (c.valueTexts.isEmpty() && !m_source->fieldInfo(field).isText()));
}

GridSortKeys::ValueKey GridModel::valueKeyOf(int sourceRow, int column) const
{
    if (m_columns.at(column).checkBox)
        return GridSortKeys::flagKey(isChecked(sourceRow, column));
    const int field = fieldOf(column);
    QVariant value;
    if (!readValue(sourceRow, field, value))
        return GridSortKeys::ValueKey{false, std::numeric_limits<qint64>::max(), 0};   // after every figure
    return GridSortKeys::valueKey(m_source->fieldInfo(field), value);
}

// Keys are made once per row (texts ranked once per distinct text), then only compared.
void GridModel::sortRows(std::vector<int> &rows) const
{
    const int column = m_sortColumn;
    std::vector<GridSortKeys::ValueKey> keys;
    std::vector<int> ranks;
    std::function<int(int, int)> compare;
    if (sortsByValue(column)) {
        keys.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            keys[i] = valueKeyOf(rows[i], column);
        // Both comparers take positions in rows, not source rows; that is why order sorts the
        // positions 0..n-1.
        compare = [&](int a, int b) { return GridSortKeys::compare(keys[a], keys[b]); };
    } else {
        ranks = GridSortKeys::textRanks(static_cast<int>(rows.size()),
                                        [&](int i) { return cellText(rows[static_cast<size_t>(i)], column); });
        compare = [&](int a, int b) { return ranks[a] - ranks[b]; };
    }
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps equal rows in source order in both directions, because descending only
    // flips the sign; lessRows breaks ties the same way.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int cmp = compare(a, b);
        return descending ? cmp > 0 : cmp < 0;
    });
    std::vector<int> sorted(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = rows[static_cast<size_t>(order[i])];
    rows.swap(sorted);
}

void GridModel::rebuildInverse()
{
    // The inverse covers every source row; filtered-out rows stay -1.
    m_inverse.assign(static_cast<size_t>(m_rows), -1);
    for (size_t i = 0; i < m_map.size(); ++i)
        m_inverse[static_cast<size_t>(m_map[i])] = static_cast<int>(i);
}

int GridModel::shownRow(int sourceRow) const
{
    if (sourceRow < 0)
        return -1;
    if (m_mapped)
        return sourceRow < static_cast<int>(m_inverse.size()) ? m_inverse[static_cast<size_t>(sourceRow)] : -1;
    // Without a map, pending rows beyond m_rows are not shown yet and give -1.
    return sourceRow < m_rows ? sourceRow : -1;
}

bool GridModel::passesFilter(int sourceRow) const
{
    for (const auto &[column, f] : m_filters)
        if (!TurkishText::folded(cellText(sourceRow, column)).contains(f.folded))
            return false;
    return true;
}

// The order of buildOrder, one pair at a time: the same keys, ties in source order.
bool GridModel::lessRows(int a, int b) const
{
    if (m_sortColumn >= 0) {
        const int column = m_sortColumn;
        int cmp = sortsByValue(column) ? GridSortKeys::compare(valueKeyOf(a, column), valueKeyOf(b, column))
                                       : GridSortKeys::compareTexts(cellText(a, column), cellText(b, column));
        if (m_sortOrder == Qt::DescendingOrder)
            cmp = -cmp;
        if (cmp != 0)
            return cmp < 0;
    }
    // Equal keys fall back to source row order, so lower_bound over m_map finds the same place
    // stable_sort would give.
    return a < b;
}

int GridModel::insertPosition(int sourceRow) const
{
    // The first shown row that does not come before the wanted one, so the new row goes just
    // before it.
    const auto at = std::lower_bound(m_map.begin(), m_map.end(), sourceRow,
                                     [this](int shown, int wanted) { return lessRows(shown, wanted); });
    return static_cast<int>(at - m_map.begin());
}

// After a post: the row may have left or entered the filter, or belong elsewhere in the
// order. It moves rather than vanishing and coming back, so the selection stays on it.
void GridModel::placeChangedRow(int sourceRow)
{
    const int at = shownRow(sourceRow);
    const bool passes = passesFilter(sourceRow);
    // A change that makes the row fail the filter removes it from the grid.
    if (at >= 0 && !passes) {
        beginRemoveRows({}, at, at);
        m_map.erase(m_map.begin() + at);
        rebuildInverse();
        endRemoveRows();
        return;
    }
    if (at < 0) {
        // A row that now passes is added at its sorted place, unless it lies beyond the rows the
        // model knows.
        if (!passes || sourceRow >= m_rows)
            return;
        const int to = insertPosition(sourceRow);
        beginInsertRows({}, to, to);
        m_map.insert(m_map.begin() + to, sourceRow);
        rebuildInverse();
        endInsertRows();
        return;
    }
    // Without a sort, a row that stays shown keeps its place.
    if (m_sortColumn < 0)
        return;
    // Everything but the changed row is still in order: search the part before it and
    // the part after it.
    const auto less = [this](int shown, int wanted) { return lessRows(shown, wanted); };
    const auto begin = m_map.begin();
    // Example: map [4, 7, 2, 9] and source row 2 at position 2 changes. If 2 now comes before 7,
    // up is 1 and it moves there. Otherwise [9] is searched, and if 2 now comes after 9, down is 4
    // and it moves to the end.
    const int up = static_cast<int>(std::lower_bound(begin, begin + at, sourceRow, less) - begin);
    int destination = -1;
    if (up < at)
        destination = up;
    else {
        const int down = static_cast<int>(std::lower_bound(begin + at + 1, m_map.end(), sourceRow, less) - begin);
        if (down > at + 1)
            destination = down;
    }
    if (destination < 0)
        return;
    // beginMoveRows counts the destination before the removal, so a downward move inserts one
    // place earlier: at 2 with destination 4 inserts at 3.
    beginMoveRows({}, at, at, {}, destination);
    m_map.erase(m_map.begin() + at);
    m_map.insert(m_map.begin() + (destination > at ? destination - 1 : destination), sourceRow);
    rebuildInverse();
    endMoveRows();
}

// --- rows and cells ---------------------------------------------------------------------

void GridModel::loadAllRows()
{
    // Fetches directly, without the wait cursor or guarded; syncRows then announces the new rows
    // or resets.
    if (active())
        m_source->fetchAll();
    syncRows();
}

int GridModel::sourceRow(int row) const
{
    if (row < 0)
        return -1;
    if (m_mapped)
        return row < static_cast<int>(m_map.size()) ? m_map[static_cast<size_t>(row)] : -1;
    return row < m_rows ? row : -1;
}

int GridModel::rowOf(int sourceRow)
{
    // A pending row has no shown index yet; announcing the pending rows gives it one.
    if (!m_mapped && sourceRow >= m_rows && sourceRow < m_rows + m_pending)
        syncRows();
    return shownRow(sourceRow);
}

int GridModel::fieldOf(int column) const
{
    return column >= 0 && column < static_cast<int>(m_fields.size()) ? m_fields[static_cast<size_t>(column)] : -1;
}

// A report's sums come from the database in a wider type than an amount holds; the one
// beyond an amount's range cannot be read as one. Shown as an error, it would come back
// with every repaint; it is a value with no figure instead.
bool GridModel::readValue(int sourceRow, int field, QVariant &value) const
{
    try {
        value = m_source->valueAt(sourceRow, field);
        return true;
    } catch (const MoneyOverflow &) {
        value = QVariant();
        return false;
    }
}

QVariant GridModel::cellValue(int sourceRow, int column) const
{
    const int field = fieldOf(column);
    // Rows past the source's fetched count, such as after it shrank, read as empty.
    if (field < 0 || sourceRow < 0 || sourceRow >= m_source->fetchedCount())
        return {};
    QVariant value;
    readValue(sourceRow, field, value);
    return value;
}

bool GridModel::isChecked(int sourceRow, int column) const
{
    const QVariant v = cellValue(sourceRow, column);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString text = FieldValue::text(m_source->fieldInfo(fieldOf(column)), v).trimmed();
    return text == QLatin1String("1") || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString GridModel::cellText(int sourceRow, int column) const
{
    const GridColumn &c = m_columns.at(column);
    // Check box and picture columns have no text, so text filters and text sorting see them as
    // empty.
    if (c.checkBox || !c.picture.isNull())
        return {};
    const int field = fieldOf(column);
    if (field < 0 || sourceRow < 0 || sourceRow >= m_source->fetchedCount())
        return {};
    QVariant v;
    if (!readValue(sourceRow, field, v))
        return overflowText();
    if (v.isNull())
        return {};
    const FieldInfo &info = m_source->fieldInfo(fieldOf(column));
    // A number pattern applies only to number fields; other types fall through to the usual text.
    if (!c.numberPattern.isEmpty()) {
        switch (info.type) {
        case FieldType::Numeric:
            return Formats::formatNumber(c.numberPattern, v.value<Money>());
        case FieldType::Integer:
            return Formats::formatNumber(c.numberPattern, v.toLongLong());
        case FieldType::Float:
            return Formats::formatNumber(c.numberPattern, v.toDouble());
        default:
            break;
        }
    }
    if (c.dateOnly && info.type == FieldType::Timestamp)
        return Formats::dateToText(v.toDateTime().date());
    const QString text = FieldValue::text(info, v);
    // Value texts replace a stored text with a shown one; the first match wins, and a replaced
    // text is not masked.
    for (const auto &[stored, shown] : c.valueTexts)
        if (stored == text)
            return shown;
    if (c.masked)
        return QString(c.maskLength > 0 && !text.isEmpty() ? c.maskLength : text.size(), u'*');
    return text;
}

int GridModel::findRow(int column, const QString &prefix, int from)
{
    if (!active() || column < 0 || column >= m_columns.size())
        return -1;
    const QString wanted = TurkishText::folded(prefix);
    const auto matches = [&](int source) {
        // Only the first characters are folded, as many as the folded prefix has, and then
        // compared with it.
        return TurkishText::folded(cellText(source, column).left(wanted.size())).startsWith(wanted);
    };
    // Sorted or filtered rows are searched in shown order. Otherwise ensureRow brings further rows
    // as the search goes, and rowOf announces pending ones so that the returned row exists in the
    // views.
    if (m_mapped) {
        for (size_t i = static_cast<size_t>(std::max(from, 0)); i < m_map.size(); ++i)
            if (matches(m_map[i]))
                return static_cast<int>(i);
        return -1;
    }
    int found = -1;
    guarded([&] {
        for (int r = std::max(from, 0); found < 0 && m_source->ensureRow(r); ++r)
            if (matches(r))
                found = rowOf(r);
    });
    return found;
}

// --- columns and look -------------------------------------------------------------------

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    // New columns drop the sort and the filters, which refer to column numbers, and start one
    // empty footer text per column.
    beginResetModel();
    m_columns = columns;
    m_sortColumn = -1;
    m_filters.clear();
    takeSourceRows();
    m_footerTexts.assign(static_cast<size_t>(m_columns.size()), QString());
    endResetModel();
    footersStale();
}

void GridModel::setColumn(int column, const GridColumn &description)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Field names are compared case-insensitively. Only a different field is resolved again, and
    // it reorders only when this column is sorted or filtered.
    const bool refield = m_columns.at(column).fieldName.compare(description.fieldName, Qt::CaseInsensitive) != 0;
    m_columns[column] = description;
    if (refield) {
        resolveFields();
        if (m_sortColumn == column || m_filters.count(column))
            reorder();
    }
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    footersStale();
}

Qt::Alignment GridModel::alignment(int column) const
{
    const GridColumn &c = m_columns.at(column);
    Qt::Alignment a = c.alignment;
    // With no alignment set: check boxes and pictures are centred, number fields go right and the
    // rest left. Vertical centring is added when the column sets none.
    if (!a) {
        const int field = fieldOf(column);
        if (c.checkBox || !c.picture.isNull())
            a = Qt::AlignHCenter;
        else if (field >= 0 && isNumber(m_source->fieldInfo(field).type))
            a = Qt::AlignRight;
        else
            a = Qt::AlignLeft;
    }
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    return a;
}

bool GridModel::isEditable(int column) const
{
    if (m_readOnly || column < 0 || column >= m_columns.size())
        return false;
    const GridColumn &c = m_columns.at(column);
    // A column is editable only when it has a field, is not read-only and shows no picture.
    return !c.readOnly && c.picture.isNull() && fieldOf(column) >= 0;
}

void GridModel::setReadOnly(bool readOnly)
{
    // Nothing repaints; flags reads the new value the next time a view asks.
    m_readOnly = readOnly;
}

void GridModel::setCellStyler(GridCellStyler styler)
{
    m_styler = std::move(styler);
    // Every cell is announced as changed, so the new styles show at once.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::optional<GridCellStyle> GridModel::cellStyle(const QModelIndex &index) const
{
    if (!m_styler || !index.isValid())
        return std::nullopt;
    const int source = sourceRow(index.row());
    if (source < 0 || source >= m_source->fetchedCount())
        return std::nullopt;
    // The styler gets the source row, not the shown one, and the cell's raw value.
    return m_styler(source, index.column(), cellValue(source, index.column()));
}

// --- QAbstractItemModel -----------------------------------------------------------------

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_mapped ? static_cast<int>(m_map.size()) : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int source = sourceRow(index.row());
    // A null source, or a source that no longer has the row, gives no data.
    if (source < 0 || !m_source || source >= m_source->fetchedCount())
        return {};
    const int column = index.column();
    const GridColumn &c = m_columns.at(column);
    switch (role) {
    case Qt::DisplayRole:
        return cellText(source, column);
    case Qt::EditRole: {
        const int field = fieldOf(column);
        if (field < 0)
            return {};
        if (c.checkBox)
            return isChecked(source, column);
        QVariant value;
        // A value beyond an amount's range reaches the editor as the same overflow text the cell
        // shows.
        if (!readValue(source, field, value))
            return overflowText();
        return FieldValue::text(m_source->fieldInfo(field), value);
    }
    case Qt::CheckStateRole:
        if (!c.checkBox)
            return {};
        return static_cast<int>(isChecked(source, column) ? Qt::Checked : Qt::Unchecked);
    case Qt::DecorationRole:
        return c.picture.isNull() ? QVariant() : QVariant(c.picture);
    case Qt::TextAlignmentRole:
        return static_cast<int>(alignment(column));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    // Captions are always left-aligned, whatever the column's cell alignment.
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isEditable(index.column()))
        f |= m_columns.at(index.column()).checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !isEditable(index.column()))
        return false;
    const int source = sourceRow(index.row());
    if (source < 0)
        return false;
    if (m_columns.at(index.column()).checkBox) {
        if (role != Qt::CheckStateRole)
            return false;
        // Check boxes write the text forms the ledgers keep: "1" and "0".
        const bool checked = value.toInt() == Qt::Checked;
        return writeCell(source, index.column(), checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (role != Qt::EditRole)
        return false;
    return writeCell(source, index.column(), value);
}

bool GridModel::writeCell(int sourceRow, int column, const QVariant &value)
{
    return guarded([&] {
        // setValue writes into the source's current record, so the record moves first when it is
        // another row.
        if (m_source->currentRow() != sourceRow)
            m_source->moveTo(sourceRow);
        m_source->setValue(fieldOf(column), value);
    });
}

bool GridModel::submit()
{
    // Nothing being edited counts as a successful submit.
    if (!m_source || !m_source->isEditing())
        return true;
    return guarded([this] { m_source->post(); });
}

void GridModel::revert()
{
    if (!m_source || !m_source->isEditing())
        return;
    guarded([this] { m_source->cancel(); });
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    // No fetching while a map exists, since every row is fetched by then. None either while
    // appended rows still wait for their sync, because views would otherwise ask again before
    // hearing of the last batch.
    if (parent.isValid() || !active() || m_mapped || m_pending > 0 || m_stale)
        return false;
    return !m_source->fetchedAll();
}

// The rows fetched here reach views with the other appended rows, when control returns
// to the event loop: views (and model testers) ask for more while they handle a change.
void GridModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Asks for enough rows to reach m_rows + 256 fetched, for at most 25 ms. Example: with 256
    // shown and 256 fetched it asks for 256 more.
    guarded([this] { m_source->readMore(m_rows + FetchChunk - m_source->fetchedCount(), FetchSliceMs); });
}
