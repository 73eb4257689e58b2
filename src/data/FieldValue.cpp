/*
 * Converts field values between three forms: whatever a window hands in, the one canonical
 * QVariant type each column kind keeps, and the fixed-size bytes of a Firebird message. typeFor
 * picks the FieldType from a message column's SQL type and scale. That FieldType then chooses the
 * branch in every other function, while sqlType decides the byte width. Values are expected to
 * pass through canonical before text or encodeRaw, which read them with the accessor of the kind
 * and do not check. Failed conversions and values too large for a column throw DataError naming
 * the field, and all text follows the process-wide Formats settings.
 */
#include "FieldValue.h"

#include "DataError.h"
#include "FbApi.h"
#include "Formats.h"
#include "Money.h"

#include <firebird/Interface.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace FieldValue {
namespace {

// Throws DataError quoting the input's text, the reason and the field name; [[noreturn]] lets the
// switch branches of canonical end on it without a return.
[[noreturn]] void fail(const FieldInfo &info, const QString &what, const QVariant &input)
{
    throw DataError(QStringLiteral("'%1' %2 (%3 alanı).").arg(input.toString(), what, info.name));
}

// Used both for numbers wider than the column's integer and for MoneyOverflow, so every range
// failure gives the same message.
[[noreturn]] void outOfRange(const FieldInfo &info)
{
    throw DataError(QStringLiteral("Girilen sayı, alanın alabileceği aralığın dışında (%1 alanı).").arg(info.name));
}

// An invalid QVariant, a null one or an empty QString count as null. A string of blanks is not
// null here and goes on to the parsers of the kind.
bool isNullInput(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

// Booleans give 0 or 1 and integer types pass unchanged. Finite doubles within about ±9.2e18 are
// rounded to nearest, so 2.5 gives 3, and the bound keeps llround inside qint64. Anything else is
// read through its text, first as a plain integer and then as a Money amount converted by
// toScaled(0).
std::optional<qint64> toInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return v.toLongLong();
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            return std::nullopt;
        return std::llround(d);
    }
    default:
        break;
    }
    // Money is recognised by its user type before its text is tried, so Money's own scaling
    // decides the integer.
    if (v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>()) {
        const Money m = v.value<Money>();
        return m.toScaled(0);
    }
    // Text such as " 42 " is trimmed and read as 42; text that is not a plain integer gets a
    // second chance as a Money amount.
    const QString s = v.toString().trimmed();
    bool ok = false;
    const qint64 i = s.toLongLong(&ok);
    if (ok)
        return i;
    if (auto m = Money::parse(s))
        return m->toScaled(0);
    return std::nullopt;
}

// Money passes unchanged, integers and booleans become whole amounts, and doubles go through
// Money::fromDouble. Text is left to Money::parse, whose nullopt means not an amount.
// MoneyOverflow from these calls is caught by canonical and reported as out of range.
std::optional<Money> toMoney(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Money::fromScaled(v.toBool() ? 1 : 0, 0);
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return Money::fromScaled(v.toLongLong(), 0);
    case QMetaType::Double: case QMetaType::Float:
        return Money::fromDouble(v.toDouble());
    default:
        return Money::parse(v.toString());
    }
}

std::optional<double> toDouble(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toDouble();
    switch (v.typeId()) {
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return v.toDouble();
    default:
        break;
    }
    if (auto m = Money::parse(v.toString()))
        return m->toDouble();
    return std::nullopt;
}

