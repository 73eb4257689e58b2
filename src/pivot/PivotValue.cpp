/*
 * Orders, compares, shows and keys pivot values. compare() and same() first sort a value into a
 * kind, ranking unlike kinds by that order and settling like ones by a rule per kind. Numbers of
 * any type meet in compareNumbers(), which both use. text() and key() switch on the exact type
 * instead.
 */
#include "PivotValue.h"

#include "Formats.h"
#include "Money.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

// The order of kinds when values of different kinds meet (they do not in a column of the
// ledger, but the order must be total).
enum Kind { Null, Number, Moment, Time, Text, Other };

Kind kindOf(const QVariant &v)
{
    if (v.isNull())
        return Null;
    switch (v.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    // A bool ranks as a number and reads as 0 or 1, so true and the integer 1 compare equal.
    case QMetaType::Bool:
        return Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Moment;
    case QMetaType::QTime:
        return Time;
    case QMetaType::QString:
        return Text;
    default:
        return v.userType() == qMetaTypeId<Money>() ? Number : Other;
    }
}

bool isMoney(const QVariant &v)
{
    return v.userType() == qMetaTypeId<Money>();
}

bool isWhole(const QVariant &v)
{
    const int t = v.userType();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::ULongLong
        || t == QMetaType::Bool;
}

template <class T>
int order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A double on either side sends both sides through doubles: the int 3 against the double 2.5 gives
// 3.0 and 2.5, so 1. Integers, bools and amounts stay exact.
int compareNumbers(const QVariant &a, const QVariant &b)
{
    // Exact where both sides are exact: integers and amounts compare as amounts.
    const bool exactA = isWhole(a) || isMoney(a);
    const bool exactB = isWhole(b) || isMoney(b);
    if (exactA && exactB) {
        if (isWhole(a) && isWhole(b))
            return order(a.toLongLong(), b.toLongLong());
        try {
            // Money::fromScaled with a scale of 0 can throw MoneyOverflow, which is caught below.
            const Money ma = isMoney(a) ? a.value<Money>() : Money::fromScaled(a.toLongLong(), 0);
            const Money mb = isMoney(b) ? b.value<Money>() : Money::fromScaled(b.toLongLong(), 0);
            return order(ma, mb);
        } catch (const MoneyOverflow &) {
            // An integer beyond the range of amounts: the doubles below still order them.
        }
    }
    const double da = isMoney(a) ? a.value<Money>().toDouble() : a.toDouble();
    const double db = isMoney(b) ? b.value<Money>().toDouble() : b.toDouble();
    return order(da, db);
}

QDateTime momentOf(const QVariant &v)
{
    // A plain date stands for the start of its day in UTC, so it equals a date-time at UTC
    // midnight of that day.
    return v.userType() == QMetaType::QDate ? v.toDate().startOfDay(Qt::UTC) : v.toDateTime();
}

} // namespace

QCollator PivotValue::turkishCollator()
{
    return QCollator(QLocale(QLocale::Turkish, QLocale::Turkey));
}

int PivotValue::compare(const QVariant &a, const QVariant &b, const QCollator &collator)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    switch (ka) {
    case Null:
        return 0;
    case Number:
        return compareNumbers(a, b);
    case Moment:
        if (a.userType() == QMetaType::QDate && b.userType() == QMetaType::QDate)
            return order(a.toDate().toJulianDay(), b.toDate().toJulianDay());
        return order(momentOf(a), momentOf(b));
    case Time:
        return order(a.toTime(), b.toTime());
    case Text: {
        // The collator may answer any negative or positive number; it is folded to -1 or 1 so that
        // every branch returns -1, 0 or 1.
        const int byCollator = collator.compare(a.toString(), b.toString());
        // Texts the collator takes as equal ("a" and "A" under some settings) stay apart.
        return byCollator != 0 ? (byCollator < 0 ? -1 : 1) : order(a.toString(), b.toString());
    }
    case Other:
        // Values of other types order by their text, so two with equal texts compare equal.
        return order(a.toString(), b.toString());
    }
    return 0;
}

bool PivotValue::same(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Across types only numbers can match: the int 2 and the double 2.0 are the same, while a date
    // and a date-time at one moment are not, though compare() finds them equal.
    if (a.userType() != b.userType())
        return kindOf(a) == Number && kindOf(b) == Number && compareNumbers(a, b) == 0;
    if (isMoney(a))
        return a.value<Money>() == b.value<Money>();
    return a == b;
}

QString PivotValue::text(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.userType()) {
    case QMetaType::QDate:
        return Formats::dateToText(value.toDate());
    case QMetaType::QDateTime:
        return Formats::dateTimeToText(value.toDateTime());
    case QMetaType::QTime:
        return Formats::timeToText(value.toTime());
    case QMetaType::Double:
        return Formats::formatNumber(QString(), value.toDouble());
    default:
        if (isMoney(value))
            return value.value<Money>().toString();
        return value.toString();
    }
}

// Each key starts with a letter for its type group, so the integer 5 gives "i5" and the text "5"
// gives "t5". Bools share the integer letter, with true giving "i1".
QString PivotValue::key(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("n");
    switch (value.userType()) {
    case QMetaType::QDate:
        return QStringLiteral("d") + QString::number(value.toDate().toJulianDay());
    case QMetaType::QDateTime:
        // A date-time keys by its instant, so one instant written in two time zones gets the same
        // key.
        return QStringLiteral("m") + QString::number(value.toDateTime().toMSecsSinceEpoch());
    case QMetaType::QTime:
        return QStringLiteral("h") + QString::number(value.toTime().msecsSinceStartOfDay());
    case QMetaType::QString:
        return QStringLiteral("t") + value.toString();
    default:
        if (isMoney(value))
            return QStringLiteral("a") + QString::number(value.value<Money>().raw());
        if (isWhole(value))
            return QStringLiteral("i") + QString::number(value.toLongLong());
        return QStringLiteral("o") + value.toString();
    }
}
