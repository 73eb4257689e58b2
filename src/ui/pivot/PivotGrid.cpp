/*
 * Keeps the field arrangement and the copied records, and turns each change to either into a fresh
 * computation of sums on a worker thread. A field change goes through fieldsChanged, which
 * refreshes the field areas and then re-reads the dataset, lets a running read carry on, or calls
 * recompute. Resets of the dataset are merged into one queued syncWithDataSet, which starts the
 * reader; its records arrive in inputRead and go on to recompute. recompute numbers each request
 * and shares the newest number with the workers through an atomic, so computed drops every older
 * result and the engine can stop early. Being busy (a queued sync, a read or a computation) drives
 * a delayed wait overlay and busyChanged.
 */
#include "PivotGrid.h"

#include "DataSet.h"
#include "ErrorGuard.h"
#include "PivotDataSetReader.h"
#include "PivotEngine.h"
#include "PivotFieldArea.h"
#include "PivotFilterPopup.h"
#include "PivotInput.h"
#include "PivotView.h"
#include "PivotWaitOverlay.h"

#include <QApplication>
#include <QThread>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace {

// How long a recomputation may take before the grid says it is busy.
constexpr int OverlayAfterMs = 250;

// A function-local static, so the gate set by setWorkerGate is shared by every grid. recompute
// copies it into each worker when the worker is queued, so setting it later does not reach a
// worker already queued.
std::function<void()> &workerGate()
{
    static std::function<void()> gate;
    return gate;
}

} // namespace

