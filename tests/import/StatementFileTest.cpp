// The reader chosen by the file's content, never its name: every sample kept here is found
// as its kind under a wrong name; a file of no known kind and a file too large are refused
// with a message naming the file.

#include "ImportFixtures.h"
#include "StatementFile.h"

#include <QTemporaryDir>

TEST(StatementFile, TheReaderIsChosenByContent)
{
    const struct
    {
        const char *fixture;
        StatementFormat format;
        int lines;
    } cases[] = {
        {"statement.mt940", StatementFormat::Mt940, 4},
        {"statement-camt053.xml", StatementFormat::Camt053, 4},
        {"invoice-two-vat-rates.xml", StatementFormat::UblInvoice, 1},
        {"invoice-return.xml", StatementFormat::UblInvoice, 1},
        {"statement-ofx1.ofx", StatementFormat::Ofx, 3},
        {"statement-ofx2.qfx", StatementFormat::Ofx, 3},
        {"statement.csv", StatementFormat::Csv, 3},
        {"statement.xls", StatementFormat::Xls, 3},
        {"statement.xlsx", StatementFormat::Xlsx, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray bytes = importFixture(QString::fromLatin1(c.fixture));
        EXPECT_EQ(detectStatementFormat(bytes), c.format);
        const StatementFileRead read = readStatement(bytes, QStringLiteral("indirilen.txt"));
        EXPECT_EQ(read.format, c.format);
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        EXPECT_EQ(read.lines.size(), c.lines);
    }
}

// An .ods is known by its content but refused: the library that would read it can end the
// process on a damaged file.
TEST(StatementFile, OdsIsRecognisedAndRefusedWithWhatToDoInstead)
{
    const QByteArray bytes = importFixture(QStringLiteral("statement.ods"));
    EXPECT_EQ(detectStatementFormat(bytes), StatementFormat::Ods);
    const StatementFileRead read = readStatement(bytes, QStringLiteral("ekstre.ods"));
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(read.error.contains(QStringLiteral(".xlsx ya da .csv olarak kaydedip"))) << read.error.toStdString();
}

TEST(StatementFile, UnknownKindsAreRefusedNamingTheFile)
{
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const QByteArray otherZip("PK\x03\x04\x14\0\0\0\0\0word/document.xml", 31);
    for (const QByteArray &bytes : {png, otherZip, QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"),
                                    QByteArray("<?xml version=\"1.0\"?><html><body/></html>"), QByteArray()}) {
        const StatementFileRead read = readStatement(bytes, QStringLiteral("ekstre.dat"));
        EXPECT_EQ(read.format, StatementFormat::Unknown) << bytes.toStdString();
        EXPECT_TRUE(read.error.startsWith(QStringLiteral("ekstre.dat: dosyanın türü tanınmadı"))) << read.error.toStdString();
        EXPECT_TRUE(read.lines.isEmpty());
    }

    // A truncated invoice: the file named, the place given.
    const StatementFileRead cut = readStatement(importFixture(QStringLiteral("invoice-truncated.xml")),
                                                QStringLiteral("fatura.xml"));
    EXPECT_EQ(cut.format, StatementFormat::UblInvoice);
    EXPECT_TRUE(cut.error.startsWith(QStringLiteral("fatura.xml: XML dosyası yarıda kesilmiş"))) << cut.error.toStdString();
}

TEST(StatementFile, AFileTooLargeIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buyuk.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(200LL * 1024 * 1024));   // sparse: no 200 MB written
    file.close();
    const StatementFileRead read = readStatementFile(path);
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_EQ(read.error, QStringLiteral("buyuk.csv: dosya 200 MB; en çok 50 MB okunur. Dosyayı dönemlere bölerek aktarın."));

    const StatementFileRead small = readStatementFile(importFixturePath(QStringLiteral("statement.mt940")));
    EXPECT_EQ(small.lines.size(), 4);
}