// The configured time separator is turned into ':' first, so one set of patterns serves any
// setting. Patterns are tried in order and the first valid QTime wins; "14:05:09.250" matches only
// the last one.
std::optional<QTime> parseTime(const QString &text)
{
    QString s = text.trimmed();
    s.replace(Formats::settings().timeSeparator, u':');
    for (const char *f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH:mm:ss.zzz"}) {
        const QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

// Every timestamp this file builds is UTC, so a wall-clock moment that a summer-time change skips
// in local time still exists.
QDateTime makeTimestamp(const QDate &d, const QTime &t)
{
    return QDateTime(d, t, Qt::UTC);
}

// The first blank splits date from time: "05.03.2023" alone gives midnight, and "05.03.2023 14:05"
// gives 14:05:00. A bad part on either side gives nullopt.
std::optional<QDateTime> parseTimestamp(const QString &text)
{
    const QString s = text.trimmed();
    const qsizetype blank = s.indexOf(u' ');
    const auto date = Formats::textToDate(blank < 0 ? s : s.left(blank));
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return makeTimestamp(*date, QTime(0, 0));
    const auto time = parseTime(s.mid(blank + 1));
    if (!time)
        return std::nullopt;
    return makeTimestamp(*date, *time);
}

// Up to 15 significant digits, so 0.1 prints as 0.1 rather than its binary expansion. The '.' Qt
// always writes is then swapped for the configured separator: 1234.5 becomes "1234,5" under the
// defaults, with no thousands grouping.
QString doubleText(double d)
{
    QString s = QString::number(d, 'g', 15);
    s.replace(u'.', Formats::settings().decimalSeparator);
    return s;
}

} // namespace

// Integer types at scale 0 are plain integers. Scales -1 to -4 fit Money's fixed decimals, so
// NUMERIC(18,2) (scale -2) is Numeric while scale -6 falls back to Float. SQL types without a case
// here, such as SQL_TEXT and SQL_VARYING, are text.
FieldType typeFor(unsigned sqlType, int scale)
{
    switch (sqlType) {
    case SQL_SHORT: case SQL_LONG: case SQL_INT64:
        if (scale == 0)
            return FieldType::Integer;
        return scale >= -4 ? FieldType::Numeric : FieldType::Float;
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT:
        return FieldType::Float;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::Timestamp;
    case SQL_BLOB:
        // The schema has text blobs only; a binary one would read as its bytes.
        return FieldType::Memo;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return FieldType::Text;
    }
}

// Null input gives the null QVariant before the kind is looked at, so every branch below sees a
// value. Each branch returns exactly one type per kind, which text and encodeRaw rely on.
QVariant canonical(const FieldInfo &info, const QVariant &input)
{
    if (isNullInput(input))
        return {};
    switch (info.type) {
    case FieldType::Integer: {
        const auto i = toInteger(input);
        if (!i)
            fail(info, QStringLiteral("geçerli bir tam sayı değil"), input);
        return QVariant::fromValue<qint64>(*i);
    }
    case FieldType::Numeric: {
        std::optional<Money> m;
        // MoneyOverflow is reported as out of range rather than as a bad amount, so "too large"
        // and "not a number" stay distinct for the user.
        try {
            m = toMoney(input);
        } catch (const MoneyOverflow &) {
            outOfRange(info);
        }
        if (!m)
            fail(info, QStringLiteral("geçerli bir tutar değil"), input);
        return QVariant::fromValue(*m);
    }
    case FieldType::Float: {
        const auto d = toDouble(input);
        if (!d)
            fail(info, QStringLiteral("geçerli bir sayı değil"), input);
        return *d;
    }
    case FieldType::Date: {
        // An invalid QDate becomes null rather than an error, and a QDateTime keeps only its date.
        if (input.typeId() == QMetaType::QDate)
            return input.toDate().isValid() ? input : QVariant();
        if (input.typeId() == QMetaType::QDateTime)
            return input.toDateTime().date();
        const auto d = Formats::textToDate(input.toString());
        if (!d)
            fail(info, QStringLiteral("geçerli bir tarih değil"), input);
        return *d;
    }
    case FieldType::Time: {
        if (input.typeId() == QMetaType::QTime)
            return input;
        // A QDateTime gives its time of day; any other input is parsed as text with the configured
        // separator.
        if (input.typeId() == QMetaType::QDateTime)
            return input.toDateTime().time();
        const auto t = parseTime(input.toString());
        if (!t)
            fail(info, QStringLiteral("geçerli bir saat değil"), input);
        return *t;
    }
    case FieldType::Timestamp: {
        // A QDateTime is rebuilt in UTC from its own date and time fields, which keeps the
        // wall-clock reading instead of converting the instant. A QDate becomes that day at
        // midnight.
        if (input.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = input.toDateTime();
            return makeTimestamp(dt.date(), dt.time());
        }
        if (input.typeId() == QMetaType::QDate)
            return makeTimestamp(input.toDate(), QTime(0, 0));
        const auto dt = parseTimestamp(input.toString());
        if (!dt)
            fail(info, QStringLiteral("geçerli bir tarih ve saat değil"), input);
        return *dt;
    }
    case FieldType::Boolean: {
        // After trimming, text must be True or False in any case, or exactly 1 or 0; "yes" or "2"
        // fail.
        if (input.typeId() == QMetaType::Bool)
            return input;
        const QString s = input.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
            return false;
        fail(info, QStringLiteral("geçerli bir evet/hayır değeri değil"), input);
    }
    // Values of other types become the text the windows would show: Money by its toString, dates
    // by the date format, doubles by doubleText, booleans as True or False. A result that is still
    // empty becomes null, matching isNullInput's empty-text rule.
    case FieldType::Text:
    case FieldType::Memo: {
        QString s;
        if (input.userType() == qMetaTypeId<Money>())
            s = input.value<Money>().toString();
        else if (input.typeId() == QMetaType::QDate)
            s = Formats::dateToText(input.toDate());
        else if (input.typeId() == QMetaType::Double)
            s = doubleText(input.toDouble());
        else if (input.typeId() == QMetaType::Bool)
            s = input.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            s = input.toString();
        if (s.isEmpty())
            return {};
        return s;
    }
    }
    // Reached only when info.type holds a value outside the enum's named kinds.
    return {};
}

// Reads the value with the accessor of the kind, so it expects what canonical produced; for
// example, a Numeric field must hold Money.
QString text(const FieldInfo &info, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (info.type) {
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Numeric:
        return v.value<Money>().toString();
    case FieldType::Float:
        return doubleText(v.toDouble());
    case FieldType::Date:
        return Formats::dateToText(v.toDate());
    case FieldType::Time:
        return Formats::timeToText(v.toTime());
    case FieldType::Timestamp:
        return Formats::dateTimeToText(v.toDateTime());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    }
    return {};
}

// Byte widths of the fixed-size Firebird message types; every other SQL type gives 0.
unsigned rawSize(const FieldInfo &info)
{
    switch (info.sqlType) {
    case SQL_SHORT: return 2;
    case SQL_LONG: case SQL_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: return 4;
    case SQL_INT64: case SQL_DOUBLE: case SQL_D_FLOAT: case SQL_TIMESTAMP: return 8;
    case SQL_BOOLEAN: return 1;
    default: return 0;
    }
}

namespace {

// Reads a native-endian integer of the width the SQL type implies. Any type other than SHORT and
// LONG is read as 8 bytes. memcpy avoids unaligned access into the message buffer.
qint64 readInt(unsigned sqlType, const unsigned char *src)
{
    switch (sqlType) {
    case SQL_SHORT: { qint16 v; std::memcpy(&v, src, 2); return v; }
    case SQL_LONG: { qint32 v; std::memcpy(&v, src, 4); return v; }
    default: { qint64 v; std::memcpy(&v, src, 8); return v; }
    }
}

// Narrows to the column's width and throws rather than truncating: 40000 does not fit a SMALLINT,
// whose maximum is 32767.
void writeInt(const FieldInfo &info, qint64 value, unsigned char *dst)
{
    switch (info.sqlType) {
    case SQL_SHORT: {
        if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
            outOfRange(info);
        const qint16 v = static_cast<qint16>(value);
        std::memcpy(dst, &v, 2);
        break;
    }
    case SQL_LONG: {
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            outOfRange(info);
        const qint32 v = static_cast<qint32>(value);
        std::memcpy(dst, &v, 4);
        break;
    }
    default:
        std::memcpy(dst, &value, 8);
    }
}

// Firebird counts days from its own epoch; adding FbApi::IscDateToJulianDay turns that count into
// the Julian day QDate takes.
QDate dateFromIsc(qint32 isc)
{
    return QDate::fromJulianDay(isc + FbApi::IscDateToJulianDay);
}

qint32 iscFromDate(const FieldInfo &info, const QDate &d)
{
    // Firebird takes years 1 to 9999.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throw DataError(QStringLiteral("Girilen tarih geçerli tarih aralığının dışında (%1 alanı).").arg(info.name));
    // Subtracts the same offset dateFromIsc adds, so a date in range round-trips unchanged.
    return static_cast<qint32>(d.toJulianDay() - FbApi::IscDateToJulianDay);
}

QTime timeFromIsc(quint32 t)
{
    // Firebird times are in tenths of a millisecond, so dividing by 10 drops the last digit:
    // 14:05:09.1234 reads as 14:05:09.123.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

quint32 iscFromTime(const QTime &t)
{
    // 14:05:09 is 50709000 ms since midnight and is stored as 507090000. A whole day, 864000000,
    // fits easily in quint32.
    return static_cast<quint32>(t.msecsSinceStartOfDay()) * 10u;
}

} // namespace

// Text and memo fall to the default and give a null QVariant, since their bytes are not a
// fixed-size value.
QVariant decodeRaw(const FieldInfo &info, const unsigned char *src)
{
    switch (info.type) {
    case FieldType::Integer:
        return QVariant::fromValue<qint64>(readInt(info.sqlType, src));
    case FieldType::Numeric:
        // The stored integer is the value times 10^-scale: 12345 in a scale -2 column is 123.45,
        // so it becomes Money with 2 decimals.
        return QVariant::fromValue(Money::fromScaled(readInt(info.sqlType, src), -info.scale));
    case FieldType::Float:
        if (info.sqlType == SQL_FLOAT) {
            float f;
            std::memcpy(&f, src, 4);
            return static_cast<double>(f);
        }
        if (info.sqlType == SQL_DOUBLE || info.sqlType == SQL_D_FLOAT) {
            double d;
            std::memcpy(&d, src, 8);
            return d;
        }
        // Scaled integers finer than Money are read as doubles: 1234567 at scale -6 gives
        // 1.234567, subject to binary rounding.
        return readInt(info.sqlType, src) * std::pow(10.0, info.scale);
    case FieldType::Date: {
        qint32 d;
        std::memcpy(&d, src, 4);
        return dateFromIsc(d);
    }
    case FieldType::Time: {
        quint32 t;
        std::memcpy(&t, src, 4);
        return timeFromIsc(t);
    }
    case FieldType::Timestamp: {
        qint32 d;
        quint32 t;
        std::memcpy(&d, src, 4);
        std::memcpy(&t, src + 4, 4);
        return makeTimestamp(dateFromIsc(d), timeFromIsc(t));
    }
    case FieldType::Boolean:
        return *src != 0;
    default:
        return {};
    }
}

// Converts with toLongLong, value<Money>, toDate and the like without checking types, so it
// expects a canonical value. Text and memo write nothing.
void encodeRaw(const FieldInfo &info, const QVariant &v, unsigned char *dst)
{
    switch (info.type) {
    case FieldType::Integer:
        writeInt(info, v.toLongLong(), dst);
        break;
    case FieldType::Numeric:
        try {
            // Money is rescaled to the column's decimals before narrowing, so 123.45 at scale -2
            // is written as 12345. An overflow in toScaled is reported like any other range error.
            writeInt(info, v.value<Money>().toScaled(-info.scale), dst);
        } catch (const MoneyOverflow &) {
            outOfRange(info);
        }
        break;
    case FieldType::Float:
        if (info.sqlType == SQL_FLOAT) {
            const float f = static_cast<float>(v.toDouble());
            std::memcpy(dst, &f, 4);
        } else if (info.sqlType == SQL_DOUBLE || info.sqlType == SQL_D_FLOAT) {
            const double d = v.toDouble();
            std::memcpy(dst, &d, 8);
        } else {
            // Stores round(value × 10^-scale), so 1.2345678 at scale -6 becomes 1234568. The
            // finite and ±9.2e18 check keeps llround inside qint64 before writeInt narrows
            // further.
            const double scaled = v.toDouble() * std::pow(10.0, -info.scale);
            if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
                outOfRange(info);
            writeInt(info, std::llround(scaled), dst);
        }
        break;
    case FieldType::Date: {
        // iscFromDate also rejects an invalid date, so a null QDate reaching here throws rather
        // than writing a count.
        const qint32 d = iscFromDate(info, v.toDate());
        std::memcpy(dst, &d, 4);
        break;
    }
    case FieldType::Time: {
        const quint32 t = iscFromTime(v.toTime());
        std::memcpy(dst, &t, 4);
        break;
    }
    case FieldType::Timestamp: {
        const QDateTime dt = v.toDateTime();
        // Both halves are converted before either is written, so a date out of range throws with
        // dst untouched.
        const qint32 d = iscFromDate(info, dt.date());
        const quint32 t = iscFromTime(dt.time());
        std::memcpy(dst, &d, 4);
        std::memcpy(dst + 4, &t, 4);
        break;
    }
    case FieldType::Boolean:
        *dst = v.toBool() ? 1 : 0;
        break;
    default:
        break;
    }
}

} // namespace FieldValue