PivotGrid::PivotGrid(QWidget *parent)
    : QWidget(parent), m_reader(new PivotDataSetReader(this)), m_latest(std::make_shared<std::atomic<quint64>>(0))
{
    m_filterArea = new PivotFieldArea(this, PivotArea::Filter, this);
    m_filterArea->setObjectName(QStringLiteral("filterArea"));
    m_filterArea->setHint(QStringLiteral("Süzme alanları buraya sürüklenir"));
    m_filterArea->hide();
    m_view = new PivotView(this);
    m_view->setObjectName(QStringLiteral("pivotView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterArea);
    // A stretch of 1 gives the view all the height the filter strip leaves.
    layout->addWidget(m_view, 1);

    m_overlay = new PivotWaitOverlay(this);
    m_overlay->hide();
    m_overlayTimer.setSingleShot(true);
    m_overlayTimer.setInterval(OverlayAfterMs);
    connect(&m_overlayTimer, &QTimer::timeout, this, [this] {
        // The timer can fire after the work has ended or while the grid is off screen, and then
        // nothing is shown. The overlay is hidden first so that grab() pictures the grid itself
        // and not an older overlay.
        if (isBusy() && isVisible()) {
            m_overlay->hide();
            m_overlay->showOver(grab());
        }
    });

    connect(m_reader, &PivotDataSetReader::finished, this, &PivotGrid::inputRead);
    connect(m_reader, &PivotDataSetReader::failed, this, [this](std::exception_ptr error) {
        // Part of the records would give wrong sums: the grid is left empty.
        m_input.reset();
        // With no input, recompute adds up an empty PivotInput, so the sums on screen are cleared
        // before the error is reported.
        recompute();
        showError(error);
    });
    // m_result is still null here, so this builds an empty layout for the first paint.
    relayout();
}

PivotGrid::~PivotGrid()
{
    // A computation still running finds itself outdated and stops.
    m_latest->store(++m_generation);
}

void PivotGrid::setFields(const PivotFields &fields)
{
    m_fields = fields;
    fieldsChanged();
}

const PivotField &PivotGrid::field(const QString &name) const
{
    const int index = PivotEngine::fieldIndex(m_fields, name);
    // Unlike the setters below, which quietly ignore an unknown name, this throws, because there
    // is no field to return a reference to.
    if (index < 0)
        throw std::invalid_argument("PivotGrid: no field " + name.toStdString());
    return m_fields.at(index);
}

bool PivotGrid::moveField(const QString &name, PivotArea area, const QString &before)
{
    const int index = PivotEngine::fieldIndex(m_fields, name);
    // An empty or unknown before name gives index -1. A move the engine refuses leaves the fields
    // as they were and starts no computation.
    if (index < 0 || !PivotEngine::moveField(m_fields, index, area, PivotEngine::fieldIndex(m_fields, before)))
        return false;
    fieldsChanged();
    return true;
}

void PivotGrid::setFieldVisible(const QString &name, bool visible)
{
    const int index = PivotEngine::fieldIndex(m_fields, name);
    // Setting the same value again returns early and costs no recomputation. setHiddenValues has
    // no such check and always recomputes for a known field.
    if (index < 0 || m_fields.at(index).visible == visible)
        return;
    m_fields[index].visible = visible;
    fieldsChanged();
}

void PivotGrid::setHiddenValues(const QString &name, const QList<QVariant> &values)
{
    const int index = PivotEngine::fieldIndex(m_fields, name);
    if (index < 0)
        return;
    m_fields[index].hiddenValues = values;
    fieldsChanged();
}

void PivotGrid::setDescending(const QString &name, bool descending)
{
    const int index = PivotEngine::fieldIndex(m_fields, name);
    if (index < 0 || m_fields.at(index).descending == descending)
        return;
    m_fields[index].descending = descending;
    fieldsChanged();
}

void PivotGrid::beginUpdate()
{
    ++m_updateDepth;
}

void PivotGrid::endUpdate()
{
    // Updates nest. Only the outermost endUpdate runs a pending change, and an unmatched endUpdate
    // at depth 0 does nothing. Example: begin, begin, setFieldVisible, end (depth 1, nothing
    // runs), end (depth 0, one fieldsChanged).
    if (m_updateDepth > 0 && --m_updateDepth == 0 && m_pendingRecompute)
        fieldsChanged();
}

void PivotGrid::fieldsChanged()
{
    // Inside an update only the flag is set. endUpdate later replays this whole function once.
    if (m_updateDepth > 0) {
        m_pendingRecompute = true;
        return;
    }
    m_pendingRecompute = false;
    for (PivotArea a : {PivotArea::Filter, PivotArea::Data, PivotArea::Column, PivotArea::Row})
        area(a)->refresh();
    // The dataset is being opened anew: the records read then are added up as arranged now.
    if (m_syncQueued)
        return;
    // A field the records were copied without (one bound to a column not read) needs the
    // records read again.
    if (m_set && m_set->isActive() && m_input) {
        // A visible field, or a field's sort column, that exists in the dataset but is missing
        // from the copied records forces a full re-read. The incomplete records are dropped so
        // that nothing is summed from them.
        for (const PivotField &f : std::as_const(m_fields))
            if ((f.visible && m_input->columnIndex(f.column) < 0 && m_set->fieldIndex(f.column) >= 0)
                || (!f.sortColumn.isEmpty() && m_input->columnIndex(f.sortColumn) < 0 && m_set->fieldIndex(f.sortColumn) >= 0)) {
                m_input.reset();
                m_reader->start(m_set, m_fields);
                updateBusy();
                return;
            }
    }
    if (m_reader->isReading()) {
        // The records being read are added up as arranged when they are all in; only a
        // column the reading leaves out makes it start again.
        if (!m_reader->covers(m_fields))
            m_reader->start(m_set, m_fields);
        updateBusy();
        return;
    }
    // The records are in hand, or there are none, so only the sums need redoing.
    recompute();
}

void PivotGrid::detachDataSet()
{
    // Disconnecting first keeps a reset of the old dataset from reaching this grid. Clearing
    // m_syncQueued turns any sync already queued into a no-op, and stopping the reader drops a
    // read of the old rows.
    for (const QMetaObject::Connection &c : std::as_const(m_setConnections))
        disconnect(c);
    m_setConnections.clear();
    m_set = nullptr;
    m_syncQueued = false;
    m_reader->stop();
}

void PivotGrid::setDataSet(DataSet *set)
{
    detachDataSet();
    m_set = set;
    if (set) {
        // destroyed is routed here as well. m_set is a QPointer, so by the time the queued sync
        // runs it is null and the grid is emptied.
        m_setConnections << connect(set, &RecordSet::reset, this, &PivotGrid::dataSetReset)
                         << connect(set, &QObject::destroyed, this, &PivotGrid::dataSetReset);
    }
    // A null set also goes through the queued sync, which then clears the records.
    dataSetReset();
}

void PivotGrid::setInput(std::shared_ptr<const PivotInput> input)
{
    // Detaching makes the given records the only source, so a later reset of the old dataset
    // cannot replace them.
    detachDataSet();
    m_input = std::move(input);
    recompute();
}

// The dataset was opened, closed or re-read: its rows are no longer what was copied. A
// window closes it and opens it on a new statement in one go, so what to show is decided
// once the dust has settled, and the last picture stays until then.
void PivotGrid::dataSetReset()
{
    // The reader is stopped at once so that records from before the reset are not delivered.
    // Further resets before the queued call runs return at the flag check and merge into one sync.
    m_reader->stop();
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    updateBusy();
    QMetaObject::invokeMethod(this, &PivotGrid::syncWithDataSet, Qt::QueuedConnection);
}

void PivotGrid::syncWithDataSet()
{
    // waitForResult may already have run the sync. The queued call then finds the flag cleared and
    // does nothing.
    if (!m_syncQueued)
        return;
    m_syncQueued = false;
    if (m_set && m_set->isActive()) {
        m_reader->start(m_set, m_fields);
        updateBusy();
    } else {
        // A closed or destroyed dataset leaves no records, so the grid adds up nothing and shows
        // empty.
        m_input.reset();
        recompute();
    }
}

void PivotGrid::inputRead(std::shared_ptr<const PivotInput> input)
{
    m_input = std::move(input);
    recompute();
}

void PivotGrid::recompute()
{
    // Increment, then publish. A worker started for an earlier number now sees latest differ from
    // its own, and its stop check turns true.
    const quint64 generation = ++m_generation;
    m_latest->store(generation);
    m_computing = true;
    updateBusy();
    // Each request gets its own watcher, parented to the grid. The watcher deletes itself once its
    // result has been handed to computed.
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // m_watcher tracks only the newest watcher. An older one finishing must not clear it, or
        // waitForResult would lose the watcher it has to wait on.
        if (m_watcher == watcher)
            m_watcher = nullptr;
        computed(generation, watcher->result());
    });
    m_watcher = watcher;
    // The worker has its own copies: the records (shared, never changed once read) and
    // the fields as they are now.
    std::shared_ptr<const PivotInput> input = m_input ? m_input : std::make_shared<const PivotInput>();
    // Everything the worker uses is captured by value, and the lambda never touches the grid. Any
    // exception, including the engine's Stopped, is carried back in Outcome instead of leaving the
    // thread.
    watcher->setFuture(QtConcurrent::run([input, fields = m_fields, latest = m_latest, generation, gate = workerGate()]() -> Outcome {
        try {
            if (gate)
                gate();
            auto result = std::make_shared<const PivotResult>(
                PivotEngine::compute(*input, fields, [&] { return latest->load() != generation; }));
            return {std::move(result), nullptr};
        } catch (...) {
            return {nullptr, std::current_exception()};
        }
    }));
}

