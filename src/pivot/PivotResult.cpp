/*
 * Answers lookups on a computed pivot. PivotAxis follows parent links in its node vector to find
 * ancestors, and to turn a node into a path key and back. PivotResult finds a cell by packing a
 * row node and a column node into one 64-bit key, then indexes its flat per-cell arrays. A path
 * key joins, level by level from the top, the field's name and the value's key text, so it names
 * the same group after a recomputation as long as the fields keep their names.
 */
#include "PivotResult.h"

#include "PivotValue.h"

namespace {

// Parts of a path key; the separators cannot occur in a field name or a key text we make.
constexpr QChar PartSeparator(0x1f);
constexpr QChar NameSeparator(0x1e);

} // namespace

// Climbs while the node lies deeper than level, and the root (0) always stops the climb, so any
// level below 0 yields the root.
int PivotAxis::ancestor(int node, int level) const
{
    while (node > 0 && m_nodes[static_cast<size_t>(node)].level > level)
        node = m_nodes[static_cast<size_t>(node)].parent;
    return node;
}

// The root gives an empty key, which findPath() maps back to the root. A level-1 group gives two
// parts: its parent's field name and key text, then its own.
QString PivotAxis::pathKey(int node) const
{
    QStringList parts;
    for (int n = node; n > 0; n = m_nodes[static_cast<size_t>(n)].parent) {
        const Node &x = m_nodes[static_cast<size_t>(n)];
        parts.prepend(m_fieldNames.value(x.level) + NameSeparator + PivotValue::key(x.value));
    }
    return parts.join(PartSeparator);
}

// Each part is matched against the children of the node reached so far, by field name and key
// text. A path through a value this result no longer has gives -1.
int PivotAxis::findPath(const QString &key) const
{
    if (key.isEmpty())
        return 0;
    int node = 0;
    for (const QString &part : key.split(PartSeparator)) {
        const qsizetype cut = part.indexOf(NameSeparator);
        const QString name = part.left(cut);
        const QString value = part.mid(cut + 1);
        const Node &parent = m_nodes[static_cast<size_t>(node)];
        int found = -1;
        for (int child : parent.children) {
            const Node &c = m_nodes[static_cast<size_t>(child)];
            if (m_fieldNames.value(c.level) == name && PivotValue::key(c.value) == value) {
                found = child;
                break;
            }
        }
        if (found < 0)
            return -1;
        node = found;
    }
    return node;
}

// Sums are kept cell by cell: cell 4 with 3 data fields holds data field 1 at 4 * 3 + 1 = 13. An
// unknown pair or an out-of-range data index gives none.
std::optional<size_t> PivotResult::sumIndex(int rowNode, int columnNode, int data) const
{
    const auto found = m_cells.find(cellKey(rowNode, columnNode));
    if (found == m_cells.end() || data < 0 || data >= m_dataFields.size())
        return std::nullopt;
    return static_cast<size_t>(found->second) * static_cast<size_t>(m_dataFields.size()) + static_cast<size_t>(data);
}

// A too-large slot hides whatever sum is stored there, so a caller gets nullopt and must ask
// tooLarge() to tell the cases apart.
std::optional<Money> PivotResult::sum(int rowNode, int columnNode, int data) const
{
    const std::optional<size_t> at = sumIndex(rowNode, columnNode, data);
    if (!at || m_tooLarge[*at])
        return std::nullopt;
    return m_sums[*at];
}

bool PivotResult::tooLarge(int rowNode, int columnNode, int data) const
{
    const std::optional<size_t> at = sumIndex(rowNode, columnNode, data);
    return at && m_tooLarge[*at];
}

// A pair without records has no cell and counts 0.
qint64 PivotResult::count(int rowNode, int columnNode) const
{
    const auto found = m_cells.find(cellKey(rowNode, columnNode));
    return found == m_cells.end() ? 0 : m_counts[static_cast<size_t>(found->second)];
}
