// The footer of a GridModel: its sums and counts, and the reading of the rows they need.
//
// A footer covers every row, so the rows must all be read; on a list of a million records
// that takes seconds. They are read in slices from the event loop instead of in one go:
// the first screen shows at once, the window answers input all along, and the footer says
// it is still counting until the last row is in. Sums are kept as the rows arrive, so the
// final footer costs nothing more. An action that needs every row (sorting, filtering, an
// export) reads the rest at once.

#include "GridModel.h"

#include "Formats.h"
#include "GridRowSource.h"
#include "Money.h"

#include <QElapsedTimer>

namespace {

// One slice of reading: short enough that input waiting behind it is answered at once.
constexpr int ReadSliceMs = 25;
constexpr int ReadChunk = 512;
// How often the rows read so far and the count are shown while reading goes on.
constexpr int ShowEveryMs = 300;

} // namespace

void GridModel::setSummaries(const QList<GridSummary> &summaries)
{
    m_summaries = summaries;
    footersStale();
}

void GridModel::footersStale(SumsState sums)
{
    if (sums == SumsInvalid) {
        m_summedRows = 0;
        m_sums.clear();
    }
    m_footerStale = true;
    if (m_summaries.isEmpty() || m_footerQueued)
        return;
    m_footerQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_footerQueued = false;
        if (m_footerStale && !m_reading)
            updateFooters();
    }, Qt::QueuedConnection);
}

bool GridModel::isReading() const
{
    return m_reading;
}

void GridModel::finishReading()
{
    if (m_footerStale || m_reading)
        computeFooters();
}

// Rows still to read are read in the background; what is known is shown at once.
void GridModel::updateFooters()
{
    if (active() && !m_source->fetchedAll() && !m_readFailed) {
        if (!m_reading) {
            m_reading = true;
            m_shownAt.start();
            showCounting();
            QMetaObject::invokeMethod(this, &GridModel::readSlice, Qt::QueuedConnection);
        }
        return;
    }
    computeFooters();
}

void GridModel::readSlice()
{
    if (!m_reading)
        return;   // finished by an action that needed every row
    if (!active()) {
        m_reading = false;
        computeFooters();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const bool read = guarded([&] {
        while (!m_source->fetchedAll() && clock.elapsed() < ReadSliceMs)
            m_source->ensureRow(m_source->fetchedCount() + ReadChunk - 1);
    });
    if (!read)
        m_readFailed = true;   // shown once; the footer covers the rows that came
    if (m_source->fetchedAll() || m_readFailed) {
        m_reading = false;
        computeFooters();
        return;
    }
    addToSums();
    if (m_shownAt.elapsed() >= ShowEveryMs) {
        m_shownAt.start();
        syncRows();
        showCounting();
    }
    QMetaObject::invokeMethod(this, &GridModel::readSlice, Qt::QueuedConnection);
}

void GridModel::showCounting()
{
    m_footerTexts.assign(static_cast<size_t>(m_columns.size()), QString());
    const QString counted = QStringLiteral("Sayılıyor… %1")
                                .arg(Formats::formatNumber(QStringLiteral(",0"), static_cast<qint64>(m_source->fetchedCount())));
    for (const GridSummary &s : std::as_const(m_summaries))
        if (s.column >= 0 && s.column < m_columns.size())
            m_footerTexts[static_cast<size_t>(s.column)] =
                s.kind == GridSummary::Kind::Count ? counted : QStringLiteral("Sayılıyor…");
    emit footerChanged();
}

QString GridModel::footerText(int column)
{
    if (m_footerStale || m_reading)
        computeFooters();
    return shownFooterText(column);
}

QString GridModel::shownFooterText(int column) const
{
    return column >= 0 && column < static_cast<int>(m_footerTexts.size()) ? m_footerTexts[static_cast<size_t>(column)] : QString();
}

void GridModel::computeFooters()
{
    m_reading = false;
    if (!m_summaries.isEmpty() && !m_readFailed) {
        fetchAllRows();
        if (active() && !m_source->fetchedAll())
            m_readFailed = true;
    }
    syncRows();
    m_footerStale = false;
    m_footerTexts.assign(static_cast<size_t>(m_columns.size()), QString());
    if (m_filters.empty())
        addToSums();
    for (int i = 0; i < m_summaries.size(); ++i) {
        const GridSummary &s = m_summaries.at(i);
        if (s.column < 0 || s.column >= m_columns.size())
            continue;
        m_footerTexts[static_cast<size_t>(s.column)] = s.kind == GridSummary::Kind::Count
            ? Formats::formatNumber(s.pattern, static_cast<qint64>(rowCount()))
            : sumText(i);
    }
    emit footerChanged();
}

// The running sums cover the source's rows in the source's own order, which are the shown
// rows whenever no filter leaves some out (an order alone changes no sum).
void GridModel::addToSums()
{
    if (!active())
        return;
    m_sums.resize(static_cast<size_t>(m_summaries.size()));
    const int have = std::min(m_source->fetchedCount(), m_rows + m_pending);
    for (int i = 0; i < m_summaries.size(); ++i)
        if (m_summaries.at(i).kind == GridSummary::Kind::Sum)
            addRows(m_sums[static_cast<size_t>(i)], m_summaries.at(i), m_summedRows, have,
                    [](int row) { return row; });
    m_summedRows = std::max(m_summedRows, have);
}

void GridModel::addRows(RunningSum &sum, const GridSummary &summary, int from, int to,
                        const std::function<int(int)> &sourceOf) const
{
    const int field = fieldOf(summary.column);
    if (field < 0 || sum.overflow)
        return;
    const FieldType type = m_source->fieldInfo(field).type;
    try {
        for (int r = from; r < to; ++r) {
            const QVariant v = m_source->valueAt(sourceOf(r), field);
            if (v.isNull())
                continue;
            switch (type) {
            case FieldType::Float:
                sum.real += v.toDouble();
                break;
            case FieldType::Numeric:
                sum.money += v.value<Money>();
                break;
            case FieldType::Integer:
                sum.money += Money::fromScaled(v.toLongLong(), 0);
                break;
            default:
                return;
            }
        }
    } catch (const MoneyOverflow &) {
        sum.overflow = true;
    }
}

QString GridModel::sumText(int summaryIndex) const
{
    const GridSummary &summary = m_summaries.at(summaryIndex);
    const int field = fieldOf(summary.column);
    if (field < 0)
        return {};
    const FieldType type = m_source->fieldInfo(field).type;
    if (type != FieldType::Float && type != FieldType::Numeric && type != FieldType::Integer)
        return {};
    RunningSum filtered;
    const RunningSum *sum = &filtered;
    if (m_filters.empty() && static_cast<size_t>(summaryIndex) < m_sums.size())
        sum = &m_sums[static_cast<size_t>(summaryIndex)];
    else
        addRows(filtered, summary, 0, rowCount(), [this](int row) { return sourceRow(row); });
    if (sum->overflow)
        return QStringLiteral("Taşma");
    return type == FieldType::Float ? Formats::formatNumber(summary.pattern, sum->real)
                                    : Formats::formatNumber(summary.pattern, sum->money);
}
