#include "CellParsers.h"

#include <algorithm>

#include <QRegularExpression>

namespace {

bool isSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

// The number part of a cell with its sign, currency and spaces taken away. Sets negative
// for "-x", "x-" and "(x)".
QString stripAmount(const QString &cell, bool &negative)
{
    QString s;
    for (QChar c : cell)
        if (!isSpace(c))
            s += c;
    negative = false;
    // The currency may stand before or after the number.
    static const QRegularExpression currency(QStringLiteral("^(TL|TRY|₺|[A-Z]{3})|(TL|TRY|₺|[A-Z]{3})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    s.remove(currency);
    if (s.startsWith(u'(') && s.endsWith(u')')) {
        negative = true;
        s = s.mid(1, s.size() - 2);
    }
    s.remove(currency);   // "(₺1.234,56)" or "-TL 5" once the sign is gone
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-') != negative;
        s.remove(0, 1);
    } else if (s.endsWith(u'-')) {
        negative = !negative;
        s.chop(1);
    }
    s.remove(currency);
    return s;
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

NumberForm detectNumberForm(const QStringList &amountCells)
{
    // Each cell votes only where its form is certain: both separators (the last is the
    // decimal one), a separator twice (grouping), or one separator not followed by exactly
    // three digits (a decimal one).
    int turkish = 0;
    int english = 0;
    for (const QString &cell : amountCells) {
        bool negative = false;
        const QString s = stripAmount(cell, negative);
        const qsizetype dot = s.lastIndexOf(u'.');
        const qsizetype comma = s.lastIndexOf(u',');
        if (dot >= 0 && comma >= 0) {
            (comma > dot ? turkish : english)++;
        } else if (s.count(u'.') > 1) {
            ++turkish;
        } else if (s.count(u',') > 1) {
            ++english;
        } else if (comma >= 0 && s.size() - comma - 1 != 3) {
            ++turkish;
        } else if (dot >= 0 && s.size() - dot - 1 != 3) {
            ++english;
        }
    }
    return english > turkish ? NumberForm::English : NumberForm::Turkish;
}

std::optional<Money> parseAmount(const QString &cell, NumberForm form)
{
    bool negative = false;
    const QString s = stripAmount(cell, negative);
    const QChar decimal = form == NumberForm::Turkish ? u',' : u'.';
    const QChar group = form == NumberForm::Turkish ? u'.' : u',';

    const qsizetype point = s.indexOf(decimal);
    if (point >= 0 && s.indexOf(decimal, point + 1) >= 0)
        return std::nullopt;
    const QString whole = point >= 0 ? s.left(point) : s;
    const QString fraction = point >= 0 ? s.mid(point + 1) : QString();
    if (point >= 0 && !allDigits(fraction))
        return std::nullopt;
    if (fraction.size() > 18)
        return std::nullopt;

    QString digits;
    if (whole.isEmpty()) {
        if (point < 0)
            return std::nullopt;
        digits = QStringLiteral("0");   // ",5"
    } else {
        const QStringList groups = whole.split(group);
        if (!allDigits(groups.first()))
            return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3 || !allDigits(groups[i]) || groups.first().size() > 3)
                return std::nullopt;
        digits = groups.join(QString());
    }

    bool ok = false;
    const qint64 value = (digits + fraction).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    try {
        const Money m = Money::fromScaled(value, static_cast<int>(fraction.size()));
        return negative ? -m : m;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString currencyOfCell(const QString &cell)
{
    static const QRegularExpression code(QStringLiteral("(?:^|[^A-Za-z])(TL|TRY|₺|[A-Z]{3})(?:$|[^A-Za-z])"));
    const QString trimmed = cell.trimmed();
    if (trimmed == QStringLiteral("₺") || trimmed.compare(QStringLiteral("TL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("TRY");
    const QRegularExpressionMatch m = code.match(trimmed);
    if (!m.hasMatch())
        return {};
    const QString found = m.captured(1);
    return found == QStringLiteral("TL") || found == QStringLiteral("₺") ? QStringLiteral("TRY") : found;
}

bool isCurrencyCode(const QString &code)
{
    return code.size() == 3 && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

std::optional<QDate> dateOfSerial(qint64 days)
{
    // Excel's day 60 is 29 February 1900, which never was; before it, it counts one day more
    // than the calendar. Day 2958465 is 31 December 9999.
    if (days < 1 || days == 60 || days > 2958465)
        return std::nullopt;
    return days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
}

std::optional<QDate> parseDate(const QString &cell)
{
    const QString s = cell.trimmed();
    // A spreadsheet serial, a fraction for the time. Fewer than three digits would be days
    // of early 1900, which no statement holds; "13.12" is more likely a date without a year.
    static const QRegularExpression serial(QStringLiteral("^(\\d{3,7})(?:[.,]\\d+)?$"));
    if (const QRegularExpressionMatch m = serial.match(s); m.hasMatch())
        return dateOfSerial(m.captured(1).toLongLong());

    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{4}|\\d{2})(?:[ T]+(.*))?$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})([./-])(\\d{1,2})\\2(\\d{1,2})(?:[ T]+(.*))?$"));
    int day = 0, month = 0, year = 0;
    QString time;
    if (const QRegularExpressionMatch m = dayFirst.match(s); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(3).toInt();
        year = m.captured(4).toInt();
        // Two-digit years in a bank statement are this century's: statements go back a few
        // years, never to the 1900s.
        if (m.captured(4).size() == 2)
            year += 2000;
        time = m.captured(5);
    } else if (const QRegularExpressionMatch m = yearFirst.match(s); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(3).toInt();
        day = m.captured(4).toInt();
        time = m.captured(5);
    } else {
        return std::nullopt;
    }
    // The time is not kept, but a cell with a broken one is not a clean date either.
    static const QRegularExpression clock(QStringLiteral("^([01]?\\d|2[0-3]):[0-5]\\d(?::[0-5]\\d(?:[.,]\\d+)?)?$"));
    if (!time.isEmpty() && !clock.match(time.trimmed()).hasMatch())
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
