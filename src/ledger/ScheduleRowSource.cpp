#include "ScheduleRowSource.h"

#include "FieldValue.h"

#include <firebird/Interface.h>

namespace {

enum Field { DueDate, Amount };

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
    m_fields = {describe(QStringLiteral("VADE_TARIHI"), FieldType::Date, SQL_TYPE_DATE, 0),
                describe(QStringLiteral("TAKSIT_TUTARI"), FieldType::Numeric, SQL_INT64, -Money::Decimals)};
}

void ScheduleRowSource::setRows(const QList<InstalmentSchedule::Instalment> &rows)
{
    m_buffer.reset();
    m_rows = rows;
    m_current = m_rows.isEmpty() ? -1 : 0;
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

QVariant ScheduleRowSource::valueOf(const InstalmentSchedule::Instalment &row, int field)
{
    if (field == DueDate)
        return row.due.isValid() ? QVariant(row.due) : QVariant();
    return QVariant::fromValue(row.amount);
}

QVariant ScheduleRowSource::valueAt(int row, int field) const
{
    if (row < 0 || row >= fetchedCount())
        return {};
    if (row == m_current && m_buffer)
        return valueOf(*m_buffer, field);
    return valueOf(m_rows.at(row), field);
}

void ScheduleRowSource::moveTo(int row)
{
    if (row == m_current || row < 0 || row >= fetchedCount())
        return;
    post();
    m_current = row;
    emit currentChanged(row);
}

void ScheduleRowSource::setValue(int field, const QVariant &value)
{
    if (m_current < 0)
        return;
    const QVariant v = FieldValue::canonical(m_fields.at(field), value);
    if (!m_buffer)
        m_buffer = m_rows.at(m_current);
    if (field == DueDate)
        m_buffer->due = v.toDate();
    else
        m_buffer->amount = v.isNull() ? Money() : v.value<Money>();
    emit fieldChanged(field);
}

void ScheduleRowSource::post()
{
    if (!m_buffer)
        return;
    m_rows[m_current] = *m_buffer;
    m_buffer.reset();
    emit rowChanged(m_current);
}

void ScheduleRowSource::cancel()
{
    if (!m_buffer)
        return;
    m_buffer.reset();
    emit rowChanged(m_current);
}
