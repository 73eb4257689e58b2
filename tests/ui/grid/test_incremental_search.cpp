// The typed text of the incremental search: it grows while keys follow quickly.

#include "IncrementalSearch.h"

#include <gtest/gtest.h>

TEST(IncrementalSearchTest, GrowsWhileTypingIsQuickAndStartsAfreshAfterAPause)
{
    struct Key
    {
        const char *typed;
        qint64 atMs;
        bool found;          // whether a row starts with the text
        const char *text;    // the search text afterwards
    };
    const Key keys[] = {
        {"k", 0, true, "k"},
        {"i", 300, true, "ki"},
        {"x", 500, false, "ki"},                                   // no row: the key is not taken
        {"r", 700, true, "kir"},
        {"a", 700 + IncrementalSearch::PauseMs, true, "kira"},      // exactly the pause still counts
        {"s", 1701 + 2 * IncrementalSearch::PauseMs, true, "s"},    // after a pause a new search
    };
    IncrementalSearch search;
    for (const Key &k : keys) {
        const QString wanted = search.extended(QString::fromUtf8(k.typed), k.atMs);
        if (k.found)
            search.accept(wanted, k.atMs);
        EXPECT_EQ(search.text(), QString::fromUtf8(k.text)) << k.typed << " at " << k.atMs;
    }
    EXPECT_EQ(search.shortened(), QString());
    search.clear();
    EXPECT_EQ(search.extended(QStringLiteral("a"), 1), QStringLiteral("a"));
}
