/*
 * Supplies one shared Turkish locale and one collator, each built on first use, for ordering texts
 * and folding case.
 */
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

} // namespace

const QCollator &collator()
{
    static const QCollator c(turkish());
    return c;
}

QString folded(const QString &text)
{
    return turkish().toLower(text);
}

} // namespace TurkishText
