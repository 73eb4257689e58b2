// Number patterns, amounts and doubles: every pattern with every value formats without
// fault, and amounts shown in the plain or the grouped four-decimal pattern read back as
// themselves.
//
// Input: a byte choosing the kind of value, eight bytes of value, then the pattern in
// UTF-8.

#include "Formats.h"
#include "FuzzSupport.h"
#include "Money.h"
#include "NumberFormat.h"

#include <cstring>
#include <limits>

namespace {

QString shownMoney(Money m)
{
    return QString::number(m.raw());
}

void checkAmountReadsBack(Money m)
{
    // Typed amounts keep a symmetric range; the smallest raw value has no positive twin.
    if (m.raw() == std::numeric_limits<qint64>::min())
        return;
    FUZZ_CHECK(Money::parse(m.toString()) == m, shownMoney(m));
    FUZZ_CHECK(Money::parse(Formats::formatNumber(QString(), m)) == m, shownMoney(m));
    const QString grouped = Formats::formatNumber(QStringLiteral("#,##0.0000"), m);
    FUZZ_CHECK(Money::parse(grouped) == m, shownMoney(m) + QStringLiteral(" as ") + grouped);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Reader input(data, size);
    const quint8 kind = input.byte();
    const quint64 word = input.word();
    const QString pattern = QString::fromUtf8(input.rest());

    const NumberFormat format(pattern);
    const std::vector<NumberFormat::Shape> shapes = format.shapes();
    FUZZ_CHECK(!shapes.empty() && shapes.size() <= 3, fuzz::shown(pattern));

    switch (kind % 3) {
    case 0: {
        const Money m = Money::fromRaw(qint64(word));
        Formats::formatNumber(pattern, m);
        checkAmountReadsBack(m);
        break;
    }
    case 1:
        Formats::formatNumber(pattern, qint64(word));
        break;
    case 2: {
        double v;
        static_assert(sizeof v == sizeof word);
        std::memcpy(&v, &word, sizeof v);
        Formats::formatNumber(pattern, v);
        // Up to fifteen significant digits a double holds an amount exactly enough.
        const Money m = Money::fromRaw(qint64(word % 2'000'000'000'000'000) - 1'000'000'000'000'000);
        FUZZ_CHECK(Money::fromDouble(m.toDouble()) == m, shownMoney(m));
        try {
            Money::fromDouble(v);
        } catch (const MoneyOverflow &) {
        }
        break;
    }
    }
    return 0;
}
