/*
 * Turns a PivotResult into the grid's rows and columns. The constructor first lists each side's
 * lines by walking its group tree, then builds the header cells over those lines, then adds a
 * caption level when several data fields share each column line. A cell reads its sum back from
 * the result through its line's node and its column's data slot, so the layout holds only node
 * indexes and header texts, never sums. Collapsing comes from the path-key sets of a
 * PivotExpansion; expandedAll() passes none, so every group is open.
 */
#include "PivotLayout.h"

#include "Formats.h"

namespace {

// The root (node 0) is never collapsed, and a null set means that nothing is.
bool isCollapsed(const PivotAxis &axis, const QSet<QString> *collapsed, int node)
{
    return collapsed && node > 0 && collapsed->contains(axis.pathKey(node));
}

} // namespace

// The expansion is read only while the layout is built; no pointer to it is kept.
PivotLayout::PivotLayout(std::shared_ptr<const PivotResult> result, const PivotExpansion &expansion)
    : PivotLayout(std::move(result), &expansion)
{
}

PivotLayout PivotLayout::expandedAll(std::shared_ptr<const PivotResult> result)
{
    return PivotLayout(std::move(result), nullptr);
}

// Level and slot counts are set even for a null or empty result, so even an empty grid has at
// least one header level on each side.
PivotLayout::PivotLayout(std::shared_ptr<const PivotResult> result, const PivotExpansion *expansion)
    : m_result(std::move(result))
{
    if (!m_result)
        return;
    const PivotResult &r = *m_result;
    m_dataSlots = std::max(1, static_cast<int>(r.dataFields().size()));
    m_rowLevels = std::max(1, r.rows().depth());
    // Example: two column fields and three data fields give 2 + 1 = 3 column levels, and three
    // grid columns per column line.
    m_columnLevels = std::max(1, r.columns().depth()) + (r.dataFields().size() > 1 ? 1 : 0);
    if (r.isEmpty())
        return;   // no records: an empty grid, without even a grand total
    const QSet<QString> *collapsedRows = expansion ? &expansion->collapsedRows : nullptr;
    const QSet<QString> *collapsedColumns = expansion ? &expansion->collapsedColumns : nullptr;
    // Lines come first because header cells span them. On the column side the spans are multiplied
    // by m_dataSlots, since each column line becomes that many grid columns.
    buildLines(r.rows(), collapsedRows, m_rows);
    buildLines(r.columns(), collapsedColumns, m_columns);
    buildHeaders(r.rows(), collapsedRows, m_rows, std::max(1, r.rows().depth()), 1, m_rowHeaders);
    buildHeaders(r.columns(), collapsedColumns, m_columns, std::max(1, r.columns().depth()), m_dataSlots, m_columnHeaders);
    // Without column fields the one column is the data field's sum: it is headed by the
    // data field's caption.
    if (r.columns().depth() == 0 && r.dataFields().size() == 1)
        for (HeaderCell &cell : m_columnHeaders)
            cell.text = r.field(r.dataFields().constFirst()).caption;
    if (r.dataFields().size() > 1) {
        const int level = m_columnLevels - 1;
        for (int c = 0; c < columnCount(); ++c) {
            HeaderCell cell;
            cell.firstLine = cell.lastLine = c;
            cell.firstLevel = cell.lastLevel = level;
            cell.node = columnLine(c).node;
            cell.kind = columnLine(c).kind;
            cell.dataField = dataFieldOf(c);
            cell.text = r.field(r.dataFields().at(cell.dataField)).caption;
            m_columnHeaders.push_back(cell);
        }
    }
}

// The root's children are taken in tree order, and the grand total line (node 0) always comes
// last.
void PivotLayout::buildLines(const PivotAxis &axis, const QSet<QString> *collapsed, std::vector<Line> &lines)
{
    for (int child : axis.root().children)
        addLines(axis, collapsed, child, lines);
    lines.push_back({0, LineKind::GrandTotal});
}

// Depth-first. A leaf or a collapsed group gives one Value line; otherwise its children's lines
// come first and its Total line after, so a group with children A and B gives A, B, then the
// group's total.
void PivotLayout::addLines(const PivotAxis &axis, const QSet<QString> *collapsed, int node, std::vector<Line> &lines)
{
    const PivotAxis::Node &n = axis.node(node);
    if (n.children.empty() || isCollapsed(axis, collapsed, node)) {
        lines.push_back({node, LineKind::Value});
        return;
    }
    for (int child : n.children)
        addLines(axis, collapsed, child, lines);
    lines.push_back({node, LineKind::Total});
}

