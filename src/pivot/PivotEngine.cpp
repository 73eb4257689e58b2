/*
 * A pivot table is computed from column-wise input: fields placed on rows and columns become trees
 * of group nodes, and fields placed in data become summed amounts. PivotEngineWork::run builds
 * both sides and drops records whose key values are hidden. It walks each remaining record down
 * both trees to a pair of deepest nodes and accumulates a count and wide sums per pair. Only then
 * does it spread those onto every ancestor pair, convert sums to Money while flagging overflow,
 * and sort each node's children. The free PivotEngine functions list a field's values in display
 * order and keep the areaIndex numbering dense when fields move between areas. A stop callback is
 * polled during the record loop and once more before the roll-up.
 */
#include "PivotEngine.h"

#include "PivotValue.h"

#include <QCollator>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace {

// The stop is polled at records 0, 8192, 16384 and so on, so a request is seen within 8192
// records.
constexpr int StopCheckEvery = 8192;

// Sums are added in 128 bits and only a finished sum has to fit an amount: a ledger that
// holds amounts near an amount's limit (about 922 trillion) gives sums too large to show,
// which must not cost the pivot its other sums, and records that go past the limit on the
// way and come back under it give their true total in whatever order they come.
using WideSum = __int128;

// The finished sum as an amount; none beyond the amounts' range, which is kept symmetric
// as Money keeps it.
std::optional<Money> amountOf(WideSum sum)
{
    // The range is -max..max: a sum equal to the most negative qint64 is refused as well, keeping
    // negation of any amount in range.
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    if (sum > limit || sum < -limit)
        return std::nullopt;
    return Money::fromRaw(static_cast<qint64>(sum));
}

// The records of one field's value filter that pass, by the value's number in the column.
struct ValueFilter
{
    // -1 means no filter; `passes` is indexed by the value's id in the column's distinct values, 1
    // passing and 0 hidden.
    int column = -1;
    std::vector<char> passes;
};

// The order of a field's values by another column ("Şubat" by its month number): the
// smallest rank of that column's values met with each value.
struct SortRanks
{
    int column = -1;                    // the column that orders
    std::vector<int> rankOfSortValue;   // that column's value -> its rank among its values
    std::vector<int> rankOfValue;       // the field's value -> the rank it sorts by
};

// Only visible fields on a key column that have hidden values filter, whatever area they sit in;
// fields that are not visible filter nothing.
std::vector<ValueFilter> valueFilters(const PivotInput &input, const PivotFields &fields)
{
    std::vector<ValueFilter> filters;
    for (const PivotField &f : fields) {
        const int column = input.columnIndex(f.column);
        if (!f.visible || f.hiddenValues.isEmpty() || column < 0 || input.columnKind(column) != PivotInput::ColumnKind::Key)
            continue;
        const QList<QVariant> &values = input.keyValues(column);
        ValueFilter filter;
        filter.column = column;
        filter.passes.assign(static_cast<size_t>(values.size()), 1);
        // Each distinct value is compared with every hidden value, so the cost is the number of
        // values times the number of hidden values, paid once per computation.
        for (qsizetype id = 0; id < values.size(); ++id)
            for (const QVariant &hidden : f.hiddenValues)
                if (PivotValue::same(values.at(id), hidden))
                    filter.passes[static_cast<size_t>(id)] = 0;
        filters.push_back(std::move(filter));
    }
    return filters;
}

