#pragma once

#include <QChar>
#include <QString>

// The remembered password in Acilis.ini is not stored in plain text but
// packed like base 64 with an alphabet of our own order: eight bits of each
// character code in turn, six bits a symbol, the last 2 or 4 bits left-aligned
// in a final symbol, no padding. Decoding stops at the first symbol outside
// the alphabet and drops the bits left over at the end. This hides the
// password from a casual look at the file; it is no protection.
//
// That packing only holds character codes up to 255. A password with any
// other character (ğ, ı, ş, İ, Ğ, Ş, emoji...) is stored as a marker outside
// the alphabet followed by the packing of its UTF-8 bytes: the decoder here
// gives it back unchanged, a decoder that knows only the packing stops at the
// marker and yields the empty password.
QString encodePassword(const QString &plain);
QString decodePassword(const QString &stored);

// The alphabet, for checking stored texts by symbol index: -1 for a symbol
// outside it; an index outside 0..63 gives a null character.
int passwordSymbolIndex(QChar symbol);
QChar passwordSymbol(int index);
