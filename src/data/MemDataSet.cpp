/*
 * Holds a single record in memory behind the RecordSet interface. Fields are added first, then
 * open() makes one null slot per field. edit() copies the record into a buffer, setValue() changes
 * only that buffer, and post() makes it the record while cancel() drops it; value() reads the
 * buffer while editing and the record otherwise.
 */
#include "MemDataSet.h"

#include "DataError.h"
#include "FieldValue.h"

#include <firebird/Interface.h>

MemDataSet::MemDataSet(QString name, QObject *parent)
    : RecordSet(std::move(name), parent)
{
}

void MemDataSet::addField(const QString &name, FieldType type, int size)
{
    FieldInfo f;
    f.name = name;
    f.type = type;
    switch (type) {
    case FieldType::Integer: f.sqlType = SQL_INT64; break;
    // Scale -4 keeps four decimal places in a 64-bit integer, so 12.5 is stored as 125000.
    case FieldType::Numeric: f.sqlType = SQL_INT64; f.scale = -4; break;
    case FieldType::Float: f.sqlType = SQL_DOUBLE; break;
    case FieldType::Date: f.sqlType = SQL_TYPE_DATE; break;
    case FieldType::Time: f.sqlType = SQL_TYPE_TIME; break;
    case FieldType::Timestamp: f.sqlType = SQL_TIMESTAMP; break;
    case FieldType::Boolean: f.sqlType = SQL_BOOLEAN; break;
    case FieldType::Text: case FieldType::Memo:
        f.sqlType = SQL_VARYING;
        f.charLength = static_cast<unsigned>(size);
        // The byte length allows four bytes per character: a size of 10 gives 40.
        f.length = static_cast<unsigned>(size) * 4;
        break;
    }
    // Types other than text take their byte length from FieldValue::rawSize.
    f.length = f.length ? f.length : FieldValue::rawSize(f);
    m_fields.append(f);
    rebuildFieldIndex();
}

void MemDataSet::open()
{
    if (m_state != State::Inactive)
        return;
    // No record exists until the first post, so the first edit is an Insert.
    m_record.assign(m_fields.size(), QVariant());
    m_hasRecord = false;
    m_state = State::Browse;
    emit reset();
    emit stateChanged(m_state);
}

void MemDataSet::close()
{
    if (m_state == State::Inactive)
        return;
    m_record.clear();
    m_buffer.clear();
    m_hasRecord = false;
    m_state = State::Inactive;
    emit reset();
    emit stateChanged(m_state);
}

void MemDataSet::edit()
{
    if (isEditing())
        return;
    if (m_state == State::Inactive)
        throw DataError(QStringLiteral("%1 açık değil.").arg(name()));
    m_buffer = m_record;
    // The buffer starts as a copy of the record, or all nulls before the first post.
    m_state = m_hasRecord ? State::Edit : State::Insert;
    emit stateChanged(m_state);
    if (m_state == State::Insert)
        emit currentChanged(0);
}

void MemDataSet::post()
{
    if (!isEditing())
        return;
    m_record = std::move(m_buffer);
    m_buffer.clear();
    m_hasRecord = true;
    m_state = State::Browse;
    emit rowChanged(0);
    emit stateChanged(m_state);
}

void MemDataSet::cancel()
{
    if (!isEditing())
        return;
    m_buffer.clear();
    m_state = State::Browse;
    emit rowChanged(0);
    emit stateChanged(m_state);
}

QVariant MemDataSet::value(int column) const
{
    // An out-of-range column reads as an invalid QVariant instead of throwing.
    const std::vector<QVariant> &values = isEditing() ? m_buffer : m_record;
    return (column >= 0 && column < static_cast<int>(values.size())) ? values[column] : QVariant();
}

void MemDataSet::setValue(int column, const QVariant &value)
{
    requireEditing();
    const FieldInfo &f = m_fields.at(column);
    QVariant v = FieldValue::canonical(f, value);
    // The limit counts characters after canonical conversion; a value that is too long throws and
    // leaves the buffer unchanged.
    if (f.isText() && f.charLength > 0 && v.toString().size() > static_cast<qsizetype>(f.charLength))
        throw DataError(QStringLiteral("Girilen metin, alanın alabileceğinden uzun."),
                        QStringLiteral("%1 alanı en çok %2 karakter alır.").arg(f.name).arg(f.charLength));
    m_buffer.at(column) = std::move(v);
    emit fieldChanged(column);
}
