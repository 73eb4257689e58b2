#include "TurkishText.h"

#include <QCollator>
#include <QLocale>

namespace TurkishText {
namespace {

const QLocale &turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// The two capital I's by hand: QChar::toLower would turn both into a dotted i.
QChar lower(QChar c)
{
    switch (c.unicode()) {
    case 0x0130: return u'i';             // İ
    case u'I': return QChar(0x0131);      // I → ı
    default: return c.toLower();
    }
}

QChar unmark(QChar c)
{
    switch (c.unicode()) {
    case 0x00E7: return u'c';             // ç
    case 0x011F: return u'g';             // ğ
    case 0x0131: return u'i';             // ı
    case 0x00F6: return u'o';             // ö
    case 0x015F: return u's';             // ş
    case 0x00FC: return u'u';             // ü
    case 0x00E2: return u'a';             // â (as in "kâr")
    case 0x00EE: return u'i';             // î
    case 0x00FB: return u'u';             // û
    default: return c;
    }
}

// A combining mark left by decomposed text ("I" and a combining dot for "İ").
bool isCombining(QChar c)
{
    return c.unicode() >= 0x0300 && c.unicode() <= 0x036F;
}

} // namespace

const QCollator &collator()
{
    static const QCollator c(turkish());
    return c;
}

QString folded(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (QChar c : text)
        *to++ = lower(c);
    return out;
}

QString plain(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isCombining(c))
            out += unmark(lower(c));
    return out.simplified();
}

void foldBoth(const QString &text, QString &lowered, QString &unmarked)
{
    lowered.resize(text.size());
    unmarked.resize(text.size());
    QChar *l = lowered.data();
    QChar *u = unmarked.data();
    for (QChar c : text) {
        if (isCombining(c))
            continue;
        const QChar f = lower(c);
        *l++ = f;
        *u++ = unmark(f);
    }
    lowered.truncate(l - lowered.constData());
    unmarked.truncate(u - unmarked.constData());
}

bool isMarked(QChar folded)
{
    return unmark(folded) != folded;
}

} // namespace TurkishText
