// Statement texts: named parameters and script splitting.

#include "PasswordHash.h"
#include "SqlParams.h"
#include "SqlScript.h"

#include <gtest/gtest.h>

// Each :NAME becomes ? and its name is stored upper-cased, in order of appearance, with repeats
// kept. In the fourth case P1 is listed twice. The -- comment ends at the newline, so the :p1
// after it is converted.
TEST(NamedParameters, BecomePositionalOutsideLiteralsAndComments)
{
    struct Case { const char *sql; const char *expected; QStringList names; };
    const Case cases[] = {
        {"select * from T where ID = :OLD_ID", "select * from T where ID = ?", {QStringLiteral("OLD_ID")}},
        {"values(:ID, :harcama_birimi)", "values(?, ?)", {QStringLiteral("ID"), QStringLiteral("HARCAMA_BIRIMI")}},
        {"select ':p1', \":p2\" from x where a=:p3", "select ':p1', \":p2\" from x where a=?", {QStringLiteral("P3")}},
        {"where s = 'it''s :no' and t=:P1 -- :p9\n and u=:p1", "where s = 'it''s :no' and t=? -- :p9\n and u=?",
         {QStringLiteral("P1"), QStringLiteral("P1")}},
        {"/* :x */ select 1 from rdb$database", "/* :x */ select 1 from rdb$database", {}},
        {"select * from SP_AYLIK(:p1,:p2,:p3) ", "select * from SP_AYLIK(?,?,?) ",
         {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}},
    };
    for (const Case &c : cases) {
        const ParsedSql p = parseNamedParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QByteArray(c.expected)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}

TEST(SqlScript, SplitsOnTheCurrentTerminator)
{
    // The semicolons in the comments and in the quoted literal do not split. The SET TERM lines
    // switch the terminator and are not statements themselves. Seven lines give four statements,
    // each trimmed and without its terminator.
    const QString script = QStringLiteral(
        "-- a comment; with a semicolon\n"
        "CREATE TABLE A (X INTEGER);\n"
        "/* block; comment */ CREATE GENERATOR G;\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
        "SET TERM ; ^\n"
        "INSERT INTO A VALUES (';');\n");
    const QStringList statements = splitSqlScript(script);
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements.at(0), QStringLiteral("CREATE TABLE A (X INTEGER)"));
    EXPECT_EQ(statements.at(1), QStringLiteral("CREATE GENERATOR G"));
    EXPECT_EQ(statements.at(2), QStringLiteral("CREATE PROCEDURE P AS BEGIN EXIT; END"));
    EXPECT_EQ(statements.at(3), QStringLiteral("INSERT INTO A VALUES (';')"));
}

TEST(PasswordHash, HashesVerifiesAndAsksToRehashClearPasswords)
{
    // The same password is hashed twice, and the two results must differ.
    const QString stored = PasswordHash::hash(QStringLiteral("Şifre-ğüı 1"));
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(stored.contains(QLatin1String("m=19456,t=2"))) << "at least 19 MiB and two passes";
    EXPECT_NE(stored, PasswordHash::hash(QStringLiteral("Şifre-ğüı 1"))) << "salted";
    EXPECT_EQ(PasswordHash::verify(QStringLiteral("Şifre-ğüı 1"), stored), PasswordHash::Match::Yes);
    EXPECT_EQ(PasswordHash::verify(QStringLiteral("şifre-ğüı 1"), stored), PasswordHash::Match::No);

    // Rows written by the older program hold the password as typed.
    EXPECT_EQ(PasswordHash::verify(QStringLiteral("abc"), QStringLiteral("abc")), PasswordHash::Match::YesNeedsNewHash);
    // A stored clear password is compared case-sensitively.
    EXPECT_EQ(PasswordHash::verify(QStringLiteral("ABC"), QStringLiteral("abc")), PasswordHash::Match::No);
    // Empty against empty is No, so an empty stored value never matches.
    EXPECT_EQ(PasswordHash::verify(QString(), QString()), PasswordHash::Match::No);
}
