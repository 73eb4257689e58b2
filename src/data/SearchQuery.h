#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>

// One word of a search, matched the Turkish way: without regard to case ("ı/I" and "i/İ"
// paired as the language pairs them), and without regard to the marks of the letters the
// user typed without one: "ozel" finds "Özel" and "ÖZEL", "özel" finds "ÖZEL" but not
// "ozel", "ISIK" finds "Işık" (I is the capital of ı, so it carries no mark the user
// chose). A word is found anywhere in a text, inside other words too.
class SearchWord
{
public:
    explicit SearchWord(const QString &typed);

    const QString &typed() const { return m_typed; }
    // Whether the text, as TurkishText::foldBoth gives it, holds the word.
    bool foundIn(const QString &lowered, const QString &unmarked) const;
    // The same for a text not folded yet.
    bool foundIn(const QString &text) const;

private:
    QString m_typed;
    QString m_lowered;          // the word folded, with the marks the user typed
    QString m_unmarked;         // and without them
    QList<int> m_marked;        // where the user typed a letter with a mark
};

// A term of a search: a word, an amount or a range of amounts, a day, a month or a year.
struct SearchTerm
{
    enum class Kind { Word, Amount, Day, Month, Year };

    Kind kind = Kind::Word;
    QString typed;
    // Word: its matcher.
    QList<SearchWord> word;     // one element for a word, none otherwise
    // Amount: from..to, the same amount for an exact one. Year: the year's number, which
    // may as well be an amount ("2026" finds the records of 2026 and those of 2.026,00).
    Money from;
    Money to;
    // Day, Month, Year: the first and last day of the period.
    QDate first;
    QDate last;

    friend bool operator==(const SearchTerm &a, const SearchTerm &b)
    {
        return a.kind == b.kind && a.typed == b.typed && a.from == b.from && a.to == b.to && a.first == b.first
               && a.last == b.last;
    }
};

// What the user typed into a search box, as terms that must all hold for a record: words,
// amounts as the user writes them ("1.234,56", "1234,56", "1234"; "100-250" a range), a
// day "13.12.2026" (in the program's date format), a month "12.2026" and a year "2026".
// Symbols around a word are not part of it ("(kira)" is "kira"); a term of symbols alone
// is no term.
struct SearchQuery
{
    QList<SearchTerm> terms;

    static SearchQuery parse(const QString &text);
    static SearchTerm parseTerm(const QString &token);
    bool isEmpty() const { return terms.isEmpty(); }
    QList<SearchWord> words() const;

    // What a search can look for, said when the text holds nothing to search for.
    static QString emptyMessage();
};
