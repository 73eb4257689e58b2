#pragma once

#include "GridRowSource.h"

class DataSet;

// A Firebird dataset as the rows of a grid.
class DataSetRowSource : public GridRowSource
{
    Q_OBJECT
public:
    explicit DataSetRowSource(DataSet &dataSet, QObject *parent = nullptr);

    DataSet &dataSet() const { return m_dataSet; }

    bool isActive() const override;
    int fieldCount() const override;
    const FieldInfo &fieldInfo(int field) const override;
    int fieldIndex(const QString &name) const override;
    int fetchedCount() const override;
    bool fetchedAll() const override;
    bool ensureRow(int row) override;
    void fetchAll() override;
    QVariant valueAt(int row, int field) const override;
    int currentRow() const override;
    void moveTo(int row) override;
    bool isEditing() const override;
    void setValue(int field, const QVariant &value) override;
    void post() override;
    void cancel() override;

private:
    DataSet &m_dataSet;
};
