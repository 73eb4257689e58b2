/*
 * Collects cells set one at a time into a hash of rows, each a hash of columns, counting filled
 * cells against MaxCells; table() then lays them out as sorted rows holding only the columns some
 * row uses.
 */
#include "SheetCells.h"

#include <QSet>

#include <algorithm>
#include <cmath>

void SheetCells::setText(qint64 row, qint64 column, const QString &text)
{
    // Negative positions, columns from MaxColumns on and rows past ten million are dropped without
    // a trace; only a full sheet marks overflow.
    if (row < 0 || column < 0 || column >= MaxColumns || row > 10'000'000)
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (m_count >= MaxCells) {
        m_overflowed = true;
        return;
    }
    // The stored text keeps its own spaces, and rewriting a filled cell does not count it twice.
    QString &cell = m_rows[row][int(column)];
    if (cell.isEmpty())
        ++m_count;
    cell = text;
}

void SheetCells::setNumber(qint64 row, qint64 column, double value)
{
    if (!std::isfinite(value))
        return;
    // Up to 15 significant digits: 1234.56 becomes "1234,56" and 45000 stays "45000", while an
    // exponent form such as "1e+20" keeps its dot.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'e'))
        text.replace(u'.', u',');
    setText(row, column, text);
}

Table SheetCells::table() const
{
    QList<qint64> rows = m_rows.keys();
    std::sort(rows.begin(), rows.end());
    QSet<int> usedSet;
    for (const auto &columns : m_rows)
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            usedSet.insert(it.key());
    QList<int> used(usedSet.begin(), usedSet.end());
    std::sort(used.begin(), used.end());

    Table table;
    table.reserve(rows.size());
    for (qint64 row : rows) {
        const QHash<int, QString> &columns = m_rows[row];
        TableRow out;
        // Rows are zero-based inside, so sheet row 0 is numbered 1.
        out.number = int(row + 1);
        out.cells.reserve(used.size());
        for (int column : used)
            out.cells << columns.value(column);
        table << out;
    }
    return table;
}
