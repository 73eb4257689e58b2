// Amounts and dates as the user types them, under the separators and date orders the
// program may be set to. Any text parses or is refused without fault; what parses is
// shown and read again as the same amount or date.
//
// Input: a byte choosing the settings, then the typed text in UTF-8.

#include "Formats.h"
#include "FuzzSupport.h"
#include "Money.h"

#include <array>

namespace {

struct Setting
{
    QChar decimalSeparator;
    QChar thousandSeparator;
    const char *shortDateFormat;
    QChar dateSeparator;
};

constexpr std::array<Setting, 6> kSettings = {{
    {u',', u'.', "dd/mm/yyyy", u'.'},   // the program's own
    {u'.', u',', "mm/dd/yyyy", u'/'},
    {u',', u' ', "yyyy/mm/dd", u'-'},
    {u',', u'.', "d/m/yy", u'.'},
    {u'.', u'\'', "dd/mm/yyyy", u'/'},
    {u',', u'.', "yy/m/d", u'-'},
}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Reader input(data, size);
    const Setting &setting = kSettings[input.byte() % kSettings.size()];
    const QString text = QString::fromUtf8(input.rest());

    FormatSettings settings;
    settings.decimalSeparator = setting.decimalSeparator;
    settings.thousandSeparator = setting.thousandSeparator;
    settings.shortDateFormat = QString::fromLatin1(setting.shortDateFormat);
    settings.dateSeparator = setting.dateSeparator;
    Formats::setSettings(settings);
    const QString detail = settings.shortDateFormat + QLatin1Char(' ') + fuzz::shown(text);

    if (const std::optional<Money> amount = Money::parse(text)) {
        FUZZ_CHECK(Money::parse(amount->toString()) == amount, detail);
        const QString grouped = Formats::formatNumber(QStringLiteral("#,##0.####"), *amount);
        FUZZ_CHECK(Money::parse(grouped) == amount, detail + QStringLiteral(" as ") + grouped);
        // The range is symmetric: every amount typed can be typed negated.
        FUZZ_CHECK(Money::parse(Formats::formatNumber(QString(), -*amount)) == -*amount, detail);
    }

    if (const std::optional<QDate> date = Formats::textToDate(text)) {
        FUZZ_CHECK(date->isValid(), detail);
        const QString shown = Formats::dateToText(*date);
        // A two-digit year reads as 1950..2049 and can show no other.
        const bool twoDigitYear = !settings.shortDateFormat.contains(QStringLiteral("yyyy"));
        if (!twoDigitYear || (date->year() >= 1950 && date->year() <= 2049))
            FUZZ_CHECK(Formats::textToDate(shown) == date, detail + QStringLiteral(" as ") + shown);
    }
    return 0;
}
