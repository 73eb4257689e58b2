#pragma once

#include <QString>

class QCollator;

// Text comparison the Turkish way: "ç" after "c", "ı" before "i", and "I" the capital of
// "ı" while "İ" is the capital of "i".
namespace TurkishText {

const QCollator &collator();
// Lower case by the Turkish rules, for case-insensitive matching.
QString folded(const QString &text);

} // namespace TurkishText