void PivotGrid::computed(quint64 generation, const Outcome &outcome)
{
    if (generation != m_generation)
        return;   // a newer request is on its way; this one's result is out of date
    // m_computing is cleared only by the latest request, so isBusy stays true while a newer
    // computation is in flight.
    m_computing = false;
    if (outcome.error) {
        // On failure the old result is dropped as well, so the grid shows empty rather than sums
        // for another arrangement.
        m_result.reset();
        relayout();
        updateBusy();
        try {
            std::rethrow_exception(outcome.error);
        } catch (const PivotEngine::Stopped &) {
            // Only an outdated computation is stopped, and its result never gets here.
        } catch (...) {
            showError(std::current_exception());
        }
        return;
    }
    m_result = outcome.result;
    relayout();
    updateBusy();
}

void PivotGrid::relayout()
{
    // The layout is rebuilt from the result and the collapsed set, so expanding or collapsing
    // needs no recomputation. With no result the layout is empty.
    m_layout = PivotLayout(m_result, m_expansion);
    m_view->refresh();
    m_view->viewport()->update();
    emit resultShown();
}

bool PivotGrid::isBusy() const
{
    return m_syncQueued || m_reader->isReading() || m_computing;
}

void PivotGrid::updateBusy()
{
    const bool busy = isBusy();
    // Only changes of state act. The timer starts once when work begins and not on each new
    // request, so a chain of quick requests still shows the overlay 250 ms after the first.
    if (busy == m_wasBusy)
        return;
    m_wasBusy = busy;
    if (busy) {
        m_overlayTimer.start();
    } else {
        m_overlayTimer.stop();
        m_overlay->hide();
    }
    emit busyChanged(busy);
}