// The ranks of a column's values in their own order.
std::vector<int> ranksOf(const QList<QVariant> &values, const QCollator &collator)
{
    // Value ids are sorted by value and then inverted so that rank[id] is the position. For
    // example, if compare orders values {3,1,2} ascending, the order is {1,2,0} and the ranks are
    // {2,0,1}; stable sorting gives equal values distinct ranks in id order.
    std::vector<int> order(static_cast<size_t>(values.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return PivotValue::compare(values.at(a), values.at(b), collator) < 0;
    });
    std::vector<int> rank(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        rank[static_cast<size_t>(order[i])] = static_cast<int>(i);
    return rank;
}

SortRanks sortRanks(const PivotInput &input, const PivotField &field, int column, const QCollator &collator)
{
    SortRanks ranks;
    // With no sort column, or one that is not a key column, the ranks stay at column -1 and
    // ordering falls back to the values themselves.
    if (field.sortColumn.isEmpty())
        return ranks;
    const int by = input.columnIndex(field.sortColumn);
    if (by < 0 || input.columnKind(by) != PivotInput::ColumnKind::Key)
        return ranks;
    ranks.column = by;
    ranks.rankOfSortValue = ranksOf(input.keyValues(by), collator);
    // Every value starts at the largest int and is lowered as records pair it with sort values, so
    // a value never met keeps that rank and sorts after all met ones.
    ranks.rankOfValue.assign(static_cast<size_t>(input.keyValues(column).size()), std::numeric_limits<int>::max());
    return ranks;
}

} // namespace

// The work of one computation, with access to the result's insides.
class PivotEngineWork
{
public:
    // The stop function is kept by reference, so it must outlive the work; compute builds and runs
    // the work within one call.
    PivotEngineWork(const PivotInput &input, const PivotFields &fields, const std::function<bool()> &stop)
        : m_input(input), m_stop(stop), m_collator(PivotValue::turkishCollator())
    {
        m_result.m_fields = fields;
    }

    PivotResult run();

private:
    // childOf packs the parent node index into the high 32 bits and the value id into the low 32.
    // valueIds is indexed like the axis nodes, so orderChildren can find a node's rank.
    struct Side
    {
        PivotAxis *axis = nullptr;
        std::vector<int> columns;                   // input column of each level
        std::vector<SortRanks> ranks;               // per level
        std::unordered_map<quint64, int> childOf;   // (parent, value) -> node
        std::vector<quint32> valueIds;              // per node
    };

    void setUpSide(Side &side, PivotAxis &axis, PivotArea area);
    int leafOf(Side &side, int row);
    void orderChildren(Side &side);
    void rollUp(const std::unordered_map<quint64, int> &leafCells, const std::vector<WideSum> &sums,
                const std::vector<qint64> &counts);

    const PivotInput &m_input;
    const std::function<bool()> &m_stop;
    QCollator m_collator;
    PivotResult m_result;
};

void PivotEngineWork::setUpSide(Side &side, PivotAxis &axis, PivotArea area)
{
    side.axis = &axis;
    // Pairs with the root node that leafOf counts as nodes.front(), keeping valueIds aligned with
    // node indices from 0.
    side.valueIds.push_back(0);   // the root
    for (int f : PivotEngine::shownIn(m_result.m_fields, area)) {
        const PivotField &field = m_result.m_fields.at(f);
        const int column = m_input.columnIndex(field.column);
        // Fields whose column is missing or not a key get no level, so levels, columns, ranks and
        // the axis's field list stay index-aligned.
        if (column < 0 || m_input.columnKind(column) != PivotInput::ColumnKind::Key)
            continue;
        axis.m_fields.append(f);
        axis.m_fieldNames.append(field.name);
        side.columns.push_back(column);
        side.ranks.push_back(sortRanks(m_input, field, column, m_collator));
    }
}

