/*
 * Turns the rows of a dataset into pie slices and hands them to a drawing widget made by a lazily
 * loaded module. Dataset signals only mark the slices stale and, while the chart is visible, queue
 * one rebuild for the next event-loop turn; showing the widget or asking for the slices rebuilds
 * at once. rebuild reads every row, keeps the positive amounts, sorts them by Turkish collation
 * and gives each slice its colour, hint and amount text. The drawing is made on first show or
 * first call to drawing(), and gets the slices each time they are brought up to date.
 */
#include "DataPieChart.h"

#include "DataSet.h"
#include "ErrorGuard.h"
#include "Formats.h"
#include "LazyModule.h"
#include "Money.h"
#include "TurkishText.h"

#include <QCollator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

const QString AmountPattern = QStringLiteral(",0.00");

// The amount of a value of the dataset: exact for money, as close as a double allows for
// a floating column; none for an empty value.
std::optional<Money> amountOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.canConvert<Money>() && value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? std::optional<Money>(Money::fromDouble(d)) : std::nullopt;
}

} // namespace

DataPieChart::DataPieChart(QWidget *parent) : QWidget(parent)
{
    // No margins, so the drawing that ensureDrawing adds later fills the whole widget.
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
}

DataPieChart::~DataPieChart()
{
    // Dropped before the QObject base is torn down, so a dataset signal cannot reach dataChanged
    // on a half-destroyed chart.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
}

PieDrawing &DataPieChart::ensureDrawing()
{
    // Title and slices are only stored while there is no drawing, so a new drawing is given both
    // here.
    if (!m_drawing) {
        const auto make = reinterpret_cast<MakePieDrawing>(
            LazyModule::resolve(QLatin1String(PieDrawingModule), MakePieDrawingSymbol));
        m_drawing = make(this);
        m_drawing->setTitle(m_title);
        m_drawing->setSlices(m_slices);
        layout()->addWidget(m_drawing->widget());
    }
    return *m_drawing;
}

QWidget *DataPieChart::drawing()
{
    // Brought up to date first, so a drawing made by the next call starts with the current slices.
    bringUpToDate();
    return ensureDrawing().widget();
}

QString DataPieChart::emptyLabel()
{
    return QStringLiteral("(Tanımsız)");
}

QColor DataPieChart::sliceColour(int index)
{
    // A categorical palette: strong hues first, then lighter ones that still stand apart
    // from their neighbours.
    static const std::array<QColor, 16> colours = {
        QColor(0x4E, 0x79, 0xA7), QColor(0xF2, 0x8E, 0x2B), QColor(0xE1, 0x57, 0x59), QColor(0x76, 0xB7, 0xB2),
        QColor(0x59, 0xA1, 0x4F), QColor(0xED, 0xC9, 0x48), QColor(0xB0, 0x7A, 0xA1), QColor(0xFF, 0x9D, 0xA7),
        QColor(0x9C, 0x75, 0x5F), QColor(0xBA, 0xB0, 0xAC), QColor(0x2F, 0x4B, 0x7C), QColor(0x8C, 0xD1, 0x7D),
        QColor(0xD3, 0x72, 0x95), QColor(0xA0, 0xCB, 0xE8), QColor(0xFF, 0xBE, 0x7D), QColor(0x6B, 0x6B, 0x6B),
    };
    // Wraps after sixteen: index 16 gets the first colour again, index 17 the second.
    return colours.at(static_cast<size_t>(index) % colours.size());
}

void DataPieChart::setDataSet(DataSet *dataSet)
{
    // The previous dataset's connections go first, so only the current dataset can mark the chart
    // stale.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections << connect(dataSet, &RecordSet::reset, this, &DataPieChart::dataChanged)
                      << connect(dataSet, &RecordSet::rowInserted, this, &DataPieChart::dataChanged)
                      << connect(dataSet, &RecordSet::rowRemoved, this, &DataPieChart::dataChanged)
                      << connect(dataSet, &RecordSet::rowChanged, this, &DataPieChart::dataChanged);
        // Rows fetched later (a grid reading on) change nothing: the chart reads them all.
    }
    // Called for nullptr too, so a chart detached from its dataset ends up with no slices.
    dataChanged();
}

