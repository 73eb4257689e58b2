// The bank's own statement formats, MT940 and CAMT.053, read from two files of the same
// lines: both must give the same statement lines, balances and account; faults of each
// (an unreadable field, a closing balance that does not agree, a file cut short) are named
// by line.

#include "Camt053Reader.h"
#include "ImportFixtures.h"
#include "Mt940Reader.h"

namespace {

Money tl(qint64 tenThousandths) { return Money::fromRaw(tenThousandths); }

void expectSameLines(const QList<StatementLine> &a, const QList<StatementLine> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].date, b[i].date);
        EXPECT_EQ(a[i].valueDate, b[i].valueDate);
        EXPECT_EQ(a[i].description, b[i].description);
        EXPECT_EQ(a[i].amount, b[i].amount);
        EXPECT_EQ(a[i].currency, b[i].currency);
        EXPECT_EQ(a[i].reference, b[i].reference);
        EXPECT_EQ(a[i].kind, LineKind::BankLine);
    }
}

QString problems(const StatementRead &read)
{
    QStringList out;
    for (const StatementProblem &p : read.problems)
        out << p.reason;
    return out.join(u'\n');
}

} // namespace

TEST(BankStatementReaders, Mt940AndCamt053OfTheSameLinesReadTheSame)
{
    const StatementRead mt = readMt940Statement(importFixture(QStringLiteral("statement.mt940")));
    const StatementRead camt = readCamt053Statement(importFixture(QStringLiteral("statement-camt053.xml")));
    ASSERT_TRUE(mt.error.isEmpty()) << mt.error.toStdString();
    ASSERT_TRUE(camt.error.isEmpty()) << camt.error.toStdString();
    EXPECT_TRUE(mt.problems.isEmpty()) << problems(mt).toStdString();
    EXPECT_TRUE(camt.problems.isEmpty()) << problems(camt).toStdString();

    ASSERT_EQ(mt.lines.size(), 4);
    const StatementLine &shop = mt.lines[0];
    EXPECT_EQ(shop.date, QDate(2026, 12, 1));
    EXPECT_EQ(shop.amount, tl(-12345600));
    EXPECT_EQ(shop.description, QString::fromUtf8("ŞOK MARKET ÖDEME"));
    EXPECT_EQ(shop.reference, QStringLiteral("D-1001"));
    // Entered on the 3rd, valued on the 4th; the :86: over two lines is one description.
    EXPECT_EQ(mt.lines[1].date, QDate(2026, 12, 3));
    EXPECT_EQ(mt.lines[1].valueDate, QDate(2026, 12, 4));
    EXPECT_EQ(mt.lines[1].amount, tl(50000000));
    EXPECT_EQ(mt.lines[1].description, QString::fromUtf8("MÜŞTERİ ÖDEMESİ FATURA 12"));
    EXPECT_EQ(mt.lines[2].amount, tl(-75000));
    // RD, the reversal of a debit, is money in; entered on 2 January of the next year.
    EXPECT_EQ(mt.lines[3].amount, tl(2500000));
    EXPECT_EQ(mt.lines[3].date, QDate(2027, 1, 2));
    EXPECT_EQ(mt.lines[3].valueDate, QDate(2026, 12, 31));
    EXPECT_EQ(mt.lines[3].reference, QStringLiteral("D-1004"));

    expectSameLines(mt.lines, camt.lines);   // the pending CAMT entry is not among them
    EXPECT_EQ(mt.account, QStringLiteral("TR120006400000112345678901"));
    EXPECT_EQ(camt.account, mt.account);
    EXPECT_EQ(mt.openingBalance, tl(100000000));
    EXPECT_EQ(camt.openingBalance, mt.openingBalance);
    EXPECT_EQ(mt.closingBalance, tl(140079400));
    EXPECT_EQ(camt.closingBalance, mt.closingBalance);
}

