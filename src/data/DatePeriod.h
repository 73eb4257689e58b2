#pragma once

#include <QDate>
#include <QString>

// A filter's period, "İlk Tarih" to "Son Tarih", as the lists and reports take it: either
// end may be left empty, which leaves the period open on that side; both empty means every
// date. A first date after the last is refused rather than giving an empty result that
// looks like a ledger without records.
namespace DatePeriod {

// "İlk tarih son tarihten büyük olamaz."
QString reversedMessage();

// Both ends given and the first after the last.
bool isReversed(const QDate &first, const QDate &last);

// The condition on column for the period, as one statement line beginning " and ":
// " and COLUMN between 'first' and 'last'", " and COLUMN >= 'first'", " and COLUMN <= 'last'",
// or an empty text when neither end is given. Dates go in as literals in the program's own
// date format (day first), which the database reads day, month, year; a null QDate is an
// empty end.
QString condition(const QString &column, const QDate &first, const QDate &last);

// Day `day` (1 to 31) of the month, or the month's last day when it has fewer: what
// "every month on the 31st" means in February, without carrying into March. The
// instalment plans and the recurring entries fall due by it alike.
QDate dayOfMonth(int year, int month, qint64 day);

} // namespace DatePeriod
