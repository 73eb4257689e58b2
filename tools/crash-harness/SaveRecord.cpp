/*
 * Builds the acknowledgement lines the driver prints and the descriptions it writes into records,
 * and reads both back. A line is a word, a table name and integers, all separated by spaces. A
 * description carries a plan's count and total, or a single amount in cents.
 */
#include "SaveRecord.h"

#include <QStringList>

namespace SaveRecord {

namespace {

const QString PlanWord = QStringLiteral("plan");
const QString CardWord = QStringLiteral("kart");
const QString PostingWord = QStringLiteral("duzenli");

// nullopt for any text that does not convert to a 64-bit integer, the empty string included.
std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool knownTable(const QString &table)
{
    return table == QLatin1String("TBL_HARCAMA") || table == QLatin1String("TBL_TAHSILAT");
}

} // namespace

QString planLine(const QString &table, qint64 group, qint64 count, qint64 totalCents)
{
    return QStringLiteral("%1 %2 %3 %4 %5").arg(PlanWord, table).arg(group).arg(count).arg(totalCents);
}

// One line for all cards of a commit, with ID and cents pairs after the table. For example: kart
// TBL_HARCAMA 7 150 8 2000.
QString cardsLine(const QString &table, const QList<QPair<qint64, qint64>> &idsAndCents)
{
    QString line = CardWord + u' ' + table;
    for (const auto &[id, cents] : idsAndCents)
        line += QStringLiteral(" %1 %2").arg(id).arg(cents);
    return line;
}

QString postingLine(const QString &table, qint64 entry, qint64 count, qint64 cents)
{
    return QStringLiteral("%1 %2 %3 %4 %5").arg(PostingWord, table).arg(entry).arg(count).arg(cents);
}

std::optional<QList<Saved>> parseLine(const QString &line)
{
    const QStringList words = line.trimmed().split(u' ', Qt::SkipEmptyParts);
    // Four words are the least any valid line has: the word, the table and two numbers. A table
    // outside the two known ones rejects the line.
    if (words.size() < 4 || !knownTable(words.at(1)))
        return std::nullopt;
    QList<qint64> numbers;
    // A single non-numeric word after the table rejects the whole line.
    for (qsizetype i = 2; i < words.size(); ++i) {
        const std::optional<qint64> n = number(words.at(i));
        if (!n)
            return std::nullopt;
        numbers.append(*n);
    }
    QList<Saved> saved;
    if (words.at(0) == PlanWord && numbers.size() == 3) {
        saved.append(Saved{Saved::Kind::Plan, words.at(1), numbers.at(0), numbers.at(1), numbers.at(2)});
        return saved;
    }
    if (words.at(0) == PostingWord && numbers.size() == 3) {
        saved.append(Saved{Saved::Kind::Posting, words.at(1), numbers.at(0), numbers.at(1), numbers.at(2)});
        return saved;
    }
    // Cards come in pairs, so an odd number of numbers is rejected. Each pair becomes a Card with
    // count 1, so the example above yields keys 7 and 8 with 150 and 2000 cents.
    if (words.at(0) == CardWord && numbers.size() % 2 == 0) {
        for (qsizetype i = 0; i < numbers.size(); i += 2)
            saved.append(Saved{Saved::Kind::Card, words.at(1), numbers.at(i), 1, numbers.at(i + 1)});
        return saved;
    }
    return std::nullopt;
}

QString planDescription(qint64 count, qint64 totalCents)
{
    return QStringLiteral("taksit %1 toplam %2").arg(count).arg(totalCents);
}

QString cardDescription(qint64 cents)
{
    return QStringLiteral("kart %1").arg(cents);
}

QString postingDescription(qint64 cents)
{
    return QStringLiteral("%1 %2").arg(PostingWord).arg(cents);
}

// Splits on single spaces without skipping empty parts, so a doubled or trailing space breaks the
// word count and the text is not read.
std::optional<qint64> parsePostingDescription(const QString &text)
{
    const QStringList words = text.split(u' ');
    if (words.size() != 2 || words.at(0) != PostingWord)
        return std::nullopt;
    return number(words.at(1));
}

std::optional<PlanShape> parsePlanDescription(const QString &text)
{
    const QStringList words = text.split(u' ');
    // Only the exact form taksit COUNT toplam TOTAL is accepted.
    if (words.size() != 4 || words.at(0) != QLatin1String("taksit") || words.at(2) != QLatin1String("toplam"))
        return std::nullopt;
    const std::optional<qint64> count = number(words.at(1));
    const std::optional<qint64> total = number(words.at(3));
    if (!count || !total)
        return std::nullopt;
    return PlanShape{*count, *total};
}

std::optional<qint64> parseCardDescription(const QString &text)
{
    const QStringList words = text.split(u' ');
    if (words.size() != 2 || words.at(0) != QLatin1String("kart"))
        return std::nullopt;
    return number(words.at(1));
}

} // namespace SaveRecord
