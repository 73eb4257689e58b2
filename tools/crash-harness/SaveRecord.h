#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the crash driver tells the harness, and what it writes into the records it saves,
// so that the harness can judge a ledger on its own: a plan's records carry the plan's
// size and total in their description, a card its own amount. Amounts are whole cents.
namespace SaveRecord {

// One thing saved: a whole instalment plan (key = its group number), one card record
// (key = its ID; count = 1), or the posting of a recurring entry made just before it (key =
// the entry; count = its occurrences posted, each of `cents`).
struct Saved
{
    enum class Kind { Plan, Card, Posting };
    Kind kind = Kind::Card;
    QString table;          // TBL_HARCAMA or TBL_TAHSILAT
    qint64 key = 0;
    qint64 count = 1;
    qint64 cents = 0;       // a plan's total, a card's amount

    friend bool operator==(const Saved &, const Saved &) = default;
};

// The line the driver prints once a save has been committed: a plan, or the cards one
// "Kaydet" committed together.
QString planLine(const QString &table, qint64 group, qint64 count, qint64 totalCents);
QString cardsLine(const QString &table, const QList<QPair<qint64, qint64>> &idsAndCents);
QString postingLine(const QString &table, qint64 entry, qint64 count, qint64 cents);
// The saves a line acknowledges; nullopt for a line that is not an acknowledgement.
std::optional<QList<Saved>> parseLine(const QString &line);

// The descriptions of the records, and reading them back.
QString planDescription(qint64 count, qint64 totalCents);
QString cardDescription(qint64 cents);
// The day the driver posts the recurring entries up to, and the audit counts them up to.
inline QDate postingDay() { return QDate(2026, 12, 31); }

// A recurring entry's description, which its records copy.
QString postingDescription(qint64 cents);
std::optional<qint64> parsePostingDescription(const QString &text);
struct PlanShape
{
    qint64 count = 0;
    qint64 totalCents = 0;
};
std::optional<PlanShape> parsePlanDescription(const QString &text);
std::optional<qint64> parseCardDescription(const QString &text);

} // namespace SaveRecord
