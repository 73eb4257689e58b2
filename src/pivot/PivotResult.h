#pragma once

#include "Money.h"
#include "PivotField.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <unordered_map>
#include <vector>

// The groups of one side of a pivot (the rows or the columns) as a tree: the root stands
// for every record (the grand total), its children for the values of the first field, and
// so on down to the last field of the side.
class PivotAxis
{
public:
    struct Node
    {
        int parent = -1;
        int level = -1;                 // -1 for the root; else the field's place on the side
        QVariant value;
        QString text;                   // the value as shown
        std::vector<int> children;      // in the field's order
        qint64 records = 0;
    };

    // The fields of the side, in level order (indexes into the result's fields).
    const QList<int> &fields() const { return m_fields; }
    int depth() const { return static_cast<int>(m_fields.size()); }
    int nodeCount() const { return static_cast<int>(m_nodes.size()); }
    const Node &node(int index) const { return m_nodes[static_cast<size_t>(index)]; }
    const Node &root() const { return m_nodes.front(); }
    // The node's ancestor at the level (the node itself at its own level).
    int ancestor(int node, int level) const;
    // A text standing for the group: the fields' names with the values down to it. It
    // outlives a recomputation, so that a group the user collapsed stays collapsed.
    QString pathKey(int node) const;
    // The node of a path key, or -1.
    int findPath(const QString &key) const;

private:
    friend class PivotEngineWork;
    QList<int> m_fields;
    QStringList m_fieldNames;
    std::vector<Node> m_nodes{Node{}};
};

// What a pivot adds up to: the two trees of groups and, for every pair of a row group and
// a column group that has records, the exact sum of every data field and the number of
// records. Totals are pairs like any other: the root of a side is its grand total.
class PivotResult
{
public:
    // The arrangement the result was computed for.
    const PivotFields &fields() const { return m_fields; }
    const PivotField &field(int index) const { return m_fields.at(index); }
    const PivotAxis &rows() const { return m_rows; }
    const PivotAxis &columns() const { return m_columns; }
    const PivotAxis &axis(PivotArea area) const { return area == PivotArea::Column ? m_columns : m_rows; }
    // The data fields in their order (indexes into fields()).
    const QList<int> &dataFields() const { return m_dataFields; }
    // Records that passed the value filters.
    qint64 recordCount() const { return m_records; }
    bool isEmpty() const { return m_records == 0; }

    // The sum of the data field (its place in dataFields()) over the records of both
    // groups; nullopt where there are none, and where the sum is beyond what an amount
    // holds (tooLarge() tells the two apart).
    std::optional<Money> sum(int rowNode, int columnNode, int data) const;
    // The records of both groups add up to more than an amount holds, either sign.
    bool tooLarge(int rowNode, int columnNode, int data) const;
    qint64 count(int rowNode, int columnNode) const;

private:
    friend class PivotEngineWork;
    static quint64 cellKey(int rowNode, int columnNode)
    {
        return (static_cast<quint64>(static_cast<quint32>(rowNode)) << 32) | static_cast<quint32>(columnNode);
    }
    // Where the cell's sum of the data field is kept; none where the pair has no records.
    std::optional<size_t> sumIndex(int rowNode, int columnNode, int data) const;

    PivotFields m_fields;
    PivotAxis m_rows, m_columns;
    QList<int> m_dataFields;
    qint64 m_records = 0;
    std::unordered_map<quint64, int> m_cells;   // pair of groups -> cell
    std::vector<Money> m_sums;                  // cell * data fields + data field
    std::vector<char> m_tooLarge;               // the same places: the sum did not fit
    std::vector<qint64> m_counts;               // per cell
};
