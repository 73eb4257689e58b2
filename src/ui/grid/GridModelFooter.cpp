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
#include "TurkishText.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>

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

void GridModel::setCurrencyColumn(int column)
{
    if (m_currencyColumn == column)
        return;
    m_currencyColumn = column;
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
            m_source->readMore(ReadChunk, static_cast<int>(ReadSliceMs - clock.elapsed()));
    });
    if (!read)
        m_readFailed = true;   // shown once; the footer covers the rows that came
    if (m_source->fetchedAll() || m_readFailed) {
        m_reading = false;
        computeFooters();
        return;
    }
    addToSums();
    // The first rows show as soon as they come (a filtered source may have had none to
    // show at its start); later ones a few times a second.
    if (m_shownAt.elapsed() >= ShowEveryMs || (m_rows == 0 && m_pending > 0)) {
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

void GridModel::addRows(RunningSums &sums, const GridSummary &summary, int from, int to,
                        const std::function<int(int)> &sourceOf) const
{
    const int field = fieldOf(summary.column);
    if (field < 0)
        return;
    const FieldType type = m_source->fieldInfo(field).type;
    if (type != FieldType::Float && type != FieldType::Numeric && type != FieldType::Integer)
        return;
    const int currencyField = fieldOf(m_currencyColumn);
    // Rows of one currency tend to come together: the last one's sum is looked at first.
    size_t last = 0;
    const auto sumOf = [&](const QString &currency) -> FooterSum & {
        if (last < sums.size() && sums[last].currency == currency)
            return sums[last];
        for (last = 0; last < sums.size(); ++last)
            if (sums[last].currency == currency)
                return sums[last];
        sums.push_back(FooterSum{.currency = currency});
        return sums.back();
    };
    if (sums.empty() && currencyField < 0)
        sums.push_back(FooterSum{});
    for (int r = from; r < to; ++r) {
        const int row = sourceOf(r);
        QVariant v;
        const bool read = readValue(row, field, v);
        if (read && v.isNull())
            continue;
        QString currency;
        if (currencyField >= 0) {
            QVariant code;
            readValue(row, currencyField, code);
            currency = code.toString().trimmed();
        }
        FooterSum &sum = sumOf(currency);
        if (sum.overflow)
            continue;
        if (!read) {
            sum.overflow = true;
            continue;
        }
        try {
            switch (type) {
            case FieldType::Float:
                sum.real += v.toDouble();
                break;
            case FieldType::Numeric:
                sum.money += v.value<Money>();
                break;
            default:
                sum.money += Money::fromScaled(v.toLongLong(), 0);
                break;
            }
        } catch (const MoneyOverflow &) {
            sum.overflow = true;
        }
    }
}

namespace {

// The home currency first, then the others in alphabetical order, rows without a currency
// last.
bool currencyBefore(const QString &a, const QString &b)
{
    const auto rank = [](const QString &c) { return c == QLatin1String("TL") ? 0 : c.isEmpty() ? 2 : 1; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    return TurkishText::collator().compare(a, b) < 0;
}

} // namespace

std::vector<GridModel::FooterSum> GridModel::shownSums(int summaryIndex) const
{
    const GridSummary &summary = m_summaries.at(summaryIndex);
    RunningSums filtered;
    const RunningSums *sums = &filtered;
    if (m_filters.empty() && static_cast<size_t>(summaryIndex) < m_sums.size())
        sums = &m_sums[static_cast<size_t>(summaryIndex)];
    else if (active())
        addRows(filtered, summary, 0, rowCount(), [this](int row) { return sourceRow(row); });
    std::vector<FooterSum> shown(sums->begin(), sums->end());
    if (shown.size() > 1)
        std::sort(shown.begin(), shown.end(),
                  [](const FooterSum &a, const FooterSum &b) { return currencyBefore(a.currency, b.currency); });
    else if (shown.empty())
        shown.push_back(FooterSum{});
    return shown;
}

QList<GridModel::FooterSum> GridModel::footerSums(int summaryIndex)
{
    if (summaryIndex < 0 || summaryIndex >= m_summaries.size())
        return {};
    if (m_footerStale || m_reading)
        computeFooters();
    const std::vector<FooterSum> shown = shownSums(summaryIndex);
    return QList<FooterSum>(shown.begin(), shown.end());
}

QString GridModel::currencyLabel(const QString &currency)
{
    return currency.isEmpty() ? QStringLiteral("(birimsiz)") : currency;
}

QString GridModel::overflowText()
{
    return QStringLiteral("Taşma");
}

// One currency: the sum in the summary's pattern, as ever. Several: a line each, the
// currency after the figure ("1.234,00 TL").
QString GridModel::sumText(int summaryIndex) const
{
    const GridSummary &summary = m_summaries.at(summaryIndex);
    const int field = fieldOf(summary.column);
    if (field < 0)
        return {};
    const FieldType type = m_source->fieldInfo(field).type;
    if (type != FieldType::Float && type != FieldType::Numeric && type != FieldType::Integer)
        return {};
    const auto figure = [&](const FooterSum &sum) {
        if (sum.overflow)
            return overflowText();
        return type == FieldType::Float ? Formats::formatNumber(summary.pattern, sum.real)
                                        : Formats::formatNumber(summary.pattern, sum.money);
    };
    const std::vector<FooterSum> sums = shownSums(summaryIndex);
    if (sums.size() == 1)
        return figure(sums.front());
    QStringList lines;
    for (const FooterSum &sum : sums)
        lines << figure(sum).trimmed() + u' ' + currencyLabel(sum.currency);
    return lines.join(u'\n');
}
