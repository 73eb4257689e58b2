#pragma once

#include <QString>
#include <QVariant>

class QCollator;

// The values a pivot groups by are the data layer's value types (qint64, Money, QDate,
// QString, double, bool, QDateTime, QTime) or null. These are the few things the pivot
// does with them.
namespace PivotValue {

// The Turkish collator that orders texts ("Ç" after "C", "ı" before "i"). Each thread
// needs its own: pass the one made for the work at hand to compare().
QCollator turkishCollator();

// Null first, then numbers by value (integers, amounts and floats compare as numbers),
// dates and times by value, texts the Turkish way; values of different kinds by kind.
int compare(const QVariant &a, const QVariant &b, const QCollator &collator);
// Exactly the same value (the same kind and the same value; texts by their characters).
bool same(const QVariant &a, const QVariant &b);

// The text a value is shown with: dates and numbers as the program shows them, null as
// an empty text.
QString text(const QVariant &value);

// A text that stands for the value alone, of its kind: for keeping which groups the user
// collapsed over recomputations.
QString key(const QVariant &value);

} // namespace PivotValue
