#pragma once

#include "Money.h"

#include <QString>

// The largest amount, either sign, that one record may carry. The reports add the amounts
// of a whole ledger as Money (ten-thousandths in 64 bits, about 922 trillion): below a
// billion a record, more than 900,000 records of the largest amount still add up, where an
// amount near the column's own limit overflowed a report's sum with two records. Cards
// and the instalment entry refuse anything larger.
namespace AmountLimit {

inline constexpr Money largest = Money::fromRaw(9'999'999'999'900);   // 999.999.999,99

inline bool allows(Money amount)
{
    return amount <= largest && -largest <= amount;
}

// "Tutar en fazla 999.999.999,99 olabilir."
QString refusal();

} // namespace AmountLimit
