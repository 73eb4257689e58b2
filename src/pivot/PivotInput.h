#pragma once

#include "Money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// The records a pivot adds up, copied out of a dataset column by column so that the
// adding up can run on another thread while the dataset goes on with its life.
//
// A key column (what rows and columns are grouped by) keeps each distinct value once and
// one small number per record; an amount column keeps each record's Money. So a year of
// a few hundred thousand records takes a few bytes a record, and grouping compares small
// numbers rather than values.
class PivotInput
{
public:
    enum class ColumnKind { Key, Amount };
    struct Column
    {
        QString name;
        ColumnKind kind = ColumnKind::Key;
    };

    PivotInput() = default;
    explicit PivotInput(const QList<Column> &columns);

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const QString &columnName(int column) const { return m_columns[static_cast<size_t>(column)].name; }
    ColumnKind columnKind(int column) const { return m_columns[static_cast<size_t>(column)].kind; }
    // Without regard to case; -1 when there is no such column.
    int columnIndex(const QString &name) const;
    int rowCount() const { return m_rows; }

    // Appends one record: one value per column, in the data layer's value types (an
    // amount column takes Money, or any number; null adds nothing to a sum).
    void appendRow(const QVariant *values);
    void appendRow(const QList<QVariant> &values) { appendRow(values.constData()); }
    void reserve(int rows);

    // Key columns: the record's value as a number standing for one of values().
    quint32 keyId(int column, int row) const { return m_columns[static_cast<size_t>(column)].ids[static_cast<size_t>(row)]; }
    const QList<QVariant> &keyValues(int column) const { return m_columns[static_cast<size_t>(column)].values; }
    // Amount columns: the record's amount (zero for null) and whether it was null.
    Money amount(int column, int row) const
    {
        return Money::fromRaw(m_columns[static_cast<size_t>(column)].amounts[static_cast<size_t>(row)]);
    }
    bool amountIsNull(int column, int row) const;

private:
    struct Data
    {
        QString name;
        ColumnKind kind = ColumnKind::Key;
        // Key columns
        std::vector<quint32> ids;
        QList<QVariant> values;
        int numberType = 0;                 // the kind of value the numbers table holds
        QHash<qint64, quint32> numbers;     // integers, days, amounts or times by value
        QHash<QString, quint32> texts;      // texts
        QHash<QString, quint32> others;     // anything else, by its key text
        qint64 nullId = -1;
        // Amount columns
        std::vector<qint64> amounts;
        std::vector<bool> nulls;
    };

    quint32 idFor(Data &column, const QVariant &value);
    static qint64 amountOf(const QVariant &value);

    std::vector<Data> m_columns;
    int m_rows = 0;
};
