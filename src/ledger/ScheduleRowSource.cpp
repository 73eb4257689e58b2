/*
 * Presents a computed instalment plan to a grid as two read-only fields, a due date and an exact
 * amount. setRows replaces the whole plan, resets the current row and signals the grid to rebuild.
 * The grid then reads values by row and field index and moves the current row through moveTo.
 * Editing calls are accepted and do nothing.
 */
#include "ScheduleRowSource.h"

#include "FieldValue.h"

#include <firebird/Interface.h>

namespace {

enum Field { DueDate, Amount };

// rawSize is called last because it reads the name, type, SQL type and scale already set on f.
FieldInfo describe(const QString &name, FieldType type, unsigned sqlType, int scale)
{
    FieldInfo f;
    f.name = name;
    f.type = type;
    f.sqlType = sqlType;
    f.scale = scale;
    f.length = FieldValue::rawSize(f);
    return f;
}

} // namespace

ScheduleRowSource::ScheduleRowSource(QObject *parent)
    : GridRowSource(parent)
{
    // The amount is a scaled 64-bit integer with Money::Decimals digits after the point, as a
    // negative scale says.
    m_fields = {describe(QStringLiteral("VADE_TARIHI"), FieldType::Date, SQL_TYPE_DATE, 0),
                describe(QStringLiteral("TAKSIT_TUTARI"), FieldType::Numeric, SQL_INT64, -Money::Decimals)};
}

void ScheduleRowSource::setRows(const QList<InstalmentSchedule::Instalment> &rows)
{
    m_rows = rows;
    // An empty plan has no current row (-1); any other plan starts on its first row.
    m_current = m_rows.isEmpty() ? -1 : 0;
    // reset is sent before currentChanged so the grid rebuilds its rows before it moves to the new
    // current one.
    emit reset();
    emit currentChanged(m_current);
}

int ScheduleRowSource::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ScheduleRowSource::valueAt(int row, int field) const
{
    if (row < 0 || row >= fetchedCount())
        return {};
    const InstalmentSchedule::Instalment &instalment = m_rows.at(row);
    if (field == DueDate)
        return instalment.due.isValid() ? QVariant(instalment.due) : QVariant();
    return QVariant::fromValue(instalment.amount);
}

void ScheduleRowSource::moveTo(int row)
{
    // Moving to the row already current, or outside the plan, sends no signal.
    if (row == m_current || row < 0 || row >= fetchedCount())
        return;
    m_current = row;
    emit currentChanged(row);
}