// Every node on the record's path, the root included, gains one record, and children are created
// the first time a value appears under a parent. With no levels the root, node 0, is returned.
int PivotEngineWork::leafOf(Side &side, int row)
{
    std::vector<PivotAxis::Node> &nodes = side.axis->m_nodes;
    int node = 0;
    ++nodes.front().records;
    for (size_t level = 0; level < side.columns.size(); ++level) {
        const quint32 id = m_input.keyId(side.columns[level], row);
        SortRanks &ranks = side.ranks[level];
        if (ranks.column >= 0) {
            // A value takes the smallest rank of the sort-column values it appears with, e.g. a
            // month name ranked by the month number found on its records.
            int &rank = ranks.rankOfValue[id];
            rank = std::min(rank, ranks.rankOfSortValue[m_input.keyId(ranks.column, row)]);
        }
        // For example, parent 5 and value id 7 give the key 0x0000000500000007, distinct from the
        // same value under any other parent.
        const quint64 key = (static_cast<quint64>(node) << 32) | id;
        auto found = side.childOf.find(key);
        if (found == side.childOf.end()) {
            PivotAxis::Node child;
            child.parent = node;
            child.level = static_cast<int>(level);
            child.value = m_input.keyValues(side.columns[level]).at(id);
            nodes.push_back(std::move(child));
            side.valueIds.push_back(id);
            const int index = static_cast<int>(nodes.size() - 1);
            nodes[static_cast<size_t>(node)].children.push_back(index);
            found = side.childOf.emplace(key, index).first;
        }
        node = found->second;
        ++nodes[static_cast<size_t>(node)].records;
    }
    return node;
}

void PivotEngineWork::orderChildren(Side &side)
{
    std::vector<PivotAxis::Node> &nodes = side.axis->m_nodes;
    for (PivotAxis::Node &node : nodes) {
        // Text is set on every node, leaves included, before the skip below.
        node.text = PivotValue::text(node.value);
        if (node.children.size() < 2)
            continue;
        // Children sit one level below their parent, so the rank table and the descending flag
        // come from that level's field; nodes with fewer than two children, leaves among them,
        // never reach this index.
        const size_t level = static_cast<size_t>(node.level + 1);
        const SortRanks &ranks = side.ranks[level];
        const bool descending = m_result.m_fields.at(side.axis->m_fields.at(static_cast<qsizetype>(level))).descending;
        // Rank decides first and the value breaks ties; descending inverts the whole comparison,
        // and stable sorting keeps first-met order for full ties.
        std::stable_sort(node.children.begin(), node.children.end(), [&](int a, int b) {
            int order = 0;
            if (ranks.column >= 0) {
                const int ra = ranks.rankOfValue[side.valueIds[static_cast<size_t>(a)]];
                const int rb = ranks.rankOfValue[side.valueIds[static_cast<size_t>(b)]];
                order = ra < rb ? -1 : (rb < ra ? 1 : 0);
            }
            if (order == 0)
                order = PivotValue::compare(nodes[static_cast<size_t>(a)].value, nodes[static_cast<size_t>(b)].value, m_collator);
            return descending ? order > 0 : order < 0;
        });
    }
}

// Every pair of groups on the way from a pair of deepest groups up to the two roots gets
// the pair's sums: the totals of every level, and the grand total.
void PivotEngineWork::rollUp(const std::unordered_map<quint64, int> &leafCells, const std::vector<WideSum> &sums,
                             const std::vector<qint64> &counts)
{
    // Each cell's sums are held in 128 bits until the very end; cell i's data field d is at i *
    // data + d, as in the leaf sums.
    std::vector<WideSum> cellSums;
    const size_t data = static_cast<size_t>(m_result.m_dataFields.size());
    std::vector<int> rowPath, columnPath;
    const auto pathOf = [](const PivotAxis &axis, int node, std::vector<int> &path) {
        path.clear();
        for (; node >= 0; node = axis.node(node).parent)
            path.push_back(node);
    };
    // Each leaf pair is expected to add about one more cell for the totals.
    m_result.m_cells.reserve(leafCells.size() * 2);
    cellSums.reserve(leafCells.size() * 2 * data);
    for (const auto &[key, leaf] : leafCells) {
        // The row leaf is the key's high 32 bits and the column leaf its low 32 bits.
        pathOf(m_result.m_rows, static_cast<int>(key >> 32), rowPath);
        pathOf(m_result.m_columns, static_cast<int>(key & 0xffffffffu), columnPath);
        // Each row ancestor is paired with each column ancestor. For example, a path of 3 row
        // nodes (leaf, parent, root) and 2 column nodes adds the leaf pair's figures to 6 cells,
        // the last being the grand total at (root, root).
        for (int r : rowPath) {
            for (int c : columnPath) {
                const auto [at, added] = m_result.m_cells.try_emplace(PivotResult::cellKey(r, c), static_cast<int>(m_result.m_counts.size()));
                if (added) {
                    m_result.m_counts.push_back(0);
                    cellSums.resize(cellSums.size() + data);
                }
                const size_t cell = static_cast<size_t>(at->second);
                m_result.m_counts[cell] += counts[static_cast<size_t>(leaf)];
                for (size_t d = 0; d < data; ++d)
                    cellSums[cell * data + d] += sums[static_cast<size_t>(leaf) * data + d];
            }
        }
    }
    m_result.m_sums.resize(cellSums.size());
    m_result.m_tooLarge.resize(cellSums.size());
    for (size_t i = 0; i < cellSums.size(); ++i) {
        const std::optional<Money> sum = amountOf(cellSums[i]);
        // A sum beyond an amount's range is stored as a default Money and flagged in m_tooLarge,
        // so the other sums survive.
        m_result.m_sums[i] = sum.value_or(Money());
        m_result.m_tooLarge[i] = !sum;
    }
}

