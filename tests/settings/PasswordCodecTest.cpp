/*
 * Checks the password packing: a 64-symbol alphabet, characters below 256 packed eight bits at a
 * time into six-bit symbols, decoding that stops at the first symbol outside the alphabet, and
 * wider text stored behind a leading foreign symbol. olderDecode, which knows only the classic
 * packing, shows which stored forms a reader without the marker can still read and which it reads
 * as empty.
 */
#include "PasswordCodec.h"
#include "SettingsTestSupport.h"

#include <QList>
#include <QSet>

#include <algorithm>

namespace {

// Maps each stored symbol to its alphabet index, and a symbol outside the alphabet to -1.
QList<int> symbolIndexes(const QString &stored)
{
    QList<int> indexes;
    for (const QChar symbol : stored)
        indexes.append(passwordSymbolIndex(symbol));
    return indexes;
}

QString fromIndexes(const QList<int> &indexes)
{
    QString stored;
    for (const int index : indexes)
        stored.append(passwordSymbol(index));
    return stored;
}

// A decoder that knows only the classic packing, written from its description,
// stands for the Windows program reading our file.
QString olderDecode(const QString &stored)
{
    QString result;
    unsigned acc = 0;
    int bits = 0;
    for (const QChar symbol : stored) {
        const int index = passwordSymbolIndex(symbol);
        // A symbol outside the alphabet ends the text, which is why a leading marker reads as
        // empty.
        if (index < 0)
            break;
        // Six new bits go in below the pending ones. Once eight or more are pending, the top eight
        // become a character and only the rest stay, so fewer than eight left at the end are
        // dropped.
        acc = acc * 64 + index;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result.append(QChar((acc >> bits) % 256));
            acc %= 1u << bits;
        }
    }
    return result;
}

TEST(PasswordCodec, AlphabetIsOurOwnOrderOfDigitsLettersAndTwoSafeSymbols)
{
    QString alphabet;
    for (int i = 0; i < 64; ++i) {
        const QChar symbol = passwordSymbol(i);
        EXPECT_EQ(passwordSymbolIndex(symbol), i);
        alphabet.append(symbol);
    }
    // The alphabet has 64 distinct symbols, exactly two of them outside 0-9, A-Z and a-z, and
    // neither of those is a blank, a quote, or a character an INI line reads as a comment, a
    // section bracket or '='.
    EXPECT_EQ(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 64);
    int others = 0;
    for (const QChar symbol : alphabet) {
        const bool latinOrDigit = (symbol >= u'0' && symbol <= u'9') || (symbol >= u'A' && symbol <= u'Z')
            || (symbol >= u'a' && symbol <= u'z');
        if (!latinOrDigit) {
            ++others;
            EXPECT_FALSE(QStringLiteral(" \t\"';#[]=").contains(symbol)) << symbol.toLatin1();
        }
    }
    EXPECT_EQ(others, 2);
    QString sorted = alphabet;
    std::sort(sorted.begin(), sorted.end());
    // The alphabet is not in sorted character order.
    EXPECT_NE(alphabet, sorted);
    EXPECT_TRUE(passwordSymbol(-1).isNull());
    EXPECT_TRUE(passwordSymbol(64).isNull());
}

TEST(PasswordCodec, WorkedExampleAndLengths)
{
    const struct
    {
        QString plain;
        // Traced for "a", code 97 or bits 01100001: the first six bits 011000 give 24, and the
        // last two, 01, padded with four zeros give 010000, which is 16. "ab" adds 98, or
        // 01100010, so the sixteen bits split into 24, 22 and 0010 padded to 8.
        QList<int> indexes;
    } cases[] = {
        {"", {}},
        {"a", {24, 16}},
        {"ab", {24, 22, 8}},
        {"abc", {24, 22, 9, 35}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(symbolIndexes(encodePassword(c.plain)), c.indexes);
        EXPECT_EQ(decodePassword(fromIndexes(c.indexes)), c.plain);
    }
}

TEST(PasswordCodec, EveryCodeUpTo255RoundTripsInTheClassicForm)
{
    QString all;
    for (int code = 0; code < 256; ++code) {
        const QString single(QChar(static_cast<char16_t>(code)));
        const QString stored = encodePassword(single);
        ASSERT_EQ(stored.size(), 2) << code;
        EXPECT_EQ(decodePassword(stored), single) << code;
        all.append(single);
    }
    const QString stored = encodePassword(all);
    // 256 characters are 2048 bits, which need 342 six-bit symbols, since (2048 + 5) / 6 rounds
    // up.
    EXPECT_EQ(stored.size(), (8 * 256 + 5) / 6);
    EXPECT_FALSE(symbolIndexes(stored).contains(-1));
    EXPECT_EQ(decodePassword(stored), all);
    EXPECT_EQ(olderDecode(stored), all);
}

TEST(PasswordCodec, DecodingStopsAtAForeignSymbolAndDropsPendingBits)
{
    const QString abcdef = encodePassword("abcdef");
    const struct
    {
        const char *name;
        QString stored;
        // "abcdef" is 48 bits in eight symbols. Four symbols are 24 bits, exactly "abc". Five
        // symbols are 30 bits, so the six bits pending after "abc" are dropped. One symbol alone
        // is six bits, too few for a character.
        QString plain;
    } cases[] = {
        {"single symbol", fromIndexes({24}), ""},
        {"foreign symbol first", "*" + abcdef, ""},
        {"foreign symbol after four symbols", abcdef.left(4) + "*" + abcdef.mid(4), "abc"},
        {"blank after five symbols", abcdef.left(5) + " " + abcdef.mid(5), "abc"},
        {"non-Latin symbol", abcdef.left(4) + QStringLiteral("ş") + abcdef.mid(4), "abc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodePassword(c.stored), c.plain);
    }
}

TEST(PasswordCodec, TurkishLettersBelow256KeepTheClassicForm)
{
    const QString plain = QStringLiteral("çöüÇÖÜ");
    const QString stored = encodePassword(plain);
    // Six characters below 256 are 48 bits, or eight symbols, and the older decoder reads them as
    // well.
    EXPECT_EQ(stored.size(), 8);
    EXPECT_FALSE(symbolIndexes(stored).contains(-1));
    EXPECT_EQ(decodePassword(stored), plain);
    EXPECT_EQ(olderDecode(stored), plain);
}

TEST(PasswordCodec, WiderCharactersRoundTripBehindAMarker)
{
    const QString cases[] = {
        QStringLiteral("ğ"),
        QStringLiteral("Şifre-ığİĞ"),
        QStringLiteral("çöü ş"),
        QStringLiteral("kedi\U0001F431"), // a surrogate pair
        QStringLiteral("\uFEFFgizli"),     // a byte-order mark first is a character too
    };
    for (const QString &plain : cases) {
        SCOPED_TRACE(plain.toStdString());
        const QString stored = encodePassword(plain);
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(passwordSymbolIndex(stored.front()), -1);
        EXPECT_FALSE(symbolIndexes(stored.mid(1)).contains(-1));
        // After the marker, the payload is the text's UTF-8 bytes packed the classic way, hence
        // this length. The older decoder stops at the marker and gives an empty text.
        EXPECT_EQ(stored.size(), 1 + (8 * plain.toUtf8().size() + 5) / 6);
        EXPECT_EQ(decodePassword(stored), plain);
        EXPECT_EQ(olderDecode(stored), "");
    }
}

} // namespace
