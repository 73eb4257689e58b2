/*
 * Converts Money amounts, held as a count of ten-thousandths, to and from scaled integers, doubles
 * and user text, and does their checked arithmetic. The decimal routes, fromDouble and parse, go
 * through ExactDecimal and rawFromDecimal, so both round half away from zero at four decimals and
 * share one range check. The scaled routes, fromScaled and toScaled, multiply or divide by the
 * PowersOfTen table, using checkedMultiply and divideRounded. The arithmetic operators throw
 * MoneyOverflow instead of wrapping.
 */
#include "Money.h"

#include "Formats.h"
#include "NumberFormat.h"

#include <array>
#include <limits>

namespace {

// 10^18 is the largest power of ten a qint64 can hold, so the table and the accepted scales stop
// there.
constexpr int MaxScale = 18;

// Built at compile time: entry i holds 10^i, from 1 up to 10^18.
constexpr std::array<qint64, MaxScale + 1> PowersOfTen = [] {
    std::array<qint64, MaxScale + 1> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

void checkScale(int scale)
{
    if (scale < 0 || scale > MaxScale)
        throw std::invalid_argument("Money: scale must be 0..18");
}

qint64 checkedMultiply(qint64 a, qint64 b)
{
    qint64 result;
    if (__builtin_mul_overflow(a, b, &result))
        throw MoneyOverflow("Money: amount out of range");
    return result;
}

// Integer division rounding half away from zero; divisor > 1, so it cannot overflow.
qint64 divideRounded(qint64 value, qint64 divisor)
{
    // Division truncates toward zero, so the remainder has the sign of value. Comparing it with
    // divisor - remainder tests 2·remainder >= divisor without doubling it. For example, 12350 /
    // 100 gives 123 remainder 50, and 50 >= 50 gives 124. -12350 gives -123 remainder -50, the
    // second test gives -124, and 12345 stays 123.
    const qint64 quotient = value / divisor;
    const qint64 remainder = value % divisor;
    if (remainder >= divisor - remainder)
        return quotient + 1;
    if (-remainder >= divisor + remainder)
        return quotient - 1;
    return quotient;
}

// The range is kept symmetric so that every parsed amount can also be negated.
std::optional<qint64> rawFromDecimal(const ExactDecimal &value)
{
    // toFixed(4) rounds to four decimals, so integer followed by fraction is the value × 10^4
    // written as digits: 12,5 gives "12" + "5000", raw 125000.
    const ExactDecimal::Fixed fixed = value.toFixed(Money::Decimals);
    const std::string digits = fixed.integer + fixed.fraction;
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (const char digit : digits) {
        const quint64 d = quint64(digit - '0');
        // Checks magnitude × 10 + d <= limit before computing it. The limit is the largest qint64,
        // so the smallest qint64 is never produced.
        if (magnitude > (limit - d) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + d;
    }
    return value.negative ? -qint64(magnitude) : qint64(magnitude);
}

} // namespace

Money Money::fromScaled(qint64 value, int scale)
{
    checkScale(scale);
    // A scale of 4 or less multiplies up: 1234 at scale 2 (12.34) becomes 123400. Above 4 it
    // divides with rounding: 1234567 at scale 6 becomes 12346, since the remainder 67 rounds up.
    if (scale <= Decimals)
        return Money(checkedMultiply(value, PowersOfTen[Decimals - scale]));
    return Money(divideRounded(value, PowersOfTen[scale - Decimals]));
}

Money Money::fromDouble(double v)
{
    const std::optional<ExactDecimal> exact = ExactDecimal::fromDouble(v);
    if (!exact)
        throw MoneyOverflow("Money: not a finite number");
    const std::optional<qint64> raw = rawFromDecimal(*exact);
    if (!raw)
        throw MoneyOverflow("Money: amount out of range");
    return Money(*raw);
}

std::optional<Money> Money::parse(const QString &text)
{
    const FormatSettings &settings = Formats::settings();
    const QString trimmed = text.trimmed();
    ExactDecimal value;
    qsizetype i = 0;
    // At most one leading sign; a sign anywhere later fails the character checks below.
    if (i < trimmed.size() && (trimmed[i] == u'-' || trimmed[i] == u'+')) {
        value.negative = trimmed[i] == u'-';
        ++i;
    }
    bool afterPoint = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= u'0' && c <= u'9') {
            // Each digit after the point lowers the exponent, so "12,50" ends as digits 1250 with
            // exponent -2.
            value.digits += char(c.unicode());
            if (afterPoint)
                --value.exponent;
        } else if (c == settings.decimalSeparator && !afterPoint) {
            afterPoint = true;
        } else if (c != settings.thousandSeparator || afterPoint) {
            // Any of these rejects the whole text: a second decimal separator, a thousands
            // separator after the point, or any other character. Thousands separators before the
            // point are skipped wherever they stand.
            return std::nullopt;
        }
    }
    // A lone sign or separator has no digits and is rejected rather than read as zero.
    if (value.digits.empty())
        return std::nullopt;
    const std::optional<qint64> raw = rawFromDecimal(value);
    if (!raw)
        return std::nullopt;
    return Money(*raw);
}

qint64 Money::toScaled(int scale) const
{
    checkScale(scale);
    // Inverse of fromScaled: raw 123400 at scale 2 gives 1234, and raw 12345 at scale 2 gives 123,
    // since 45 is below half of 100.
    if (scale >= Decimals)
        return checkedMultiply(m_raw, PowersOfTen[scale - Decimals]);
    return divideRounded(m_raw, PowersOfTen[Decimals - scale]);
}

double Money::toDouble() const
{
    // One correctly rounded division: exact for every amount below 2^53 ten-thousandths.
    return double(m_raw) / double(Scale);
}

QString Money::toString() const
{
    // Unsigned negation, so that the smallest qint64 still has a magnitude.
    const quint64 magnitude = m_raw < 0 ? 0 - quint64(m_raw) : quint64(m_raw);
    QString text = QString::number(magnitude / quint64(Scale));
    if (m_raw < 0)
        text.prepend(u'-');
    quint64 fraction = magnitude % quint64(Scale);
    if (fraction != 0) {
        int places = Decimals;
        // Strips trailing zeros and shrinks the width to match; the arg field width then pads
        // leading zeros back. For example, raw -2500 gives fraction 25 at 2 places, "-0,25", and
        // raw 5 gives "0,0005".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        text += Formats::settings().decimalSeparator;
        text += QStringLiteral("%1").arg(fraction, places, 10, QLatin1Char('0'));
    }
    return text;
}

Money Money::operator-() const
{
    // The smallest qint64 has no positive counterpart.
    if (m_raw == std::numeric_limits<qint64>::min())
        throw MoneyOverflow("Money: amount out of range");
    return Money(-m_raw);
}

Money &Money::operator+=(Money other)
{
    qint64 result;   // *this stays as it was when the result does not fit
    if (__builtin_add_overflow(m_raw, other.m_raw, &result))
        throw MoneyOverflow("Money: amount out of range");
    m_raw = result;
    return *this;
}

Money &Money::operator-=(Money other)
{
    qint64 result;   // *this stays as it was when the result does not fit
    if (__builtin_sub_overflow(m_raw, other.m_raw, &result))
        throw MoneyOverflow("Money: amount out of range");
    m_raw = result;
    return *this;
}

Money operator*(Money a, qint64 factor)
{
    return Money(checkedMultiply(a.m_raw, factor));
}
