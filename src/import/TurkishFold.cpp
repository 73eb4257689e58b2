#include "TurkishFold.h"

QString foldTurkish(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The two capital I's first: QChar::toLower would turn both into a dotted i.
        switch (c.unicode()) {
        case 0x0130: c = u'i'; break;        // İ
        case u'I': c = QChar(0x0131); break; // I → ı
        default: c = c.toLower(); break;
        }
        switch (c.unicode()) {
        case 0x00E7: out += u'c'; break;     // ç
        case 0x011F: out += u'g'; break;     // ğ
        case 0x0131: out += u'i'; break;     // ı
        case 0x00F6: out += u'o'; break;     // ö
        case 0x015F: out += u's'; break;     // ş
        case 0x00FC: out += u'u'; break;     // ü
        case 0x00E2: out += u'a'; break;     // â (as in "kâr")
        case 0x00EE: out += u'i'; break;     // î
        case 0x00FB: out += u'u'; break;     // û
        case 0x0307: break;                  // a combining dot left by a decomposed İ
        default: out += c; break;
        }
    }
    return out.simplified();
}
