/*
 * Builds a column-by-column record store. The constructor fixes the columns and their kinds,
 * reserve() sizes their vectors, and appendRow() adds one value per column in that order. Key
 * columns turn each value into a small id through idFor(), which keeps each distinct value once in
 * values and finds it again through a lookup table chosen by the value's type. Amount columns
 * store each value's raw Money next to a separate null flag.
 */
#include "PivotInput.h"

#include "PivotValue.h"

#include <QDate>
#include <QTime>

#include <limits>
#include <stdexcept>

// Only the name and kind are copied and every table starts empty; a name given twice is kept
// twice, and columnIndex() finds the first.
PivotInput::PivotInput(const QList<Column> &columns)
{
    m_columns.reserve(static_cast<size_t>(columns.size()));
    for (const Column &c : columns) {
        Data d;
        d.name = c.name;
        d.kind = c.kind;
        m_columns.push_back(std::move(d));
    }
}

// Scans in construction order, so the first column that matches without regard to case wins.
int PivotInput::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Only the vectors of the column's own kind are reserved; the distinct-value tables grow as new
// values turn up.
void PivotInput::reserve(int rows)
{
    for (Data &c : m_columns) {
        if (c.kind == ColumnKind::Key) {
            c.ids.reserve(static_cast<size_t>(rows));
        } else {
            c.amounts.reserve(static_cast<size_t>(rows));
            c.nulls.reserve(static_cast<size_t>(rows));
        }
    }
}

bool PivotInput::amountIsNull(int column, int row) const
{
    return m_columns[static_cast<size_t>(column)].nulls[static_cast<size_t>(row)];
}

// values must point to at least columnCount() values in column order, and nothing checks the
// length. The record limit is checked before any column is touched.
void PivotInput::appendRow(const QVariant *values)
{
    if (m_rows == std::numeric_limits<int>::max())
        throw std::length_error("PivotInput: too many records");
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Data &c = m_columns[i];
        const QVariant &v = values[i];
        if (c.kind == ColumnKind::Key) {
            c.ids.push_back(idFor(c, v));
        } else {
            // A null stores 0, so sums can add it without a test; the flag next to it keeps a null
            // apart from a real zero.
            c.amounts.push_back(v.isNull() ? 0 : amountOf(v));
            c.nulls.push_back(v.isNull());
        }
    }
    ++m_rows;
}

qint64 PivotInput::amountOf(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<Money>())
        return value.value<Money>().raw();
    switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money::fromScaled(value.toLongLong(), 0).raw();
    default:
        return Money::fromDouble(value.toDouble()).raw();
    }
}

// Ids are positions in column.values, handed out in order of first appearance: the first distinct
// value gets 0, the next 1, and so on.
quint32 PivotInput::idFor(Data &column, const QVariant &value)
{
    const auto add = [&column, &value] {
        column.values.append(value);
        return static_cast<quint32>(column.values.size() - 1);
    };
    // Every null shares one id, made when the first null arrives.
    if (value.isNull()) {
        if (column.nullId < 0)
            column.nullId = add();
        return static_cast<quint32>(column.nullId);
    }
    // A column holds one kind of value; should another kind turn up, it goes by its key
    // text, so that a day never meets an integer of the same number.
    qint64 number = 0;
    bool isNumber = true;
    // Integers, dates (as Julian day), times (as milliseconds since midnight) and Money (raw)
    // become one qint64, so equal values find the same hash entry.
    switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        number = value.toLongLong();
        break;
    case QMetaType::QDate:
        number = value.toDate().toJulianDay();
        break;
    case QMetaType::QTime:
        number = value.toTime().msecsSinceStartOfDay();
        break;
    default:
        if (value.userType() == qMetaTypeId<Money>())
            number = value.value<Money>().raw();
        else
            isNumber = false;
    }
    // The first number-like value fixes the type the numbers table holds. After an Int first, a
    // later QDate fails the type test below and goes to the key-text table.
    if (isNumber && column.numberType == 0)
        column.numberType = value.userType();
    if (isNumber && value.userType() == column.numberType) {
        const auto found = column.numbers.constFind(number);
        if (found != column.numbers.constEnd())
            return *found;
        const quint32 id = add();
        column.numbers.insert(number, id);
        return id;
    }
    // Strings are keyed by their own text and other types by PivotValue::key(), in a separate
    // table, so a string never shares an id with another value that has the same key text.
    const bool isText = value.userType() == QMetaType::QString;
    QHash<QString, quint32> &table = isText ? column.texts : column.others;
    const QString key = isText ? value.toString() : PivotValue::key(value);
    const auto found = table.constFind(key);
    if (found != table.constEnd())
        return *found;
    const quint32 id = add();
    table.insert(key, id);
    return id;
}
