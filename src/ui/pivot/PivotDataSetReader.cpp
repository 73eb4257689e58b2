/*
 * Copies dataset rows into a PivotInput in timed slices. start picks each column the fields need
 * once and schedules readSlice through a zero timer. Each slice fetches chunks and copies the new
 * rows until its time is up, then queues another slice until the dataset has fetched all. A run
 * counter turns callbacks left over from an earlier start or a stop into no-ops. complete hands
 * the filled input out through finished, finish reads the rest at once, and an error in a slice
 * stops the reading and goes out through failed.
 */
#include "PivotDataSetReader.h"

#include "DataSet.h"

#include <QTimer>

#include <algorithm>

namespace {

// One slice of reading: short enough that input waiting behind it is answered at once.
constexpr int ReadSliceMs = 25;
// Rows asked of the dataset for each fetch step.
constexpr int ReadChunk = 1024;

bool isAmount(FieldType type)
{
    return type == FieldType::Numeric || type == FieldType::Float;
}

} // namespace

PivotDataSetReader::PivotDataSetReader(QObject *parent) : QObject(parent) {}

PivotDataSetReader::~PivotDataSetReader() = default;

void PivotDataSetReader::start(DataSet *set, const PivotFields &fields)
{
    stop();
    m_set = set;
    if (!set || !set->isActive())
        return;
    // The columns some field reads or orders by, each once; amounts are summed, the rest
    // grouped by.
    QList<PivotInput::Column> columns;
    m_columns.clear();
    const auto take = [&](const QString &name) {
        // An empty name or a field the dataset lacks adds no column. A column named twice, for
        // example one field's column and another's sort column, is copied only once.
        const int column = name.isEmpty() ? -1 : set->fieldIndex(name);
        if (column < 0 || std::find(m_columns.begin(), m_columns.end(), column) != m_columns.end())
            return;
        const FieldInfo &info = set->fieldInfo(column);
        columns.append({info.name, isAmount(info.type) ? PivotInput::ColumnKind::Amount : PivotInput::ColumnKind::Key});
        m_columns.push_back(column);
    };
    for (const PivotField &f : fields) {
        take(f.column);
        take(f.sortColumn);
    }
    m_input = std::make_shared<PivotInput>(columns);
    // m_row is one row buffer reused for every copied row, with one value per input column.
    m_row.assign(m_columns.size(), QVariant());
    m_copied = 0;
    m_reading = true;
    // Bumping m_run makes any slice still queued from an earlier reading do nothing.
    const quint64 run = ++m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (run == m_run)
            readSlice();
    });
}

bool PivotDataSetReader::covers(const PivotFields &fields) const
{
    if (!m_reading || !m_set || !m_input)
        return false;
    for (const PivotField &f : fields)
        for (const QString &name : {f.column, f.sortColumn})
            if (!name.isEmpty() && m_set->fieldIndex(name) >= 0 && m_input->columnIndex(name) < 0)
                return false;
    return true;
}

void PivotDataSetReader::stop()
{
    ++m_run;
    m_reading = false;
    m_input.reset();
}

void PivotDataSetReader::finish()
{
    if (!m_reading)
        return;
    // read may stop the reading when the dataset has closed, so complete runs only if reading is
    // still under way. Errors are not caught here and reach the caller.
    read(-1);
    if (m_reading)
        complete();
}

void PivotDataSetReader::readSlice()
{
    if (!m_reading)
        return;
    try {
        read(ReadSliceMs);
    } catch (...) {
        stop();
        emit failed(std::current_exception());
        return;
    }
    if (!m_reading)
        return;
    // Once everything is fetched the input is handed out. Otherwise the next slice is queued, so
    // events waiting behind this one run first.
    if (m_set->fetchedAll()) {
        complete();
        return;
    }
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (run == m_run)
            readSlice();
    });
}

void PivotDataSetReader::read(int budgetMs)
{
    if (!m_set || !m_set->isActive()) {
        // Closed under us: its records are gone, and what the pivot shows is for whoever
        // closed it to say.
        stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // At least one chunk is fetched and copied even when the budget is already spent. A budget of
    // -1 reads until fetchedAll.
    do {
        if (!m_set->fetchedAll())
            m_set->ensureRow(m_set->fetchedCount() + ReadChunk - 1);
        copyFetched();
    } while (!m_set->fetchedAll() && (budgetMs < 0 || clock.elapsed() < budgetMs));
}

void PivotDataSetReader::copyFetched()
{
    const int fetched = m_set->fetchedCount();
    // On the first copy, the input reserves room for the rows fetched so far, or twice that while
    // more are coming. Example: 1024 fetched with more pending reserves 2048.
    if (m_copied == 0)
        m_input->reserve(m_set->fetchedAll() ? fetched : fetched * 2);
    for (; m_copied < fetched; ++m_copied) {
        for (size_t i = 0; i < m_columns.size(); ++i)
            m_row[i] = m_set->valueAt(m_copied, m_columns[i]);
        m_input->appendRow(m_row.data());
    }
}

void PivotDataSetReader::complete()
{
    // The input is taken out before stop resets m_input, so finished receives the filled copy.
    std::shared_ptr<const PivotInput> input = std::move(m_input);
    stop();
    if (input)
        emit finished(std::move(input));
}
