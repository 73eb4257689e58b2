/*
 * Puts the yearly summary's lines into the Turkish alphabet's order within each section without
 * moving the dataset's own rows. sortLines builds a map from shown row to dataset line (m_lineAt)
 * and its inverse (m_rowOf), and every read or move from the grid goes through them. The dataset's
 * signals are passed on with their line numbers turned into rows; inserts and removals drop the
 * order, and while there is no order, rows and lines are the same.
 */
#include "SummaryLineOrder.h"

#include "TurkishText.h"

#include <QCollator>

#include <algorithm>

namespace {

// The procedure's own lines for records without a name: "(Türü Belirtilmemiş)".
bool isUnnamedLine(const QString &text)
{
    return text.startsWith(u'(') && text.endsWith(u')');
}

} // namespace

SummaryLineOrder::SummaryLineOrder(DataSet &lines, const QString &textField, const QStringList &markers, QObject *parent)
    : GridRowSource(parent), m_lines(lines), m_textField(textField), m_markers(markers)
{
    // A reopened dataset has other lines, so the old order is cleared before the grid is told.
    connect(&m_lines, &GridRowSource::reset, this, [this] {
        m_lineAt.clear();
        m_rowOf.clear();
        emit reset();
    });
    // Rows fetched later come after the ordered ones, where the dataset has them.
    connect(&m_lines, &GridRowSource::rowsAppended, this, &GridRowSource::rowsAppended);
    for (auto signal : {&GridRowSource::rowInserted, &GridRowSource::rowRemoved})
        connect(&m_lines, signal, this, [this](int) { dropOrder(); });
    connect(&m_lines, &GridRowSource::rowChanged, this, [this](int line) { emit rowChanged(rowOf(line)); });
    connect(&m_lines, &GridRowSource::currentChanged, this, [this](int line) { emit currentChanged(rowOf(line)); });
    connect(&m_lines, &GridRowSource::fieldChanged, this, &GridRowSource::fieldChanged);
}

void SummaryLineOrder::sortLines()
{
    m_lineAt.clear();
    m_rowOf.clear();
    if (!m_lines.isActive())
        return;
    // The order covers every line, so all of them are read first; a section can only be sorted
    // with all its lines in hand.
    m_lines.fetchAll();
    const int count = m_lines.fetchedCount();
    const int text = m_lines.fieldIndex(m_textField);
    std::vector<int> order(static_cast<size_t>(count));
    for (int line = 0; line < count; ++line)
        order[static_cast<size_t>(line)] = line;
    // Without the text field the lines keep the dataset's order.
    if (text >= 0) {
        std::vector<QString> texts(static_cast<size_t>(count));
        for (int line = 0; line < count; ++line)
            texts[static_cast<size_t>(line)] = m_lines.valueAt(line, text).toString();
        const QCollator &collator = TurkishText::collator();
        // Each run of item lines between two markers is ordered on its own: named ones by
        // the alphabet, then the unnamed ones as they came.
        const auto before = [&](int a, int b) {
            const QString &ta = texts[static_cast<size_t>(a)];
            const QString &tb = texts[static_cast<size_t>(b)];
            const bool unnamedA = isUnnamedLine(ta);
            const bool unnamedB = isUnnamedLine(tb);
            // Named lines come before unnamed ones; two unnamed lines compare equal, so the stable
            // sort keeps them as they came.
            if (unnamedA != unnamedB)
                return unnamedB;
            return !unnamedA && collator.compare(ta, tb) < 0;
        };
        auto runStart = order.begin();
        for (auto it = order.begin(); it != order.end(); ++it) {
            // A marker ends the run before it and stays in place: a run of "Kira", "(Türü
            // Belirtilmemiş)", "Kırtasiye" between two markers becomes "Kırtasiye", "Kira", "(Türü
            // Belirtilmemiş)".
            if (m_markers.contains(texts[static_cast<size_t>(*it)])) {
                std::stable_sort(runStart, it, before);
                runStart = it + 1;
            }
        }
        // The run after the last marker, or the whole list when there is no marker.
        std::stable_sort(runStart, order.end(), before);
    }
    m_lineAt = std::move(order);
    m_rowOf.assign(m_lineAt.size(), 0);
    for (size_t row = 0; row < m_lineAt.size(); ++row)
        m_rowOf[static_cast<size_t>(m_lineAt[row])] = static_cast<int>(row);
    emit reset();
}

int SummaryLineOrder::lineAt(int row) const
{
    // Outside the order's range a row is its own line: with no order, or for lines appended after
    // sortLines, whose numbers start past the ordered ones.
    return row >= 0 && static_cast<size_t>(row) < m_lineAt.size() ? m_lineAt[static_cast<size_t>(row)] : row;
}

int SummaryLineOrder::rowOf(int line) const
{
    return line >= 0 && static_cast<size_t>(line) < m_rowOf.size() ? m_rowOf[static_cast<size_t>(line)] : line;
}

void SummaryLineOrder::dropOrder()
{
    m_lineAt.clear();
    m_rowOf.clear();
    emit reset();
}

bool SummaryLineOrder::isActive() const
{
    return m_lines.isActive();
}

int SummaryLineOrder::fieldCount() const
{
    return m_lines.fieldCount();
}

const FieldInfo &SummaryLineOrder::fieldInfo(int field) const
{
    return m_lines.fieldInfo(field);
}

int SummaryLineOrder::fieldIndex(const QString &name) const
{
    return m_lines.fieldIndex(name);
}

int SummaryLineOrder::fetchedCount() const
{
    return m_lines.fetchedCount();
}

bool SummaryLineOrder::fetchedAll() const
{
    return m_lines.fetchedAll();
}

bool SummaryLineOrder::ensureRow(int row)
{
    return m_lines.ensureRow(row);
}

void SummaryLineOrder::fetchAll()
{
    m_lines.fetchAll();
}

QVariant SummaryLineOrder::valueAt(int row, int field) const
{
    // Reads and moves go through the order; setValue, post and cancel act on the current line,
    // which the dataset already holds.
    return m_lines.valueAt(lineAt(row), field);
}

int SummaryLineOrder::currentRow() const
{
    return rowOf(m_lines.currentRow());
}

void SummaryLineOrder::moveTo(int row)
{
    m_lines.moveTo(lineAt(row));
}

bool SummaryLineOrder::isEditing() const
{
    return m_lines.isEditing();
}

void SummaryLineOrder::setValue(int field, const QVariant &value)
{
    m_lines.setValue(field, value);
}

void SummaryLineOrder::post()
{
    m_lines.post();
}

void SummaryLineOrder::cancel()
{
    m_lines.cancel();
}
