/*
 * Keeps the signed-in company and user in file-level strings that every later heading copies, and
 * builds the words of filter texts. Until setSignedIn has run, headings carry empty company and
 * user.
 */
#include "PrintHeading.h"

#include "Formats.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace {

// Shared by every heading; setSignedIn replaces both together.
QString g_company;
QString g_user;

} // namespace

PrintHeading PrintHeading::of(const QString &title, const QString &filter)
{
    // Stamped with the local time at each call; the chart stays empty unless the caller fills it.
    return {g_company, title, filter, g_user, QDateTime::currentDateTime()};
}

void PrintHeading::setSignedIn(const QString &company, const QString &user)
{
    g_company = company;
    g_user = user;
}

QString PrintHeading::signedInCompany()
{
    return g_company;
}

QString PrintHeading::signedInUser()
{
    return g_user;
}

QString FilterWords::period(const QDate &first, const QDate &last)
{
    if (first.isNull() && last.isNull())
        return QStringLiteral("Tüm tarihler");
    // A null side reads "…", so an open end still shows which side is set.
    const auto side = [](const QDate &d) { return d.isNull() ? QStringLiteral("…") : Formats::dateToText(d); };
    return side(first) + QStringLiteral(" – ") + side(last);
}

QString FilterWords::join(const QStringList &pieces)
{
    QStringList shown;
    // Pieces are trimmed and blank ones dropped, so empty filters leave no stray ", ".
    for (const QString &piece : pieces)
        if (!piece.trimmed().isEmpty())
            shown << piece.trimmed();
    return shown.join(QStringLiteral(", "));
}

QString FilterWords::choice(const QString &shown)
{
    const QString text = shown.trimmed();
    // Short codes (currencies) stay as they are.
    if (text.size() <= 3)
        return text;
    // The Turkish locale handles dotted and dotless i: "İŞLEM" lowers to "işlem" and its first
    // letter goes back up to "İ". Splitting skips empty parts, so runs of spaces become one.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString &word : words) {
        const QString lower = turkish.toLower(word);
        out << turkish.toUpper(lower.left(1)) + lower.mid(1);
    }
    return out.join(u' ');
}
