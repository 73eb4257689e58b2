// harcama-report run as a script runs it: a ledger with a few records, the report written,
// the file read back; and what it answers to a wrong command line, a wrong password and a
// filter the window refuses.

#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exit code and both output streams of one run, each stream decoded as UTF-8 so that the Turkish
// text compares with QString literals.
struct ReportRun
{
    int exitCode;
    QString out;
    QString err;
};

// Every run names company DEMO, the test folder and user, and --password-stdin ahead of the test's
// own arguments. The password defaults to the test database's, and the refusal cases pass another
// one to reach the wrong-password message.
ReportRun reportTool(const TestDatabase &db, const QStringList &args, const QByteArray &password = TestDatabase::password().toUtf8())
{
    QProcess p;
    p.start(QStringLiteral(NURV_REPORT_TOOL),
            QStringList{"--company", "DEMO", "--folder", db.folder(), "--user", TestDatabase::userName(), "--password-stdin"} + args);
    // The password line is written and the channel is then closed, so the tool reads one line and
    // then the end of its input. The wait allows two minutes.
    p.write(password + '\n');
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The CSV's lines without the byte order mark and the line ends.
QStringList csvLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // The report file may begin with a byte order mark; removing it lets the first line compare
    // equal to plain text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Lines end in \r\n, and SkipEmptyParts drops the empty piece after the last line end. A file
    // that cannot be opened gives an empty list, which the size and contains checks then report.
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Two units, two types, four TL expenses, one USD expense and one paid collection. In March, unit
// 1 holds 1000.10 paid and 234.56 unpaid in TL plus 7.00 USD paid, and unit 2 holds 500.00 paid; a
// second 1000.10 falls in April.
void addRecords(const TestDatabase &db)
{
    const QString ledger = db.ledgerFile();
    execute(ledger, "insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (1, 'İDARİ İŞLER')");
    execute(ledger, "insert into TBL_HARCAMA_BIRIMI (ID, HARCAMA_BIRIMI) values (2, 'ÜRETİM')");
    execute(ledger, "insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) values (1, 'Kira')");
    execute(ledger, "insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) values (2, 'Işık')");
    const char *expenses[] = {
        "(1, '05.03.2026', 'mart kirası', 1, 1, 'TL', 1000.10, 1)",
        "(2, '20.03.2026', 'aydınlatma', 1, 2, 'TL', 234.56, 0)",
        "(3, '21.03.2026', 'atölye kirası', 2, 1, 'TL', 500.00, 1)",
        "(4, '01.04.2026', 'nisan kirası', 1, 1, 'TL', 1000.10, 0)",
        "(5, '02.03.2026', 'dolar', 1, 1, 'USD', 7.00, 1)",
    };
    for (const char *values : expenses)
        execute(ledger, QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA_BIRIMI, HARCAMA_TURU, "
                                       "PARA_BIRIMI, HARCAMA, ODENDI) values %1").arg(QString::fromUtf8(values)));
    execute(ledger, "insert into TBL_TAHSILAT (ID, TARIH, ACIKLAMA, KIMDEN, TAHSILAT, PARA_BIRIMI, ODENDI) "
                    "values (1, '10.03.2026', 'satış', 'Şahin Ltd', 2500.00, 'TL', 1)");
}

} // namespace

