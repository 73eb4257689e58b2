// The search box's text as terms, and its words matched the Turkish way.

#include "Formats.h"
#include "SearchQuery.h"

#include <gtest/gtest.h>

namespace {

// Dereferences what Money::parse returns without a check, so every string passed here must be an
// amount it accepts, written with a decimal comma as in "1234,56".
Money amount(const char *text)
{
    return *Money::parse(QString::fromUtf8(text));
}

class SearchQueryTest : public ::testing::Test
{
protected:
    // Resets Formats to default-constructed FormatSettings before every case, so the amount and
    // date forms the parser accepts do not depend on settings an earlier test left behind.
    void SetUp() override { Formats::setSettings(FormatSettings{}); }
};

// Every word must be found; "typed" says which one the user typed with its marks.
TEST_F(SearchQueryTest, WordsFoundTheTurkishWay)
{
    // Each row gives the typed word, the text searched and whether foundIn must report a match.
    // "ira" inside "Kira tahakkuku" shows that a match may start mid-word. The last row shows that
    // an empty text never matches.
    const struct { const char *word; const char *text; bool found; } cases[] = {
        // Case, both I's as the language pairs them.
        {"özel", "ÖZEL GÜN", true},
        {"ÖZEL", "özel gün", true},
        {"ışık", "IŞIK", true},
        {"IŞIK", "ışık", true},
        {"istanbul", "İSTANBUL", true},
        {"İSTANBUL", "istanbul", true},
        {"iğdır", "IĞDIR", true},
        {"KIRTASİYE", "Kırtasiye faturası", true},
        // Without marks typed, the marks of the text do not count.
        {"ozel", "Özel", true},
        {"OZEL", "özel", true},
        {"sukru", "ŞÜKRÜ", true},
        {"isik", "Işık", true},
        {"ISIK", "Işık", true},          // a capital I is no mark chosen
        {"kar", "Kâr payı", true},
        {"cek", "Çek ödemesi", true},
        // With marks typed, they count.
        {"özel", "ozel", false},
        {"ÖZEL", "OZEL", false},
        {"şükrü", "sukru", false},
        {"ışık", "isik", false},
        {"çek", "Cek", false},
        {"çek", "ÇEK", true},
        // Anywhere in the text, and only where the marks fall alike.
        {"ira", "Kira tahakkuku", true},
        {"özel", "ozel ve Özel", true},
        {"kira", "Elektrik", false},
        {"kira", "", false},
    };
    // A fresh SearchWord is built for every row, so no state carries from one row to the next.
    for (const auto &c : cases) {
        // Names the word and text pair, so a failing row shows which one it was.
        SCOPED_TRACE(std::string(c.word) + " in " + c.text);
        EXPECT_EQ(SearchWord(QString::fromUtf8(c.word)).foundIn(QString::fromUtf8(c.text)), c.found);
    }
}

TEST_F(SearchQueryTest, TermsAsTyped)
{
    using Kind = SearchTerm::Kind;
    // One expected term per typed token. from and to stay null for kinds that carry no amount, and
    // then they are not compared. first and last default to invalid dates, so Word and Amount rows
    // assert that no period was set.
    const struct
    {
        // "250-100" must come back as 100 to 250, so a range typed high-to-low is ordered.
        // "2.2024" must end on 29 February, because 2024 is a leap year.
        const char *typed;
        Kind kind;
        const char *from = nullptr;     // amounts
        const char *to = nullptr;
        QDate first = {};               // periods
        QDate last = {};
    } cases[] = {
        {"kira", Kind::Word},
        {"Özel", Kind::Word},
        {"fiş123", Kind::Word},
        {"1.234,56", Kind::Amount, "1234,56", "1234,56"},
        {"1234,56", Kind::Amount, "1234,56", "1234,56"},
        {"1234,5", Kind::Amount, "1234,5", "1234,5"},
        {"0,25", Kind::Amount, "0,25", "0,25"},
        {"1.234", Kind::Amount, "1234", "1234"},
        {"250", Kind::Amount, "250", "250"},
        {"1.000.000", Kind::Amount, "1000000", "1000000"},
        {"100-250", Kind::Amount, "100", "250"},
        {"250-100", Kind::Amount, "100", "250"},
        {"1.000,50-2.000", Kind::Amount, "1000,5", "2000"},
        {"13.12.2026", Kind::Day, nullptr, nullptr, QDate(2026, 12, 13), QDate(2026, 12, 13)},
        {"1.2.2026", Kind::Day, nullptr, nullptr, QDate(2026, 2, 1), QDate(2026, 2, 1)},
        {"13/12/2026", Kind::Day, nullptr, nullptr, QDate(2026, 12, 13), QDate(2026, 12, 13)},
        {"12.2026", Kind::Month, nullptr, nullptr, QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {"2.2024", Kind::Month, nullptr, nullptr, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"02.2026", Kind::Month, nullptr, nullptr, QDate(2026, 2, 1), QDate(2026, 2, 28)},
        // Four digits: the year, or that amount.
        {"2026", Kind::Year, "2026", "2026", QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {"1234", Kind::Year, "1234", "1234", QDate(1234, 1, 1), QDate(1234, 12, 31)},
        // No date, no amount: words.
        {"31.02.2026", Kind::Word},
        {"13.2026", Kind::Word},
        {"12.34", Kind::Word},
        {"1,2,3", Kind::Word},
        {"100-abc", Kind::Word},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const SearchQuery query = SearchQuery::parse(QString::fromUtf8(c.typed));
        // ASSERT rather than EXPECT, so first() is never reached on an empty list.
        ASSERT_EQ(query.terms.size(), 1);
        const SearchTerm &term = query.terms.first();
        EXPECT_EQ(term.kind, c.kind);
        EXPECT_EQ(term.typed, QString::fromUtf8(c.typed));
        // Only a Word term holds a SearchWord. Amount, date and year terms leave word empty.
        EXPECT_EQ(term.word.size(), c.kind == Kind::Word ? 1 : 0);
        // Amounts are compared only where the row gives a range. Year rows give one too, because
        // four digits may also be that amount.
        if (c.from) {
            EXPECT_EQ(term.from, amount(c.from));
            EXPECT_EQ(term.to, amount(c.to));
        }
        // Dates are always compared. A Word or Amount term must therefore leave first and last as
        // invalid QDates.
        EXPECT_EQ(term.first, c.first);
        EXPECT_EQ(term.last, c.last);
    }
}

TEST_F(SearchQueryTest, SeveralTermsAndSymbolsAroundThem)
{
    // The spaces, tab, comma, parentheses, quotes and "!" around the tokens must all be dropped.
    // That leaves four terms, each keeping its own letter case in typed.
    const SearchQuery query = SearchQuery::parse(QStringLiteral("  (Kira),  \"ÖZEL\"\t12.2026 100-250! "));
    ASSERT_EQ(query.terms.size(), 4);
    EXPECT_EQ(query.terms.at(0).typed, QStringLiteral("Kira"));
    EXPECT_EQ(query.terms.at(1).typed, QStringLiteral("ÖZEL"));
    EXPECT_EQ(query.terms.at(2).kind, SearchTerm::Kind::Month);
    EXPECT_EQ(query.terms.at(3).kind, SearchTerm::Kind::Amount);
    // words() returns only the Word terms, in the order they were typed: two of the four here.
    ASSERT_EQ(query.words().size(), 2);
    EXPECT_EQ(query.words().at(1).typed(), QStringLiteral("ÖZEL"));
}

// Nothing to search for: the caller says what a search can look for.
TEST_F(SearchQueryTest, OnlySpacesOrSymbolsAreNoTerms)
{
    // None of these inputs holds a letter or digit, the lira sign included, so each must yield no
    // term.
    for (const char *typed : {"", "   ", "\t \n", "!!! ??", "- / * %", "...", "(\"\")", "₺ ?"}) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(SearchQuery::parse(QString::fromUtf8(typed)).isEmpty());
    }
    // The message must name every field a word can match, and an example of each number form the
    // parser takes.
    const QString message = SearchQuery::emptyMessage();
    for (const char *named : {"Açıklama", "kimden", "tür", "ödeme aracı", "1.234,56", "100-250", "13.12.2026",
                              "12.2026", "2026"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(named))) << named;
}

} // namespace
