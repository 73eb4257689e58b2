#include "FilteredRowSource.h"

#include "DataSet.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace {

// The dataset's rows are read a page at a time, however few of them pass.
constexpr int Page = 256;

} // namespace

FilteredRowSource::FilteredRowSource(DataSet &dataSet, std::function<bool(int row)> keep, QObject *parent)
    : GridRowSource(parent), m_dataSet(dataSet), m_keep(std::move(keep))
{
    connect(&dataSet, &RecordSet::reset, this, [this] {
        restart();
        emit reset();
    });
    // The rows are read-only here: a row the dataset adds or drops (by its own refresh)
    // makes the test run again from the start.
    connect(&dataSet, &RecordSet::rowInserted, this, [this] {
        restart();
        emit reset();
    });
    connect(&dataSet, &RecordSet::rowRemoved, this, [this] {
        restart();
        emit reset();
    });
    connect(&dataSet, &RecordSet::rowChanged, this, [this](int row) {
        if (const int shown = rowOf(row); shown >= 0)
            emit rowChanged(shown);
    });
    connect(&dataSet, &RecordSet::currentChanged, this, [this](int row) { emit currentChanged(rowOf(row)); });
}

void FilteredRowSource::restart()
{
    m_rows.clear();
    m_tested = 0;
}

int FilteredRowSource::dataSetRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)] : -1;
}

int FilteredRowSource::rowOf(int dataSetRow) const
{
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), dataSetRow);
    return at != m_rows.end() && *at == dataSetRow ? static_cast<int>(at - m_rows.begin()) : -1;
}

bool FilteredRowSource::isActive() const
{
    return m_dataSet.isActive();
}

int FilteredRowSource::fieldCount() const
{
    return m_dataSet.fieldCount();
}

const FieldInfo &FilteredRowSource::fieldInfo(int field) const
{
    return m_dataSet.fieldInfo(field);
}

int FilteredRowSource::fieldIndex(const QString &name) const
{
    return m_dataSet.fieldIndex(name);
}

int FilteredRowSource::fetchedCount() const
{
    return static_cast<int>(m_rows.size());
}

bool FilteredRowSource::fetchedAll() const
{
    return !m_dataSet.isActive() || (m_dataSet.fetchedAll() && m_tested >= m_dataSet.fetchedCount());
}

void FilteredRowSource::scanUntil(int count, int milliseconds)
{
    if (!m_dataSet.isActive())
        return;
    QElapsedTimer clock;
    clock.start();
    const int first = fetchedCount();
    while (fetchedCount() < count && (milliseconds < 0 || clock.elapsed() < milliseconds)) {
        if (m_tested >= m_dataSet.fetchedCount()) {
            if (m_dataSet.fetchedAll())
                break;
            m_dataSet.ensureRow(m_tested + Page - 1);
            if (m_tested >= m_dataSet.fetchedCount())
                break;
        }
        const int have = m_dataSet.fetchedCount();
        for (; m_tested < have && fetchedCount() < count; ++m_tested)
            if (m_keep(m_tested))
                m_rows.push_back(m_tested);
    }
    if (fetchedCount() > first)
        emit rowsAppended(first, fetchedCount() - 1);
}

bool FilteredRowSource::ensureRow(int row)
{
    if (row < 0)
        return false;
    if (row >= fetchedCount())
        scanUntil(row + 1);
    return row < fetchedCount();
}

void FilteredRowSource::readMore(int count, int milliseconds)
{
    scanUntil(fetchedCount() + count, milliseconds);
}

void FilteredRowSource::fetchAll()
{
    scanUntil(std::numeric_limits<int>::max());
}

QVariant FilteredRowSource::valueAt(int row, int field) const
{
    return m_dataSet.valueAt(m_rows.at(static_cast<size_t>(row)), field);
}

int FilteredRowSource::currentRow() const
{
    return rowOf(m_dataSet.currentRow());
}

void FilteredRowSource::moveTo(int row)
{
    if (const int source = dataSetRow(row); source >= 0)
        m_dataSet.moveTo(source);
}
