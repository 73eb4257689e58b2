#pragma once

#include "FieldInfo.h"

#include <QVariant>

// The conversions between what windows hand a field (text as typed, numbers, dates,
// Money) and the one value type each column kind keeps, and between that value and the
// bytes of Firebird's messages. Every dataset, query and in-memory record uses these, so
// a value reads and writes the same way wherever it is bound.
namespace FieldValue {

// The value type of the kind: qint64, Money, double, QDate, QTime, QDateTime, QString or
// bool; a null QVariant for null. Empty text is null. Throws DataError (Turkish) when the
// input cannot be converted.
QVariant canonical(const FieldInfo &info, const QVariant &input);

// The text form the windows read: dates as dd.mm.yyyy, decimals with ",", booleans as
// "True"/"False", null as the empty text.
QString text(const FieldInfo &info, const QVariant &canonicalValue);

// Fixed-size message storage (every kind but text and memo).
unsigned rawSize(const FieldInfo &info);
QVariant decodeRaw(const FieldInfo &info, const unsigned char *src);
// Throws DataError when the value does not fit the column (a number out of range).
void encodeRaw(const FieldInfo &info, const QVariant &canonicalValue, unsigned char *dst);

// Describes a message column of the given Firebird type.
FieldType typeFor(unsigned sqlType, int scale);

} // namespace FieldValue
