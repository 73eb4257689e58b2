#pragma once

#include "PivotField.h"
#include "PivotLayout.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "DataSet.h"
class PivotDataSetReader;
class PivotFieldArea;
class PivotFilterPopup;
class PivotInput;
class PivotView;
class PivotWaitOverlay;

// A pivot grid over a dataset: the records' sums with the row fields' values down the
// side, the column fields' values across the top and every total, as the fields are
// arranged. The user drags the fields' headers between the row and column areas and the
// filter area (a strip shown on request: a field there still filters), narrows a field to
// some of its values with the drop-down on its header, orders its values by a click on
// it, and collapses or expands a group by a click on its box.
//
// The records are copied out of the dataset whenever it opens or is re-read, in slices
// from the event loop, and added up on a worker thread; the grid shows its last picture
// meanwhile, under "Lütfen bekleyin..." once that takes more than a quarter of a second,
// and the window answers its user all along. A newer arrangement or newer records make
// an older computation's result worthless: it is dropped. Collapsing and expanding only
// lay the same sums out anew.
class PivotGrid : public QWidget
{
    Q_OBJECT
public:
    explicit PivotGrid(QWidget *parent = nullptr);
    ~PivotGrid() override;

    // The fields and their arrangement.
    void setFields(const PivotFields &fields);
    const PivotFields &fields() const { return m_fields; }
    const PivotField &field(const QString &name) const;
    // Into the area before the field named (none: after the fields already there). False
    // when the field cannot go there (a data field stays a data field).
    bool moveField(const QString &name, PivotArea area, const QString &before = {});
    void setFieldVisible(const QString &name, bool visible);
    void setHiddenValues(const QString &name, const QList<QVariant> &values);
    void setDescending(const QString &name, bool descending);
    // Several changes at once make one computation when the last update ends.
    void beginUpdate();
    void endUpdate();

    // The records: every record of the dataset, read again whenever it opens or is
    // re-read; closed, it leaves the grid empty.
    void setDataSet(DataSet *set);
    DataSet *dataSet() const { return m_set; }
    // Records given as they are, without a dataset.
    void setInput(std::shared_ptr<const PivotInput> input);
    // The records last read; null before any were.
    const PivotInput *input() const { return m_input.get(); }

    // Whether records are being read or added up.
    bool isBusy() const;
    // Reads the rest of the records at once and waits for their sums: what an export of
    // the grid as arranged needs. Throws the data layer's errors.
    void waitForResult();
    std::shared_ptr<const PivotResult> result() const { return m_result; }
    const PivotLayout &layout() const { return m_layout; }

    // Collapsing and expanding a group: a node of the shown result on the row or column side.
    bool isExpanded(PivotArea side, int node) const;
    void setExpanded(PivotArea side, int node, bool expanded);
    // Every group of a row or column field.
    void setFieldExpanded(const QString &name, bool expanded);
    const PivotExpansion &expansion() const { return m_expansion; }

    // The filter area, hidden unless asked for.
    void setFilterAreaVisible(bool visible);
    bool isFilterAreaVisible() const;
    // The width of a field's value filter drop-down.
    void setFilterPopupWidth(int width) { m_filterPopupWidth = width; }
    int filterPopupWidth() const { return m_filterPopupWidth; }

    // Opens the value filter drop-down of the field under its header; null for a field
    // that has none (a data field, or one not shown).
    PivotFilterPopup *openValueFilter(const QString &name);

    // Test seam: a step every computation runs on its worker thread before it adds up,
    // for a test to hold the worker while it looks at the grid; none by default.
    static void setWorkerGate(std::function<void()> gate);

    PivotView *view() const { return m_view; }
    PivotFieldArea *area(PivotArea area) const;
    QWidget *waitOverlay() const;

signals:
    // A new result, or a new layout of it, is on screen.
    void resultShown();
    void busyChanged(bool busy);

private:
    struct Outcome
    {
        std::shared_ptr<const PivotResult> result;
        std::exception_ptr error;
    };

    void detachDataSet();
    void dataSetReset();
    void syncWithDataSet();
    void inputRead(std::shared_ptr<const PivotInput> input);
    void fieldsChanged();
    void recompute();
    void computed(quint64 generation, const Outcome &outcome);
    void relayout();
    void updateBusy();
    void showError(std::exception_ptr error);

    PivotFields m_fields;
    QPointer<DataSet> m_set;
    QList<QMetaObject::Connection> m_setConnections;
    bool m_syncQueued = false;
    PivotDataSetReader *m_reader;
    std::shared_ptr<const PivotInput> m_input;
    std::shared_ptr<const PivotResult> m_result;
    PivotExpansion m_expansion;
    PivotLayout m_layout;

    // Every request for sums gets the next number; only the latest one's result is shown.
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<quint64>> m_latest;
    QFutureWatcher<Outcome> *m_watcher = nullptr;
    bool m_computing = false;
    int m_updateDepth = 0;
    bool m_pendingRecompute = false;
    bool m_wasBusy = false;

    PivotFieldArea *m_filterArea;
    PivotView *m_view;
    PivotWaitOverlay *m_overlay;
    QTimer m_overlayTimer;
    int m_filterPopupWidth = 150;
};