PivotResult PivotEngineWork::run()
{
    Side rows, columns;
    setUpSide(rows, m_result.m_rows, PivotArea::Row);
    setUpSide(columns, m_result.m_columns, PivotArea::Column);
    std::vector<int> dataColumns;
    for (int f : PivotEngine::shownIn(m_result.m_fields, PivotArea::Data)) {
        const int column = m_input.columnIndex(m_result.m_fields.at(f).column);
        // Only amount columns can be summed; data fields on missing or key columns are dropped,
        // and m_dataFields lists only the kept ones.
        if (column < 0 || m_input.columnKind(column) != PivotInput::ColumnKind::Amount)
            continue;
        m_result.m_dataFields.append(f);
        dataColumns.push_back(column);
    }
    const std::vector<ValueFilter> filters = valueFilters(m_input, m_result.m_fields);
    const size_t data = dataColumns.size();

    // The pairs of deepest groups first; the totals follow from them.
    std::unordered_map<quint64, int> leafCells;
    std::vector<WideSum> sums;
    std::vector<qint64> counts;
    const int rowCount = m_input.rowCount();
    for (int r = 0; r < rowCount; ++r) {
        // Stop is checked before the record is read, so a stop thrown here leaves no partial
        // result.
        if (r % StopCheckEvery == 0 && m_stop && m_stop())
            throw PivotEngine::Stopped();
        bool passes = true;
        for (const ValueFilter &f : filters)
            if (!f.passes[m_input.keyId(f.column, r)]) {
                passes = false;
                break;
            }
        // Hidden records count nowhere, not even in the root's record count or m_records.
        if (!passes)
            continue;
        ++m_result.m_records;
        const int rowLeaf = leafOf(rows, r);
        const int columnLeaf = leafOf(columns, r);
        // The first record of a pair gives it the next cell index and zeroed sums for every data
        // field.
        const auto [at, added] = leafCells.try_emplace(PivotResult::cellKey(rowLeaf, columnLeaf), static_cast<int>(counts.size()));
        if (added) {
            counts.push_back(0);
            sums.resize(sums.size() + data);
        }
        const size_t cell = static_cast<size_t>(at->second);
        ++counts[cell];
        for (size_t d = 0; d < data; ++d)
            sums[cell * data + d] += m_input.amount(dataColumns[d], r).raw();
    }
    // A last check covers a stop requested after the final poll, before the roll-up and sorting
    // start.
    if (m_stop && m_stop())
        throw PivotEngine::Stopped();
    rollUp(leafCells, sums, counts);
    // Sorting only reorders each node's children list, not node indices, so the cells keyed by
    // node index stay valid.
    orderChildren(rows);
    orderChildren(columns);
    return std::move(m_result);
}

PivotResult PivotEngine::compute(const PivotInput &input, const PivotFields &fields, const std::function<bool()> &stopRequested)
{
    return PivotEngineWork(input, fields, stopRequested).run();
}

