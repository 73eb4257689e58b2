#include "DataSetRowSource.h"

#include "DataSet.h"

DataSetRowSource::DataSetRowSource(DataSet &dataSet, QObject *parent)
    : GridRowSource(parent), m_dataSet(dataSet)
{
    connect(&dataSet, &RecordSet::reset, this, &GridRowSource::reset);
    connect(&dataSet, &RecordSet::rowsAppended, this, &GridRowSource::rowsAppended);
    connect(&dataSet, &RecordSet::rowInserted, this, &GridRowSource::rowInserted);
    connect(&dataSet, &RecordSet::rowRemoved, this, &GridRowSource::rowRemoved);
    connect(&dataSet, &RecordSet::rowChanged, this, &GridRowSource::rowChanged);
    connect(&dataSet, &RecordSet::currentChanged, this, &GridRowSource::currentChanged);
    connect(&dataSet, &RecordSet::fieldChanged, this, &GridRowSource::fieldChanged);
}

bool DataSetRowSource::isActive() const
{
    return m_dataSet.isActive();
}

int DataSetRowSource::fieldCount() const
{
    return m_dataSet.fieldCount();
}

const FieldInfo &DataSetRowSource::fieldInfo(int field) const
{
    return m_dataSet.fieldInfo(field);
}

int DataSetRowSource::fieldIndex(const QString &name) const
{
    return m_dataSet.fieldIndex(name);
}

int DataSetRowSource::fetchedCount() const
{
    return m_dataSet.fetchedCount();
}

bool DataSetRowSource::fetchedAll() const
{
    return m_dataSet.fetchedAll();
}

bool DataSetRowSource::ensureRow(int row)
{
    return m_dataSet.ensureRow(row);
}

void DataSetRowSource::fetchAll()
{
    m_dataSet.fetchAll();
}

QVariant DataSetRowSource::valueAt(int row, int field) const
{
    return m_dataSet.valueAt(row, field);
}

int DataSetRowSource::currentRow() const
{
    return m_dataSet.currentRow();
}

void DataSetRowSource::moveTo(int row)
{
    m_dataSet.moveTo(row);
}

bool DataSetRowSource::isEditing() const
{
    return m_dataSet.isEditing();
}

void DataSetRowSource::setValue(int field, const QVariant &value)
{
    if (!m_dataSet.isEditing())
        m_dataSet.edit();
    m_dataSet.setValue(field, value);
}

void DataSetRowSource::post()
{
    m_dataSet.post();
}

void DataSetRowSource::cancel()
{
    m_dataSet.cancel();
}