void DataPieChart::setSources(const QString &labelField, const QString &valueField)
{
    m_labelField = labelField;
    m_valueField = valueField;
    dataChanged();
}

void DataPieChart::setTitle(const QString &title)
{
    // Kept for a drawing not made yet.
    m_title = title;
    if (m_drawing)
        m_drawing->setTitle(title);
}

QStringList DataPieChart::sliceLabels()
{
    bringUpToDate();
    QStringList labels;
    for (const PieSliceData &slice : std::as_const(m_slices))
        labels << slice.label;
    return labels;
}

QList<PieSliceData> DataPieChart::slices()
{
    bringUpToDate();
    return m_slices;
}

QStringList DataPieChart::sliceAmounts()
{
    bringUpToDate();
    return m_amounts;
}

// The dataset changed: drawn when the chart is next shown, or in the next turn of the
// event loop when it is shown now (the dataset may still be in the middle of its work).
void DataPieChart::dataChanged()
{
    // Set even while hidden; showEvent then rebuilds once. m_queued folds a burst of signals, such
    // as a reset followed by many row changes, into a single rebuild.
    m_stale = true;
    if (!isVisible() || m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        // The chart may have been hidden before the timer fired; it then stays stale until shown.
        if (isVisible())
            bringUpToDate();
    });
}

void DataPieChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on changes made while hidden.
    bringUpToDate();
    if (!m_drawing)
        ErrorGuard::run(window(), [this] { ensureDrawing(); });
}

void DataPieChart::bringUpToDate()
{
    if (!m_stale)
        return;
    // Cleared before the rebuild, so a failing rebuild is not retried on every call, only after
    // the next change.
    m_stale = false;
    if (!ErrorGuard::run(window(), [this] { rebuild(); })) {
        // After a failure the lists are emptied, so a half-built set of slices is never drawn.
        m_slices.clear();
        m_amounts.clear();
    }
    if (m_drawing)
        m_drawing->setSlices(m_slices);
}

void DataPieChart::rebuild()
{
    m_slices.clear();
    m_amounts.clear();
    DataSet *set = m_dataSet;
    // A missing or closed dataset, or a field it lacks, leaves the chart empty.
    if (!set || !set->isActive())
        return;
    const int label = set->fieldIndex(m_labelField);
    const int value = set->fieldIndex(m_valueField);
    if (label < 0 || value < 0)
        return;
    // Reads the rows the grid has not fetched yet, so the chart covers the whole result.
    set->fetchAll();
    struct Row
    {
        QString label;
        Money amount;
    };
    std::vector<Row> rows;
    for (int row = 0; row < set->fetchedCount(); ++row) {
        const std::optional<Money> amount = amountOf(set->valueAt(row, value));
        // Zero, negative and empty amounts are skipped here, though the grid still lists their
        // rows.
        if (amount && *amount > Money())
            rows.push_back({set->textAt(row, label), *amount});
    }
    const QCollator &collator = TurkishText::collator();
    // Stable, so rows with equal labels keep the dataset's order; the raw label is compared, a
    // blank one only becomes the empty label below.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) { return collator.compare(a.label, b.label) < 0; });
    // Summed over the kept rows only, so it is positive whenever there is a slice and the shares
    // add up to 100.
    double total = 0;
    for (const Row &row : rows)
        total += row.amount.toDouble();
    for (const Row &row : rows) {
        PieSliceData slice;
        slice.label = row.label.trimmed().isEmpty() ? emptyLabel() : row.label;
        slice.value = row.amount.toDouble();
        // The colour follows the slice's place after sorting, not its dataset row.
        slice.colour = sliceColour(static_cast<int>(m_slices.size()));
        const QString amount = Formats::formatNumber(AmountPattern, row.amount);
        // In "%%3" only "%3" is replaced, so the share comes after a percent sign: an amount of
        // 250 of a total of 1000 gives 25, written with the pattern "0.0".
        slice.hint = QStringLiteral("%1: %2 (%%3)")
                         .arg(slice.label, amount, Formats::formatNumber(QStringLiteral("0.0"), slice.value / total * 100));
        m_slices << slice;
        m_amounts << amount;
    }
}