// Returns every distinct value of the field's column, hidden ones included, in the order sibling
// groups of that field get. Ranks come from all input records, not only those that pass the
// filters. A bad field index or a non-key column gives an empty list.
QList<PivotEngine::Value> PivotEngine::fieldValues(const PivotInput &input, const PivotFields &fields, int field)
{
    QList<Value> values;
    if (field < 0 || field >= fields.size())
        return values;
    const PivotField &f = fields.at(field);
    const int column = input.columnIndex(f.column);
    if (column < 0 || input.columnKind(column) != PivotInput::ColumnKind::Key)
        return values;
    const QCollator collator = PivotValue::turkishCollator();
    const QList<QVariant> &distinct = input.keyValues(column);
    SortRanks ranks = sortRanks(input, f, column, collator);
    if (ranks.column >= 0) {
        for (int r = 0; r < input.rowCount(); ++r) {
            int &rank = ranks.rankOfValue[input.keyId(column, r)];
            rank = std::min(rank, ranks.rankOfSortValue[input.keyId(ranks.column, r)]);
        }
    }
    std::vector<int> order(static_cast<size_t>(distinct.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int o = 0;
        if (ranks.column >= 0) {
            const int ra = ranks.rankOfValue[static_cast<size_t>(a)];
            const int rb = ranks.rankOfValue[static_cast<size_t>(b)];
            o = ra < rb ? -1 : (rb < ra ? 1 : 0);
        }
        if (o == 0)
            o = PivotValue::compare(distinct.at(a), distinct.at(b), collator);
        return f.descending ? o > 0 : o < 0;
    });
    for (int id : order)
        values.append({distinct.at(id), PivotValue::text(distinct.at(id))});
    return values;
}

int PivotEngine::fieldIndex(const PivotFields &fields, const QString &name)
{
    // Returns the first field with exactly this name, or -1.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == name)
            return static_cast<int>(i);
    return -1;
}

QList<int> PivotEngine::fieldsIn(const PivotFields &fields, PivotArea area)
{
    QList<int> in;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).area == area)
            in.append(static_cast<int>(i));
    // Stable, so fields with equal areaIndex keep their order in the list.
    std::stable_sort(in.begin(), in.end(), [&](int a, int b) { return fields.at(a).areaIndex < fields.at(b).areaIndex; });
    return in;
}

QList<int> PivotEngine::shownIn(const PivotFields &fields, PivotArea area)
{
    QList<int> shown = fieldsIn(fields, area);
    shown.removeIf([&](int f) { return !fields.at(f).visible; });
    return shown;
}

bool PivotEngine::canMove(const PivotField &field, PivotArea to)
{
    // Data fields move only within the data area, and no other field can enter it.
    return (field.area == PivotArea::Data) == (to == PivotArea::Data);
}

bool PivotEngine::moveField(PivotFields &fields, int field, PivotArea area, int before)
{
    // Refuses an out-of-range field, a move across the data boundary, and placing a field before
    // itself.
    if (field < 0 || field >= fields.size() || !canMove(fields.at(field), area) || before == field)
        return false;
    const PivotArea from = fields.at(field).area;
    QList<int> target = fieldsIn(fields, area);
    target.removeAll(field);
    // A `before` that is -1 or not in the target area appends at the end.
    const qsizetype at = before >= 0 ? target.indexOf(before) : -1;
    target.insert(at >= 0 ? at : target.size(), field);
    fields[field].area = area;
    // The target is renumbered from 0. For example, a Row area with A, B and C at 0, 1 and 2, with
    // C moved before A, becomes C, A and B at 0, 1 and 2.
    for (qsizetype i = 0; i < target.size(); ++i)
        fields[target.at(i)].areaIndex = static_cast<int>(i);
    // When the field left another area, that area is renumbered too, closing the gap it left.
    if (from != area) {
        const QList<int> source = fieldsIn(fields, from);
        for (qsizetype i = 0; i < source.size(); ++i)
            fields[source.at(i)].areaIndex = static_cast<int>(i);
    }
    return true;
}
