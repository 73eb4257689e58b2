#pragma once

#include "Money.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The process-wide number, date and time settings. The defaults are the Turkish values
// the main window sets at start, so nothing depends on the machine's locale.
struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    // Delphi style: d, dd, m, mm, yy, yyyy (letters in either case); "/" stands for
    // dateSeparator; any other character is written as it stands.
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QChar dateSeparator = u'.';
    // h/hh/H/HH hours (24-hour), m/mm or n/nn minutes, s/ss seconds; ":" stands for
    // timeSeparator; any other character is written as it stands.
    QString longTimeFormat = QStringLiteral("HH:mm:ss");
    QChar timeSeparator = u':';

    friend bool operator==(const FormatSettings &, const FormatSettings &) = default;
};

// The text conversions every window shares. The SQL date literals of the lists and
// reports are made with dateToText too, so they always read the way dates are shown.
namespace Formats {

const FormatSettings &settings();
void setSettings(const FormatSettings &s);

// "05.03.2023" under the defaults; an invalid or null date gives "".
QString dateToText(const QDate &d);
// Day, month and year in the order of the short date format, separated by the date
// separator: 1-2 digit day and month, 2 or 4 digit year (00-49 => 20xx, 50-99 => 19xx),
// surrounding blanks ignored. Empty text or an impossible date (31.02.2023) => nullopt.
std::optional<QDate> textToDate(const QString &t);
// "14:05:09" under the defaults; an invalid time gives "".
QString timeToText(const QTime &t);
// Date, a blank and the time; the time is left out when it is exactly midnight, as the
// Windows run-time library does. An invalid value gives "".
QString dateTimeToText(const QDateTime &dt);

// Number patterns such as ",0.00 ;-,0.00 ", " ,0" or "#,##0.00" (see NumberFormat),
// with the process-wide separators. The value is formatted from its exact decimal form.
QString formatNumber(const QString &pattern, const Money &v);
QString formatNumber(const QString &pattern, qint64 v);
// Formats the shortest decimal text of v, never its binary expansion; NaN and the
// infinities give "NAN", "INF" and "-INF".
QString formatNumber(const QString &pattern, double v);

} // namespace Formats