void PivotGrid::waitForResult()
{
    // A sync that is still queued runs now, so the reader has started before finish is called.
    if (m_syncQueued)
        syncWithDataSet();
    m_reader->finish();
    // The loop ends when the newest computation's result has been handed over, or when there is no
    // watcher to wait on.
    while (m_computing && m_watcher) {
        QFutureWatcher<Outcome> *watcher = m_watcher;
        watcher->waitForFinished();
        // The result reaches the grid through the event loop, a moment after the worker
        // is done; take it now.
        QApplication::sendPostedEvents(watcher);
        // If the finished notice had not yet been posted, m_watcher still holds this watcher. A
        // short sleep follows, then the loop tries again.
        if (m_watcher == watcher)
            QThread::msleep(1);
    }
}

void PivotGrid::showError(std::exception_ptr error)
{
    // The stored exception is rethrown inside ErrorGuard::run, with the grid's window, so that it
    // is handled there.
    ErrorGuard::run(window(), [&] { std::rethrow_exception(error); });
}

bool PivotGrid::isExpanded(PivotArea side, int node) const
{
    // Node 0, a node out of range, or no result at all counts as expanded. Collapsed groups are
    // stored by path key rather than node number.
    if (!m_result || node <= 0 || node >= m_result->axis(side).nodeCount())
        return true;
    return !m_expansion.collapsed(side).contains(m_result->axis(side).pathKey(node));
}

void PivotGrid::setExpanded(PivotArea side, int node, bool expanded)
{
    // The same range check keeps keys for invalid nodes out of the set.
    if (!m_result || node <= 0 || node >= m_result->axis(side).nodeCount())
        return;
    const QString key = m_result->axis(side).pathKey(node);
    if (expanded)
        m_expansion.collapsed(side).remove(key);
    else
        m_expansion.collapsed(side).insert(key);
    relayout();
}

void PivotGrid::setFieldExpanded(const QString &name, bool expanded)
{
    if (!m_result)
        return;
    const int index = PivotEngine::fieldIndex(m_fields, name);
    for (PivotArea side : {PivotArea::Row, PivotArea::Column}) {
        const PivotAxis &axis = m_result->axis(side);
        // A field that is not on this side gives level -1, and that side is skipped.
        const qsizetype level = axis.fields().indexOf(index);
        if (level < 0)
            continue;
        for (int n = 1; n < axis.nodeCount(); ++n) {
            // Only nodes at this field's level that have children are groups; leaves are never put
            // in the collapsed set.
            if (axis.node(n).level != level || axis.node(n).children.empty())
                continue;
            if (expanded)
                m_expansion.collapsed(side).remove(axis.pathKey(n));
            else
                m_expansion.collapsed(side).insert(axis.pathKey(n));
        }
    }
    relayout();
}

void PivotGrid::setFilterAreaVisible(bool visible)
{
    m_filterArea->setVisible(visible);
}

bool PivotGrid::isFilterAreaVisible() const
{
    return !m_filterArea->isHidden();
}

PivotFilterPopup *PivotGrid::openValueFilter(const QString &name)
{
    const int index = PivotEngine::fieldIndex(m_fields, name);
    if (index < 0 || m_fields.at(index).area == PivotArea::Data || !m_fields.at(index).visible)
        return nullptr;
    PivotFieldButton *button = area(m_fields.at(index).area)->button(name);
    auto *popup = new PivotFilterPopup(this, name, this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // The drop-down opens below the field's button if there is one, otherwise at the grid's top
    // left.
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : mapToGlobal(QPoint(0, 0));
    popup->move(at);
    popup->show();
    return popup;
}

void PivotGrid::setWorkerGate(std::function<void()> gate)
{
    workerGate() = std::move(gate);
}

PivotFieldArea *PivotGrid::area(PivotArea which) const
{
    // The filter strip belongs to the grid; the other three areas live in the view.
    return which == PivotArea::Filter ? m_filterArea : m_view->area(which);
}

QWidget *PivotGrid::waitOverlay() const
{
    return m_overlay;
}
