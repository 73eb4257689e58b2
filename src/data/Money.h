#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>
#include <stdexcept>

class MoneyOverflow : public std::overflow_error
{
public:
    using std::overflow_error::overflow_error;
};

// An exact amount: a 64-bit count of ten-thousandths, the scale of the Windows currency
// type the ledgers were kept with. Every amount between the database and the screen is
// a Money, so sums and conversions never pick up binary rounding error.
class Money
{
public:
    static constexpr qint64 Scale = 10000;
    static constexpr int Decimals = 4;   // Scale == 10^Decimals

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    // value × 10^-scale (a NUMERIC column's integer and scale), scale 0..18; more than
    // four decimals round half away from zero. A scale outside 0..18 is a programming
    // error and throws std::invalid_argument.
    static Money fromScaled(qint64 value, int scale);
    // Rounds the shortest decimal text of v (not its binary expansion) half away from
    // zero to four decimals. Throws MoneyOverflow on NaN, infinities and out of range.
    static Money fromDouble(double v);
    // Text as the user types it, with the process-wide separators: "1.234,5", "-1234,50",
    // " 12 ". Thousands separators in the integer part are ignored; more than four
    // decimals round half away from zero. Empty, invalid or out of range => nullopt.
    static std::optional<Money> parse(const QString &text);

    constexpr qint64 raw() const { return m_raw; }
    // The amount × 10^scale as an integer (for a NUMERIC column of that scale), scale
    // 0..18, rounding half away from zero when scale < 4. Throws MoneyOverflow.
    qint64 toScaled(int scale) const;
    double toDouble() const;
    // Plain text with the process-wide decimal separator, no grouping, no trailing
    // zeros: "1234,5", "-0,25", "12", "0".
    QString toString() const;

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    // Checked arithmetic: a result out of range throws MoneyOverflow.
    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, qint64 factor);
    friend Money operator*(qint64 factor, Money a) { return a * factor; }

    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr std::strong_ordering operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}

    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Money)
