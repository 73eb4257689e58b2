/*
 * Turns dates, times and numbers into text and reads dates back, all under one process-wide
 * FormatSettings that settings() exposes and setSettings() replaces. The date and time writers
 * walk their Delphi-style format letter by letter. Each run of the same letter chooses a field and
 * its width, and every other character is copied, with '/' or ':' replaced by the configured
 * separator. textToDate takes only the order of the short date format's letters. Number formatting
 * turns each value into an exact decimal and hands it, with the current separators, to
 * NumberFormat.
 */
#include "Formats.h"

#include "NumberFormat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A function-local static, so the defaults exist on first use whatever order static objects
// elsewhere are built in.
FormatSettings &current()
{
    static FormatSettings settings;
    return settings;
}

// How often the letter at i repeats, regardless of case: "dd" is 2, "yyyy" 4.
qsizetype runLength(const QString &format, qsizetype i)
{
    const QChar letter = format.at(i).toLower();
    qsizetype n = 1;
    while (i + n < format.size() && format.at(i + n).toLower() == letter)
        ++n;
    return n;
}

QString padded(int value, int width)
{
    // Zero-pads to the width, so padded(5, 2) is "05"; a value wider than the width is not cut.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool isAsciiNumber(const QString &text)
{
    // Only ASCII digits count, so "+5", " 5", other scripts' digits and the empty string all fail
    // before QString::toInt sees them.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString formatExact(const QString &pattern, const ExactDecimal &value)
{
    const FormatSettings &s = current();
    return NumberFormat(pattern).format(value, s.decimalSeparator, s.thousandSeparator);
}

} // namespace

const FormatSettings &Formats::settings()
{
    return current();
}

void Formats::setSettings(const FormatSettings &s)
{
    current() = s;
}

QString Formats::dateToText(const QDate &d)
{
    if (!d.isValid())
        return {};
    const FormatSettings &s = current();
    const QString &format = s.shortDateFormat;
    QString text;
    // For "dd/mm/yyyy" and 5 March 2023, "dd" writes "05", '/' writes '.', "mm" writes "03" and
    // "yyyy" writes "2023". A run of one or two y letters writes the last two year digits; three
    // or more write four.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        if (c == u'd' || c == u'm' || c == u'y') {
            const qsizetype n = runLength(format, i);
            i += n;
            if (c == u'd')
                text += padded(d.day(), n >= 2 ? 2 : 1);
            else if (c == u'm')
                text += padded(d.month(), n >= 2 ? 2 : 1);
            else
                text += n <= 2 ? padded(d.year() % 100, 2) : padded(d.year(), 4);
        } else {
            // Copied characters keep their own case, since c was lowered only for comparing.
            text += c == u'/' ? s.dateSeparator : format.at(i);
            ++i;
        }
    }
    return text;
}

std::optional<QDate> Formats::textToDate(const QString &t)
{
    const FormatSettings &s = current();

    // The order of day, month and year is the order of their first letters in the
    // short date format; letters it lacks follow in day, month, year order.
    std::vector<QChar> order;
    // "yyyy-mm-dd" gives the order y, m, d, while a format holding only "dd/mm" gives d, m and
    // then y from the loop below.
    for (const QChar c : s.shortDateFormat.toLower()) {
        if ((c == u'd' || c == u'm' || c == u'y') && std::find(order.begin(), order.end(), c) == order.end())
            order.push_back(c);
    }
    for (const QChar c : {u'd', u'm', u'y'}) {
        if (std::find(order.begin(), order.end(), QChar(c)) == order.end())
            order.push_back(c);
    }

    // Exactly three parts are required, so "05.03" fails. Outer blanks are trimmed, but a blank
    // inside a part fails isAsciiNumber.
    const QStringList parts = t.trimmed().split(s.dateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const QString &part = parts.at(qsizetype(i));
        if (!isAsciiNumber(part))
            return std::nullopt;
        const int value = part.toInt();
        if (order[i] == u'y') {
            // Two-digit years pivot at 50, so "23" is 2023 and "75" is 1975; years of one or three
            // digits are rejected.
            if (part.size() == 2)
                year = value < 50 ? 2000 + value : 1900 + value;
            else if (part.size() == 4)
                year = value;
            else
                return std::nullopt;
        } else {
            // Day and month take one or two digits. Range checks are left to QDate, which rejects
            // month 13 or 31.02.2023.
            if (part.size() > 2)
                return std::nullopt;
            (order[i] == u'd' ? day : month) = value;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString Formats::timeToText(const QTime &t)
{
    if (!t.isValid())
        return {};
    const FormatSettings &s = current();
    const QString &format = s.longTimeFormat;
    QString text;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        // A time has no month, so "m" is always minutes here (Delphi reads it as
        // minutes after an hour token, which is where a time format puts it).
        if (c == u'h' || c == u'm' || c == u'n' || c == u's') {
            const qsizetype n = runLength(format, i);
            i += n;
            // Case is dropped, so 'h' and 'H' both give the 24-hour hour, and each field is one or
            // two digits wide depending on its run.
            const int width = n >= 2 ? 2 : 1;
            if (c == u'h')
                text += padded(t.hour(), width);
            else if (c == u's')
                text += padded(t.second(), width);
            else
                text += padded(t.minute(), width);
        } else {
            text += c == u':' ? s.timeSeparator : format.at(i);
            ++i;
        }
    }
    return text;
}

QString Formats::dateTimeToText(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    QString text = dateToText(dt.date());
    // Only an exact midnight is left out: 00:00:00.500 is not midnight, yet it prints as
    // "05.03.2023 00:00:00", since the time format has no milliseconds.
    if (dt.time() != QTime(0, 0))
        text += u' ' + timeToText(dt.time());
    return text;
}

QString Formats::formatNumber(const QString &pattern, const Money &v)
{
    // Money's raw integer at exponent -Decimals is its exact value, so no binary rounding enters
    // the text.
    return formatExact(pattern, ExactDecimal::fromInteger(v.raw(), -Money::Decimals));
}

QString Formats::formatNumber(const QString &pattern, qint64 v)
{
    return formatExact(pattern, ExactDecimal::fromInteger(v));
}

QString Formats::formatNumber(const QString &pattern, double v)
{
    // fromDouble gives nullopt when v has no decimal form, which leaves only NaN and the
    // infinities to be written as fixed text.
    if (const std::optional<ExactDecimal> exact = ExactDecimal::fromDouble(v))
        return formatExact(pattern, *exact);
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}