// Each line has, at each level, the cell it belongs to: the group of that level it lies
// in, or, from the line's own level down, its own value, total or grand total cell. Runs
// of lines with the same cell at a level make one cell spanning them.
void PivotLayout::buildHeaders(const PivotAxis &axis, const QSet<QString> *collapsed, const std::vector<Line> &lines,
                               int levels, int perLine, std::vector<HeaderCell> &cells) const
{
    struct Owner
    {
        int node = -1;
        LineKind kind = LineKind::Value;
        int firstLevel = 0;
        bool operator==(const Owner &o) const { return node == o.node && kind == o.kind && firstLevel == o.firstLevel; }
    };
    // Above the line's own level, the owner is its ancestor group, starting at that level. From
    // its own level down, the owner is the line itself, starting at its own level, so the same
    // owner repeats over the deeper levels. The grand total owns every level from 0.
    const auto ownerAt = [&](const Line &line, int level) {
        if (line.kind == LineKind::GrandTotal)
            return Owner{0, LineKind::GrandTotal, 0};
        const int own = axis.node(line.node).level;
        if (level < own)
            return Owner{axis.ancestor(line.node, level), LineKind::Value, level};
        return Owner{line.node, line.kind, own};
    };
    for (int level = 0; level < levels; ++level) {
        size_t i = 0;
        while (i < lines.size()) {
            const Owner owner = ownerAt(lines[i], level);
            size_t j = i + 1;
            // A group's lines are adjacent because addLines() emits them together, so one forward
            // scan finds each run.
            while (j < lines.size() && ownerAt(lines[j], level) == owner)
                ++j;
            // A cell spanning several levels is made once, at its first level.
            if (owner.firstLevel == level) {
                HeaderCell cell;
                cell.firstLine = static_cast<int>(i) * perLine;
                cell.lastLine = static_cast<int>(j) * perLine - 1;
                cell.firstLevel = level;
                // An expanded group with children takes only its own level and leaves the deeper
                // levels to its children. A leaf, a collapsed group or a total spans down to the
                // last level.
                cell.lastLevel = owner.kind == LineKind::Value && axis.node(owner.node).level == level
                        && !axis.node(owner.node).children.empty() && !isCollapsed(axis, collapsed, owner.node)
                    ? level
                    : levels - 1;
                cell.node = owner.node;
                cell.kind = owner.kind;
                const PivotAxis::Node &n = axis.node(owner.node);
                switch (owner.kind) {
                case LineKind::GrandTotal:
                    cell.lastLevel = levels - 1;
                    cell.text = grandTotalText();
                    break;
                case LineKind::Total:
                    cell.text = totalText(n.text);
                    break;
                case LineKind::Value:
                    cell.text = n.text;
                    cell.expandable = !n.children.empty();
                    cell.expanded = cell.expandable && !isCollapsed(axis, collapsed, owner.node);
                    break;
                }
                cells.push_back(cell);
            }
            i = j;
        }
    }
}

// A missing result or an out-of-range position gives nullopt, just like a pair of groups without
// records.
std::optional<Money> PivotLayout::value(int row, int column) const
{
    if (!m_result || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return std::nullopt;
    return m_result->sum(rowLine(row).node, columnLine(column).node, dataFieldOf(column));
}

bool PivotLayout::tooLarge(int row, int column) const
{
    if (!m_result || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    return m_result->tooLarge(rowLine(row).node, columnLine(column).node, dataFieldOf(column));
}

// Without a sum, tooLarge() tells overflow from no records. When there is a value, m_result is
// set. With no data fields the pattern is empty, and Money's own toString() is used.
QString PivotLayout::text(int row, int column) const
{
    const std::optional<Money> v = value(row, column);
    if (!v)
        return tooLarge(row, column) ? tooLargeText() : QString();
    const QList<int> &data = m_result->dataFields();
    const QString pattern = data.isEmpty() ? QString() : m_result->field(data.at(dataFieldOf(column))).numberPattern;
    return pattern.isEmpty() ? v->toString() : Formats::formatNumber(pattern, *v);
}

bool PivotLayout::isTotal(int row, int column) const
{
    return rowLine(row).kind != LineKind::Value || columnLine(column).kind != LineKind::Value;
}

QString PivotLayout::totalText(const QString &groupText)
{
    return groupText + QStringLiteral(" Toplam");
}

QString PivotLayout::grandTotalText()
{
    return QStringLiteral("Genel Toplam");
}

QString PivotLayout::tooLargeText()
{
    return QStringLiteral("Taşma");
}
