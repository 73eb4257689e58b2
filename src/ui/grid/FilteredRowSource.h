#pragma once

#include "GridRowSource.h"

#include <functional>
#include <vector>

class DataSet;

// The rows of a dataset that pass a test, as the rows of a grid: read-only, and read on
// demand like the dataset's own, so that a grid shows the first rows that pass while the
// dataset still has rows to give. A test the database cannot make (a search by words
// folded the Turkish way) thus costs no more than reading the rows.
class FilteredRowSource : public GridRowSource
{
    Q_OBJECT
public:
    // keep: whether the dataset's row (fetched) is shown.
    FilteredRowSource(DataSet &dataSet, std::function<bool(int row)> keep, QObject *parent = nullptr);

    DataSet &dataSet() const { return m_dataSet; }
    // The dataset's row shown at the row.
    int dataSetRow(int row) const;

    bool isActive() const override;
    int fieldCount() const override;
    const FieldInfo &fieldInfo(int field) const override;
    int fieldIndex(const QString &name) const override;
    int fetchedCount() const override;
    bool fetchedAll() const override;
    bool ensureRow(int row) override;
    void fetchAll() override;
    void readMore(int count, int milliseconds) override;
    QVariant valueAt(int row, int field) const override;
    int currentRow() const override;
    void moveTo(int row) override;
    bool isEditing() const override { return false; }
    void setValue(int, const QVariant &) override {}
    void post() override {}
    void cancel() override {}

private:
    void restart();
    // Tests the dataset's rows until `count` pass or none is left, or (given) the time
    // is up.
    void scanUntil(int count, int milliseconds = -1);
    int rowOf(int dataSetRow) const;

    DataSet &m_dataSet;
    std::function<bool(int)> m_keep;
    std::vector<int> m_rows;          // the dataset's rows that passed, in its order
    int m_tested = 0;                 // the dataset's rows tested so far
};
