/*
 * Gives every record set a name, a case-insensitive map from field names to columns and the
 * editing check, and gives Field its typed readers. Subclasses fill the map through
 * rebuildFieldIndex when their field list changes, and field(name) resolves through it. Each typed
 * reader returns a fixed empty value for null. Otherwise it hands a copy of the field's FieldInfo,
 * with the type swapped for the wanted one, to FieldValue::canonical, which does the conversion.
 */
#include "RecordSet.h"

#include "DataError.h"
#include "FieldValue.h"
#include "Money.h"

RecordSet::RecordSet(QString name, QObject *parent)
    : QObject(parent), m_name(std::move(name))
{
    // The QObject's object name is the set's name.
    setObjectName(m_name);
}

int RecordSet::fieldIndex(const QString &name) const
{
    // The name is upper-cased, as the map's keys are.
    return m_fieldIndex.value(name.toUpper(), -1);
}

Field RecordSet::field(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataError(QStringLiteral("%1 içinde %2 alanı yok.").arg(m_name, name));
    return Field(this, i);
}

Field RecordSet::field(int column)
{
    return Field(this, column);
}

void RecordSet::rebuildFieldIndex()
{
    m_fieldIndex.clear();
    // Columns 0 and 3 both named ID: 3 is stored first, then 0 overwrites it, so "id" finds 0.
    for (int i = fieldCount() - 1; i >= 0; --i)   // the first of equal names wins
        m_fieldIndex.insert(fieldInfo(i).name.toUpper(), i);
}

void RecordSet::requireEditing() const
{
    if (!isEditing())
        throw DataError(QStringLiteral("Kayıt düzenleme durumunda değil."),
                        QStringLiteral("%1 düzenleme ya da ekleme durumunda değil.").arg(m_name));
}

QString Field::asString() const
{
    return FieldValue::text(info(), value());
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // info() is a const reference, so the type is changed on a copy and the set's own field
    // description stays as it is.
    FieldInfo asInt = info();
    asInt.type = FieldType::Integer;
    return FieldValue::canonical(asInt, v).toLongLong();
}

Money Field::asMoney() const
{
    const QVariant v = value();
    if (v.isNull())
        return Money();
    FieldInfo asNumeric = info();
    asNumeric.type = FieldType::Numeric;
    return FieldValue::canonical(asNumeric, v).value<Money>();
}

double Field::asDouble() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    FieldInfo asFloat = info();
    asFloat.type = FieldType::Float;
    return FieldValue::canonical(asFloat, v).toDouble();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    FieldInfo asDateField = info();
    asDateField.type = FieldType::Date;
    return FieldValue::canonical(asDateField, v).toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    FieldInfo asTimestamp = info();
    asTimestamp.type = FieldType::Timestamp;
    return FieldValue::canonical(asTimestamp, v).toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    FieldInfo asBool = info();
    asBool.type = FieldType::Boolean;
    return FieldValue::canonical(asBool, v).toBool();
}
