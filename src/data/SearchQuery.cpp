/*
 * Turns typed search text into terms and matches word terms against text. parse splits on
 * whitespace, strips symbols off each token and hands it to parseTerm. parseTerm tries a year, a
 * month, a day, one amount and an amount range, in that order, before falling back to a word. A
 * SearchWord folds the typed word once into lowered and unmarked forms and records where a marked
 * letter was typed. foundIn then looks for the unmarked form and accepts a place only where those
 * marked letters agree in the lowered forms.
 */
#include "SearchQuery.h"

#include "Formats.h"
#include "TurkishText.h"

#include <QRegularExpression>

#include <algorithm>

SearchWord::SearchWord(const QString &typed)
    : m_typed(typed)
{
    TurkishText::foldBoth(typed, m_lowered, m_unmarked);
    // A capital I folds to a dotless ı, but it is the letter every keyboard has: only a
    // mark the user typed himself asks for that mark.
    int at = 0;
    for (QChar c : typed) {
        // Combining marks are skipped without advancing at, so at indexes m_lowered by the other
        // characters only.
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036F)
            continue;
        if (c != u'I' && TurkishText::isMarked(m_lowered.at(at)))
            m_marked << at;
        ++at;
    }
}

bool SearchWord::foundIn(const QString &lowered, const QString &unmarked) const
{
    // An empty word is found in any text.
    if (m_unmarked.isEmpty())
        return true;
    // Every place the unmarked word occurs is tried, overlapping ones too, since the next search
    // starts at from + 1.
    for (qsizetype from = unmarked.indexOf(m_unmarked); from >= 0; from = unmarked.indexOf(m_unmarked, from + 1)) {
        const bool marksAlike = std::all_of(m_marked.cbegin(), m_marked.cend(), [&](int i) {
            // Only the typed-marked positions are compared. Typed "özel" checks position 0: "ÖZEL"
            // lowers to "özel" and matches, while "ozel" has "o" there and fails.
            return lowered.at(from + i) == m_lowered.at(i);
        });
        if (marksAlike)
            return true;
    }
    return false;
}

bool SearchWord::foundIn(const QString &text) const
{
    QString lowered, unmarked;
    // Folds on every call; a caller that already holds folded text uses the other overload.
    TurkishText::foldBoth(text, lowered, unmarked);
    return foundIn(lowered, unmarked);
}

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

// The token without the symbols around it: "(kira)," is "kira".
QString trimmedOfSymbols(const QString &token)
{
    qsizetype begin = 0, end = token.size();
    while (begin < end && !isWordCharacter(token.at(begin)))
        ++begin;
    while (end > begin && !isWordCharacter(token.at(end - 1)))
        --end;
    return token.mid(begin, end - begin);
}

// An amount as typed: digits with the thousands and decimal separators only, read with
// the program's separators ("1.234,56", "1234,56", "1234").
std::optional<Money> typedAmount(const QString &text)
{
    // A digit first, then only digits, dots, commas and apostrophes.
    static const QRegularExpression shape(QStringLiteral("^[0-9][0-9.,']*$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const FormatSettings &s = Formats::settings();
    // Grouping falls every three digits: "12.34" is no amount the user means as 1234.
    const qsizetype decimal = text.indexOf(s.decimalSeparator);
    const QString whole = decimal < 0 ? text : text.left(decimal);
    if (whole.contains(s.thousandSeparator)) {
        const QStringList groups = whole.split(s.thousandSeparator);
        for (qsizetype i = 0; i < groups.size(); ++i)
            if (groups.at(i).isEmpty() || groups.at(i).size() > 3 || (i > 0 && groups.at(i).size() != 3))
                return std::nullopt;
    }
    // Money::parse may still refuse the text; its empty result then means no amount.
    return Money::parse(text);
}

} // namespace

SearchTerm SearchQuery::parseTerm(const QString &token)
{
    SearchTerm term;
    term.typed = token;
    const QString &t = token;
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    static const QRegularExpression month(QStringLiteral("^([0-9]{1,2})[./]([0-9]{4})$"));
    if (year.match(t).hasMatch()) {
        term.kind = SearchTerm::Kind::Year;
        const int y = t.toInt();
        term.first = QDate(y, 1, 1);
        term.last = QDate(y, 12, 31);
        // The year also carries its number as an amount, so "2026" can match either way.
        term.from = term.to = *Money::parse(t);
        return term;
    }
    if (const QRegularExpressionMatch m = month.match(t); m.hasMatch()) {
        // An invalid month such as 13.2026 makes an invalid date and falls through to the later
        // readings.
        const QDate first(m.captured(2).toInt(), m.captured(1).toInt(), 1);
        if (first.isValid()) {
            term.kind = SearchTerm::Kind::Month;
            term.first = first;
            // The first of the next month less a day: 1.2.2026 gives 28.2.2026.
            term.last = first.addMonths(1).addDays(-1);
            return term;
        }
    }
    // Two separators of either kind. "13/12/2026" is rewritten to the program's separator before
    // it is read.
    if (t.count(Formats::settings().dateSeparator) == 2 || t.count(u'/') == 2) {
        QString date = t;
        date.replace(u'/', Formats::settings().dateSeparator);
        if (const std::optional<QDate> day = Formats::textToDate(date)) {
            term.kind = SearchTerm::Kind::Day;
            term.first = term.last = *day;
            return term;
        }
    }
    if (const std::optional<Money> amount = typedAmount(t)) {
        term.kind = SearchTerm::Kind::Amount;
        term.from = term.to = *amount;
        return term;
    }
    // dash > 0 keeps a leading minus from making a range, and only one dash is allowed. The ends
    // may come in either order: "250-100" gives 100 to 250.
    if (const qsizetype dash = t.indexOf(u'-'); dash > 0 && t.count(u'-') == 1) {
        const std::optional<Money> low = typedAmount(t.left(dash));
        const std::optional<Money> high = typedAmount(t.mid(dash + 1));
        if (low && high) {
            term.kind = SearchTerm::Kind::Amount;
            term.from = std::min(*low, *high);
            term.to = std::max(*low, *high);
            return term;
        }
    }
    // Anything no other reading accepts is a word.
    term.kind = SearchTerm::Kind::Word;
    term.word << SearchWord(t);
    return term;
}

SearchQuery SearchQuery::parse(const QString &text)
{
    SearchQuery query;
    for (const QString &token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QString bare = trimmedOfSymbols(token);
        // A token of symbols alone is dropped.
        if (!bare.isEmpty())
            query.terms << parseTerm(bare);
    }
    return query;
}

QList<SearchWord> SearchQuery::words() const
{
    QList<SearchWord> out;
    for (const SearchTerm &term : terms)
        out += term.word;
    return out;
}

QString SearchQuery::emptyMessage()
{
    return QStringLiteral("Aranacak bir şey yazılmadı.\n\n"
                          "Açıklama, kimden, tür, alt tür ya da ödeme aracı adından kelimeler (her kelime "
                          "aranır), bir tutar (1.234,56 ya da 1234), bir tutar aralığı (100-250), bir tarih "
                          "(13.12.2026), bir ay (12.2026) ya da bir yıl (2026) yazın.");
}