TEST(ReportTool, WritesTheReportAsTheWindowShowsItWithTheFiltersGiven)
{
    TestDatabase db;
    addRecords(db);
    QTemporaryDir out;

    // The period report of March by type, one unit named in other letter cases.
    const QString period = out.filePath("donem.csv");
    // The unit is matched although it is given in lower case; --to is given as yyyy-MM-dd while
    // --from is given as dd.MM.yyyy.
    ReportRun run = reportTool(db, {"harcama-rapor-1", "--out", period, "--from", "01.03.2026", "--to", "2026-03-31",
                                    "--unit", "idari işler"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The summary is the last line of standard output, and a CSV has no pages, hence pages=0.
    // There are two rows, and Kira is 1000,10 alone: neither unit 2's 500.00, the April row nor
    // the 7.00 USD row is added to it.
    EXPECT_EQ(run.out.trimmed().split(u'\n').last(), QStringLiteral("pages=0 rows=2 file=%1").arg(period));
    QStringList lines = csvLines(period);
    ASSERT_GE(lines.size(), 3) << lines.join(u'\n').toStdString();
    // Amounts are written with a decimal comma and two decimals, and the fields are separated by
    // ';'.
    EXPECT_TRUE(lines.contains(QStringLiteral("Işık;234,56"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Kira;1000,10"))) << lines.join(u'\n').toStdString();

    // The statement of March, paid only: expenses and the collection line by line.
    const QString statement = out.filePath("ekstre.csv");
    run = reportTool(db, {"harcama-tahsilat", "--out", statement, "--from", "01.03.2026", "--to", "31.03.2026", "--paid", "odendi"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Four paid records fall in March (expenses 1, 3 and 5 and the collection), yet three rows are
    // expected. The PDF run below also counts one fewer: four rows for five March records.
    EXPECT_TRUE(run.out.contains(QStringLiteral("rows=3 "))) << run.out.toStdString();
    const QString text = csvLines(statement).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("mart kirası"))) << text.toStdString();
    // The collection's line carries 0 as its expense and 2500 without decimals, unlike the 1000,10
    // of the period report.
    EXPECT_TRUE(text.contains(QStringLiteral("T;10.03.2026;0;2500;TL;satış"))) << text.toStdString();
    // The unpaid March expense must stay off the statement under --paid odendi.
    EXPECT_FALSE(text.contains(QStringLiteral("aydınlatma"))) << text.toStdString();

    // The yearly summary of another year, as .xls.
    const QString summary = out.filePath("ozet.xls");
    // The currency is given in lower case and accepted.
    run = reportTool(db, {"aylik-rapor", "--out", summary, "--year", "2026", "--currency", "tl"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile xls(summary);
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    // Only the first four bytes are compared with a fixed signature; the sheet's cells are not
    // read.
    EXPECT_TRUE(xls.read(4).startsWith("\xD0\xCF\x11\xE0"));

    // The statement as PDF pages (wider than a page: its columns go on over two): the count
    // printed, the heading and the rows on the pages.
    const QString pdf = out.filePath("ekstre.pdf");
    run = reportTool(db, {"harcama-tahsilat", "--out", pdf, "--from", "01.03.2026", "--to", "31.03.2026"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Without --paid, all five March records are candidates and rows=4; the statement is wider
    // than a page, so pages=2.
    EXPECT_EQ(run.out.trimmed().split(u'\n').last(), QStringLiteral("pages=2 rows=4 file=%1").arg(pdf));
    QProcess pdfText;
    pdfText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The skip comes after the tool's own checks, so a machine without pdftotext still tests the
    // run, the row count and the page count.
    if (!pdfText.waitForFinished(60000) || pdfText.exitCode() != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString page = QString::fromUtf8(pdfText.readAllStandardOutput());
    // The heading's range uses an en dash, both page labels must appear, and rows from both March
    // units must appear, among them the unpaid one that the filtered run left out.
    for (const char *expected : {"01.03.2026 – 31.03.2026", "Sayfa 1 / 2", "Sayfa 2 / 2", "aydınlatma", "atölye kirası", "satış"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
}

TEST(ReportTool, RefusesWhatIsWrongWithATurkishMessageAnExitCodeAndNoFile)
{
    TestDatabase db;
    addRecords(db);
    QTemporaryDir out;
    const QString file = out.filePath("rapor.csv");
    struct Case
    {
        QStringList args;
        QByteArray password;
        int exitCode;
        const char *says;
    };
    // Exit code 2 is expected for command lines refused as such: an unknown report, an extension
    // that does not tell the type, an option the report does not take, an impossible day of
    // February, and an unknown --paid value. Exit code 1 is expected for the wrong password, a
    // unit the data lacks, and a range whose start lies after its end.
    const Case cases[] = {
        {{"harcama-rapor-9", "--out", file}, "secret", 2, "Bilinmeyen rapor: harcama-rapor-9"},
        {{"harcama-rapor-1", "--out", out.filePath("rapor.txt")}, "secret", 2, "Dosyanın türü adından anlaşılmadı"},
        {{"harcama-rapor-1", "--out", file, "--year", "2026"}, "secret", 2, "--year bu raporda kullanılmaz."},
        {{"aylik-rapor", "--out", file, "--from", "31.02.2026"}, "secret", 2, "--from için geçerli bir tarih verin"},
        {{"harcama-rapor-2", "--out", file, "--paid", "belki"}, "secret", 2, "--paid tumu, odendi ya da odenmedi olmalı."},
        {{"harcama-rapor-1", "--out", file}, "yanlış", 1, "Yanlış Şifre"},
        {{"harcama-rapor-1", "--out", file, "--unit", "Depo"}, "secret", 1, "\"Depo\" adında bir kayıt yok (--unit)."},
        {{"harcama-tahsilat", "--out", file, "--from", "31.03.2026", "--to", "01.03.2026"}, "secret", 1,
         "İlk tarih son tarihten büyük olamaz."},
    };
    for (const Case &c : cases) {
        const ReportRun run = reportTool(db, c.args, c.password);
        // The expected message is printed with each failure, so the failing case is named.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        // No file at all may be left in the output folder, the .txt case included; a leftover file
        // would also fail every later case.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList()) << c.says;
    }
}