TEST(BankStatementReaders, Mt940FaultsAreNamedByLine)
{
    const QByteArray good = importFixture(QStringLiteral("statement.mt940"));

    // An amount without its comma on line 6: that line is a problem; the balance, which can
    // no longer agree, is not reported twice.
    QByteArray badAmount = good;
    badAmount.replace("D1234,56NTRF", "D1234.56NTRF");
    StatementRead read = readMt940Statement(badAmount);
    ASSERT_EQ(read.problems.size(), 1) << problems(read).toStdString();
    EXPECT_EQ(read.problems[0].row, 6);
    EXPECT_EQ(read.problems[0].column, QStringLiteral(":61:"));
    EXPECT_TRUE(read.problems[0].reason.startsWith(QStringLiteral("6. satır, :61: alanı")));
    EXPECT_EQ(read.lines.size(), 3);

    // A line read with the wrong mark: the closing balance no longer agrees.
    QByteArray wrongMark = good;
    wrongMark.replace("1205D7,5", "1205C7,5");
    read = readMt940Statement(wrongMark);
    ASSERT_EQ(read.problems.size(), 1);
    EXPECT_EQ(read.problems[0].column, QStringLiteral(":62F:"));
    EXPECT_TRUE(read.problems[0].reason.contains(QStringLiteral("kapanış bakiyesi 14.007,94")))
        << read.problems[0].reason.toStdString();
    EXPECT_TRUE(read.problems[0].reason.contains(QStringLiteral("14.022,94")));

    // Cut after the third line: no closing balance.
    read = readMt940Statement(good.left(good.indexOf(":61:2612310102")));
    EXPECT_EQ(read.lines.size(), 3);
    ASSERT_EQ(read.problems.size(), 1);
    EXPECT_TRUE(read.problems[0].reason.contains(QStringLiteral("yarıda kesilmiş")));

    // An impossible date.
    QByteArray badDate = good;
    badDate.replace(":61:2612051205", ":61:2613051205");
    read = readMt940Statement(badDate);
    ASSERT_EQ(read.problems.size(), 1);
    EXPECT_TRUE(read.problems[0].reason.contains(QStringLiteral("tarih geçersiz")));

    EXPECT_FALSE(readMt940Statement(QByteArray(":20:X\r\n")).problems.isEmpty());
    EXPECT_FALSE(readMt940Statement(QByteArray()).error.isEmpty());
}

TEST(BankStatementReaders, Mt940FoundByItsFields)
{
    EXPECT_TRUE(looksLikeMt940(importFixture(QStringLiteral("statement.mt940"))));
    EXPECT_TRUE(looksLikeMt940(":20:A\n:25:B\n:60F:C261130TRY1,00\n"));
    EXPECT_FALSE(looksLikeMt940("Tarih;Tutar\n13.12.2026;:20:\n"));
    EXPECT_FALSE(looksLikeMt940(importFixture(QStringLiteral("statement-camt053.xml"))));
}

TEST(BankStatementReaders, Camt053FaultsAndVersions)
{
    const QByteArray good = importFixture(QStringLiteral("statement-camt053.xml"));

    // Every version from 02 to 08 reads; .08 writes the status as a code.
    for (const char *version : {"02", "04", "08"}) {
        QByteArray bytes = good;
        bytes.replace("camt.053.001.02", QByteArray("camt.053.001.") + version);
        if (QByteArrayView(version) == "08")
            bytes.replace("<Sts>BOOK</Sts>", "<Sts><Cd>BOOK</Cd></Sts>").replace("<Sts>PDNG</Sts>", "<Sts><Cd>PDNG</Cd></Sts>");
        const StatementRead read = readCamt053Statement(bytes);
        EXPECT_TRUE(read.error.isEmpty()) << version;
        EXPECT_EQ(read.lines.size(), 4) << version;
        EXPECT_TRUE(read.problems.isEmpty()) << version << problems(read).toStdString();
    }

    // Another message (camt.052) and another version are refused, naming what was found.
    QByteArray report = good;
    report.replace("camt.053.001.02", "camt.052.001.02");
    EXPECT_TRUE(readCamt053Statement(report).error.contains(QStringLiteral("camt.052.001.02")));

    // An amount that is no number, on the line of its entry.
    QByteArray badAmount = good;
    badAmount.replace("<Amt Ccy=\"TRY\">5000</Amt>", "<Amt Ccy=\"TRY\">5.000,00</Amt>");
    StatementRead read = readCamt053Statement(badAmount);
    ASSERT_EQ(read.problems.size(), 1) << problems(read).toStdString();
    EXPECT_EQ(read.problems[0].column, QStringLiteral("Amt"));
    EXPECT_EQ(read.problems[0].row, good.left(good.indexOf("<Amt Ccy=\"TRY\">5000</Amt>")).count('\n'));
    EXPECT_TRUE(read.problems[0].reason.contains(QStringLiteral("\"5.000,00\"")));
    EXPECT_EQ(read.lines.size(), 3);

    // A currency that is no ISO code.
    QByteArray badCurrency = good;
    badCurrency.replace("<Amt Ccy=\"TRY\">7.5</Amt>", "<Amt Ccy=\"TL\">7.5</Amt>");
    read = readCamt053Statement(badCurrency);
    ASSERT_EQ(read.problems.size(), 1) << problems(read).toStdString();
    EXPECT_EQ(read.problems[0].column, QStringLiteral("Amt Ccy"));
    EXPECT_EQ(read.lines.size(), 3);

    // A closing balance that does not agree.
    QByteArray wrongClosing = good;
    wrongClosing.replace("14007.94", "14007.95");
    read = readCamt053Statement(wrongClosing);
    ASSERT_EQ(read.problems.size(), 1);
    EXPECT_TRUE(read.problems[0].reason.contains(QStringLiteral("kapanış bakiyesi 14.007,95")));

    // Cut short: refused whole, with the place.
    read = readCamt053Statement(good.left(good.size() / 2));
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(read.error.contains(QStringLiteral("yarıda kesilmiş"))) << read.error.toStdString();

    EXPECT_FALSE(readCamt053Statement(QByteArray()).error.isEmpty());
}
