#pragma once

#include <QString>

class QCollator;

// Text compared and matched the Turkish way: "ç" after "c", "ı" before "i", and "I" the
// capital of "ı" while "İ" is the capital of "i". Plain QtCore, so that the grids, the
// statement readers and the ledger search share one folding.
namespace TurkishText {

const QCollator &collator();

// Lower case by the Turkish rules (İ→i, I→ı), one character for one: for case-insensitive
// matching that keeps the marks ("ÖZEL" and "özel" alike, "ozel" apart).
QString folded(const QString &text);

// Folded and without the marks (ç→c, ğ→g, ı→i, ö→o, ş→s, ü→u, â→a, î→i, û→u), spaces
// collapsed and the ends trimmed: "AÇIKLAMA", "Açıklama" and "Aciklama" all give
// "aciklama".
QString plain(const QString &text);

// The two forms side by side, character for character, for matching a word that keeps
// some marks: `lowered` is folded, `unmarked` the same without the marks. Combining marks
// (the dot of a decomposed "İ") are left out of both, so both have the same length.
void foldBoth(const QString &text, QString &lowered, QString &unmarked);

// Whether the folded character carries a mark that plain() takes away (ç, ğ, ı, ö, ş, ü,
// â, î, û).
bool isMarked(QChar folded);

} // namespace TurkishText
