// The one Turkish folding the grids, the statement readers and the search share.

#include "TurkishText.h"

#include <gtest/gtest.h>

namespace {

TEST(TurkishText, FoldsTheTwoIsAsTheLanguagePairsThem)
{
    const struct { const char *text; const char *folded; const char *plain; } cases[] = {
        {"IŞIK", "ışık", "isik"},
        {"İSTANBUL", "istanbul", "istanbul"},
        {"Iğdır", "ığdır", "igdir"},
        {"ÖZEL ÇİZGİ", "özel çizgi", "ozel cizgi"},
        {"Kâr", "kâr", "kar"},
        {"abc XYZ", "abc xyz", "abc xyz"},
        {"  iki   boşluk ", "  iki   boşluk ", "iki bosluk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TurkishText::folded(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded));
        EXPECT_EQ(TurkishText::plain(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain));
    }
}

// Both forms keep one character for one, also where the text came decomposed (an "I" and
// a combining dot for "İ", an "o" and a combining diaeresis for "ö").
TEST(TurkishText, BothFormsSideBySide)
{
    const struct { QString text; const char *lowered; const char *unmarked; } cases[] = {
        {QStringLiteral("ŞÜKRÜ"), "şükrü", "sukru"},
        {QStringLiteral("I\u0307stanbul"), "ıstanbul", "istanbul"},
        {QStringLiteral("o\u0308zel"), "ozel", "ozel"},
        {QString(), "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString lowered, unmarked;
        TurkishText::foldBoth(c.text, lowered, unmarked);
        EXPECT_EQ(lowered, QString::fromUtf8(c.lowered));
        EXPECT_EQ(unmarked, QString::fromUtf8(c.unmarked));
    }
}

TEST(TurkishText, MarkedLetters)
{
    for (QChar c : QStringLiteral("çğıöşüâîû"))
        EXPECT_TRUE(TurkishText::isMarked(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral("cgiosuaz1 "))
        EXPECT_FALSE(TurkishText::isMarked(c)) << QString(c).toStdString();
}

} // namespace
