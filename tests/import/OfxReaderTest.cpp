// OFX and QFX statements through libofx: the 1.x SGML and 2.x XML forms of the same lines
// read the same, with FITIDs as references, DTUSER before DTPOSTED, NAME and MEMO as the
// description; a file cut short says how many of its transactions were read; the console
// stays quiet.

#include "ImportFixtures.h"
#include "OfxReader.h"

#include <cstdio>
#include <unistd.h>

namespace {

Money tl(qint64 tenThousandths) { return Money::fromRaw(tenThousandths); }

// Everything written to the standard output and error while `run` runs.
template<typename Run>
QByteArray consoleOf(Run run)
{
    std::fflush(stdout);
    std::fflush(stderr);
    char name[] = "/tmp/ofx-console-XXXXXX";
    const int sink = mkstemp(name);
    const int out = dup(1), err = dup(2);
    dup2(sink, 1);
    dup2(sink, 2);
    run();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    close(sink);
    QFile file(QString::fromLatin1(name));
    file.open(QIODevice::ReadOnly);
    const QByteArray written = file.readAll();
    file.remove();
    return written;
}

} // namespace

TEST(OfxReader, SgmlAndXmlFormsReadTheSame)
{
    for (const char *name : {"statement-ofx1.ofx", "statement-ofx2.qfx"}) {
        SCOPED_TRACE(name);
        StatementRead read;
        const QByteArray console = consoleOf([&] { read = readOfxStatement(importFixture(QString::fromLatin1(name))); });
        EXPECT_TRUE(console.isEmpty()) << console.toStdString();
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        EXPECT_TRUE(read.problems.isEmpty()) << read.problems.value(0).reason.toStdString();
        ASSERT_EQ(read.lines.size(), 3);

        EXPECT_EQ(read.lines[0].date, QDate(2026, 12, 1));
        EXPECT_EQ(read.lines[0].amount, tl(-12345600));
        EXPECT_EQ(read.lines[0].reference, QStringLiteral("2026120100001"));
        EXPECT_EQ(read.lines[0].description, QString::fromUtf8("ŞOK MARKET KARTLI ÖDEME"));
        EXPECT_EQ(read.lines[0].currency, QStringLiteral("TRY"));
        // Made by the customer on the 3rd, posted on the 4th.
        EXPECT_EQ(read.lines[1].date, QDate(2026, 12, 3));
        EXPECT_EQ(read.lines[1].valueDate, QDate(2026, 12, 4));
        EXPECT_EQ(read.lines[1].amount, tl(50000000));
        EXPECT_EQ(read.lines[2].amount, tl(-75000));
        EXPECT_EQ(read.lines[2].description, QString::fromUtf8("HAVALE ÜCRETİ"));
        EXPECT_EQ(read.closingBalance, tl(137579400));
    }
}

TEST(OfxReader, ACutFileAndNoOfxAreNamed)
{
    const QByteArray good = importFixture(QStringLiteral("statement-ofx1.ofx"));
    StatementRead read;
    consoleOf([&] { read = readOfxStatement(good.left(good.indexOf("<FITID>2026120500003"))); });
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(read.error.contains(QStringLiteral("yarıda kesilmiş"))) << read.error.toStdString();

    consoleOf([&] { read = readOfxStatement("OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX></OFX>"); });
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(read.error.contains(QStringLiteral("STMTTRN"))) << read.error.toStdString();

    EXPECT_TRUE(looksLikeOfx(good));
    EXPECT_TRUE(looksLikeOfx(importFixture(QStringLiteral("statement-ofx2.qfx"))));
    EXPECT_FALSE(looksLikeOfx(importFixture(QStringLiteral("statement-camt053.xml"))));
}
