#include "DelimitedText.h"

#include <QHash>

#include <tuple>

Table splitDelimited(const QString &text, QChar delimiter)
{
    Table table;
    TableRow row;
    QString cell;
    bool inQuotes = false;
    bool cellWasQuoted = false;
    int line = 1;
    row.number = 1;

    const auto endCell = [&] {
        QString text = cellWasQuoted ? cell : cell.trimmed();
        // ="0012" is how an export keeps a spreadsheet from reading a reference number or
        // an account as a number; the text inside is the cell.
        if (text.size() >= 3 && text.startsWith(QLatin1String("=\"")) && text.endsWith(u'"'))
            text = text.mid(2, text.size() - 3).replace(QLatin1String("\"\""), QLatin1String("\""));
        row.cells << text;
        cell.clear();
        cellWasQuoted = false;
    };
    const auto endRow = [&] {
        endCell();
        table << row;
        row = TableRow{};
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == u'"' && cell.trimmed().isEmpty()) {
            // A quote opens a quoted cell only at its start (spaces before it are dropped);
            // elsewhere it is an ordinary character, as in  12" ekran.
            cell.clear();
            inQuotes = true;
            cellWasQuoted = true;
        } else if (c == delimiter) {
            endCell();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRow();
            ++line;
            row.number = line;
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty() || cellWasQuoted || !row.cells.isEmpty())
        endRow();
    return table;
}

namespace {

bool isBlank(const TableRow &row)
{
    for (const QString &c : row.cells)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

QChar detectDelimiter(const QString &text)
{
    // Enough of the file to judge by; a statement's shape shows in its first rows.
    const QString sample = text.left(64 * 1024);
    QChar best = u';';
    std::tuple<bool, int, int> bestScore{false, -1, 0};
    for (QChar delimiter : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        Table table = splitDelimited(sample, delimiter);
        if (table.size() > 1 && !sample.endsWith(u'\n') && !sample.endsWith(u'\r') && sample.size() < text.size())
            table.removeLast();   // cut off in the middle
        const TableLayout layout = findHeaderRow(table);
        const qsizetype from = layout.isValid() ? layout.headerIndex : 0;
        QHash<qsizetype, int> counts;
        for (qsizetype i = from; i < table.size(); ++i)
            if (!isBlank(table[i]))
                ++counts[table[i].cells.size()];
        int agreeing = 0;
        int columns = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.key() > 1 && (it.value() > agreeing || (it.value() == agreeing && it.key() > columns))) {
                agreeing = it.value();
                columns = static_cast<int>(it.key());
            }
        }
        const std::tuple<bool, int, int> score{layout.isValid(), agreeing, columns};
        if (score > bestScore) {
            bestScore = score;
            best = delimiter;
        }
    }
    return best;
}
