// The workbook writer on its own, over tables given cell by cell: every kind of cell, the
// string table's CONTINUE records, sheets beyond 65,536 rows, and what a cancel or a
// failure leaves behind. Every file is read back by xlrd.

#include "TestTable.h"
#include "XlsError.h"
#include "XlsReadBack.h"
#include "XlsWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

constexpr int DigitPixels = 6;   // Tahoma 8, the workbook's font

class XlsWriterTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    static void writeText(const QString &file, const QByteArray &content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    static QByteArray contentOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // One column of captions "Değer" and the given body texts.
    static TestTable textColumn(const QStringList &texts)
    {
        TestTable table;
        table.widths = {300};
        table.header = {{textCell(QStringLiteral("Değer"))}};
        for (const QString &t : texts)
            table.body.append({textCell(t)});
        return table;
    }

    QTemporaryDir dir;
};

TEST_F(XlsWriterTest, CellsOfEveryKindReadBackWithTheirFormats)
{
    TestTable table;
    table.widths = {80, 174, 85, 54, 39};
    const int caption = table.look({.bold = true, .align = XlsCellFormat::Align::Left, .lineBelow = true});
    const int date = table.look({.numberFormat = QStringLiteral("dd\\.mm\\.yyyy")});
    const int amount = table.look({.numberFormat = QStringLiteral("#,##0.00")});
    const int count = table.look({.numberFormat = QStringLiteral("\" \"#,##0"), .align = XlsCellFormat::Align::Right});
    const int total = table.look({.numberFormat = QStringLiteral("#,##0.00"), .bold = true, .lineAbove = true});
    const int check = table.look({.numberFormat = QStringLiteral("\"Evet\";\"Evet\";\"Hayır\""),
                                  .align = XlsCellFormat::Align::Center});
    table.header = {{textCell(QStringLiteral("Tarih"), caption), textCell(QStringLiteral("Açıklama"), caption),
                     textCell(QStringLiteral("Harcama"), caption), textCell(QStringLiteral("Adet"), caption),
                     textCell(QStringLiteral("Ödendi"), caption)}};
    table.body = {
        {numberCell(*XlsWriter::dateSerial(QDate(2024, 2, 29)), date), textCell(QStringLiteral("ğüşıöçĞÜŞİÖÇ"), 0),
         numberCell(1234.5, amount), numberCell(12, count), numberCell(1, check)},
        {blankCell(date), textCell(QStringLiteral("Café 10%"), 0), numberCell(-0.1, amount), blankCell(count),
         numberCell(0, check)},
    };
    table.footer = {{blankCell(total), blankCell(total), numberCell(1234.4, total), blankCell(total), blankCell(total)}};
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("a.xls")), table));

    const ReadBook book = readXls(path(QStringLiteral("a.xls")));
    EXPECT_EQ(book.warnings, QString());
    EXPECT_EQ(book.dateMode, 0);
    ASSERT_EQ(book.sheets.size(), 1);
    const ReadSheet &s = book.sheets.first();
    EXPECT_EQ(s.name, QStringLiteral("Sayfa1"));
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.columns, 5);
    EXPECT_EQ(s.frozenRows, 1);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(s.at(0, c).kind, QStringLiteral("text"));
        EXPECT_TRUE(s.at(0, c).bold);
        EXPECT_EQ(s.at(0, c).align, 1);
        EXPECT_EQ(s.widths.at(c), table.widths.at(c) * 256 / DigitPixels);
    }
    EXPECT_EQ(s.texts(0), (QStringList{"Tarih", "Açıklama", "Harcama", "Adet", "Ödendi"}));

    EXPECT_EQ(s.at(1, 0).kind, QStringLiteral("date"));
    EXPECT_EQ(s.at(1, 0).date(), QDate(2024, 2, 29));
    EXPECT_EQ(s.at(1, 0).format, QStringLiteral("dd\\.mm\\.yyyy"));
    EXPECT_EQ(s.at(1, 1).text(), QStringLiteral("ğüşıöçĞÜŞİÖÇ"));
    EXPECT_FALSE(s.at(1, 1).bold);
    EXPECT_EQ(s.at(1, 2).kind, QStringLiteral("number"));
    EXPECT_EQ(s.at(1, 2).number(), 1234.5);
    EXPECT_EQ(s.at(1, 2).format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.at(1, 3).number(), 12);
    EXPECT_EQ(s.at(1, 3).format, QStringLiteral("\" \"#,##0"));
    EXPECT_EQ(s.at(1, 3).align, 3);
    EXPECT_EQ(s.at(1, 4).number(), 1);
    EXPECT_EQ(s.at(1, 4).format, QStringLiteral("\"Evet\";\"Evet\";\"Hayır\""));
    EXPECT_EQ(s.at(1, 4).align, 2);

    EXPECT_EQ(s.at(2, 0).kind, QStringLiteral("blank"));
    EXPECT_EQ(s.at(2, 1).text(), QStringLiteral("Café 10%"));
    EXPECT_EQ(s.at(2, 2).number(), -0.1);
    EXPECT_EQ(s.at(2, 3).kind, QStringLiteral("blank"));
    EXPECT_EQ(s.at(2, 4).number(), 0);

    EXPECT_EQ(s.at(3, 2).number(), 1234.4);
    EXPECT_TRUE(s.at(3, 2).bold);
    EXPECT_TRUE(s.at(3, 0).bold);
    EXPECT_EQ(s.at(3, 0).kind, QStringLiteral("blank"));
}

// Numbers go in the short form where it holds them exactly and in full otherwise; either
// way the reader must get the very same double back.
TEST_F(XlsWriterTest, NumbersKeepTheirExactValues)
{
    const QList<double> values = {
        0, 1, -1, 0.5, -0.5, 0.1, 0.01, 0.1 + 0.2, 1234.56, -1234.56, 5368709.11, 5368709.12, -5368709.12,
        536870911, 536870912, -536870912, -536870913, 1e15, 123456789012.34, 1.0 / 3, 1e-10, 1e300, -2.5e-300,
        922337203685477.5807,
    };
    TestTable table;
    table.widths = {100};
    for (const double v : values)
        table.body.append({numberCell(v)});
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("n.xls")), table));

    const ReadBook book = readXls(path(QStringLiteral("n.xls")));
    ASSERT_EQ(book.sheets.size(), 1);
    const ReadSheet &s = book.sheets.first();
    ASSERT_EQ(s.rows, values.size());
    EXPECT_EQ(s.frozenRows, 0);
    for (int r = 0; r < values.size(); ++r) {
        EXPECT_EQ(s.at(r, 0).kind, QStringLiteral("number")) << r;
        EXPECT_EQ(s.at(r, 0).number(), values.at(r)) << "row " << r;
        EXPECT_EQ(s.at(r, 0).format, QStringLiteral("General"));
    }
}

TEST_F(XlsWriterTest, NumbersThatAreNotFiniteAndEmptyTextsAreBlanks)
{
    TestTable table;
    table.widths = {100, 100, 100};
    table.body = {{numberCell(std::numeric_limits<double>::quiet_NaN()),
                   numberCell(std::numeric_limits<double>::infinity()), textCell(QString())}};
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("b.xls")), table));
    const ReadSheet s = readXls(path(QStringLiteral("b.xls"))).sheets.value(0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(s.at(0, c).kind, QStringLiteral("blank")) << c;
}

TEST_F(XlsWriterTest, DateSerialsAreExcelsDays)
{
    struct Case
    {
        QDate date;
        std::optional<double> serial;
    };
    const Case cases[] = {
        {QDate(1900, 1, 1), 1},        {QDate(1900, 2, 28), 59},     {QDate(1900, 3, 1), 61},
        {QDate(2023, 3, 15), 45000},   {QDate(1999, 12, 31), 36525}, {QDate(9999, 12, 31), 2958465},
        {QDate(1899, 12, 31), {}},     {QDate(10000, 1, 1), {}},     {QDate(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XlsWriter::dateSerial(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(XlsWriter::timeSerial(QTime(12, 0)), 0.5);
    EXPECT_EQ(XlsWriter::dateTimeSerial(QDateTime(QDate(2023, 3, 15), QTime(6, 0))), 45000.25);
    EXPECT_EQ(XlsWriter::dateTimeSerial(QDateTime(QDate(1800, 1, 1), QTime(6, 0))), std::nullopt);
}

// The string table holds more than one record's 8,224 bytes: its strings continue in
// CONTINUE records, a string's characters split between two records, each part with its
// own flags byte, compressed (Latin-1) or UTF-16.
TEST_F(XlsWriterTest, LongTextsAndManyTextsContinueOverRecords)
{
    QStringList texts;
    QString latin;
    QString turkish;
    for (int i = 0; latin.size() < 20000; ++i)
        latin += QStringLiteral("Satır %1; ").arg(i);
    for (int i = 0; turkish.size() < 20000; ++i)
        turkish += QStringLiteral("Şubat ödemesi %1 ğüşıöç; ").arg(i);
    texts << latin << turkish;
    // Thousands of short texts of both kinds, so that record ends fall everywhere.
    for (int i = 0; i < 3000; ++i)
        texts << (i % 3 == 0 ? QStringLiteral("Açıklama numarası %1").arg(i) : QStringLiteral("Line %1").arg(i, i % 7 + 1, 10, QChar(u'0')));
    texts << latin << QStringLiteral("Line 1") << turkish;   // repeated: one entry each in the table
    // A text a character short of a record, then one that begins in the last bytes of one.
    texts << QString(8215, u'x') << QString(4109, u'ş') << QStringLiteral("ğ") << QString(9000, u'y');
    TestTable table = textColumn(texts);
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("t.xls")), table));

    const ReadBook book = readXls(path(QStringLiteral("t.xls")));
    EXPECT_EQ(book.warnings, QString());
    const ReadSheet &s = book.sheets.value(0);
    ASSERT_EQ(s.rows, texts.size() + 1);
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_EQ(s.at(i + 1, 0).text(), texts.at(i)) << "row " << i + 1;
    EXPECT_GT(QFileInfo(path(QStringLiteral("t.xls"))).size(), 100000);
}

// Excel keeps at most 32,767 characters in a cell: longer texts are cut there, never in
// the middle of a character made of two UTF-16 units.
TEST_F(XlsWriterTest, TextsBeyondExcelsLimitAreCutAtIt)
{
    const QString emoji = QStringLiteral("\U0001F600");
    TestTable table = textColumn({QString(40000, u'a'), QString(32766, u'b') + emoji + QStringLiteral("c")});
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("l.xls")), table));
    const ReadSheet s = readXls(path(QStringLiteral("l.xls"))).sheets.value(0);
    EXPECT_EQ(s.at(1, 0).text(), QString(XlsWriter::MaxTextLength, u'a'));
    EXPECT_EQ(s.at(2, 0).text(), QString(32766, u'b'));
}

// A row count and its place: row 1 and the last body row on each sheet tell whether
// anything was lost or repeated at the break.
TEST_F(XlsWriterTest, LongTablesContinueOnFurtherSheetsUnderTheirCaptions)
{
    TestTable table;
    table.widths = {60, 120};
    const int caption = table.look({.bold = true});
    table.header = {{textCell(QStringLiteral("No"), caption), textCell(QStringLiteral("Açıklama"), caption)}};
    table.maker = [](int row, TestTable::Row &cells) {
        cells[0].setNumber(row + 1, 0);
        cells[1].setText(QStringLiteral("Kayıt %1").arg(row % 1000), 0);
    };
    table.makerRows = 70000;
    table.footer = {{textCell(QStringLiteral("Toplam"), caption), numberCell(70000, caption)}};
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("big.xls")), table));
    EXPECT_EQ(table.bodyReads, 70000);   // read once

    const ReadBook book = readXls(path(QStringLiteral("big.xls")), 2);
    EXPECT_EQ(book.warnings, QString());
    ASSERT_EQ(book.sheets.size(), 2);
    const ReadSheet &first = book.sheets.at(0);
    const ReadSheet &second = book.sheets.at(1);
    EXPECT_EQ(first.name, QStringLiteral("Sayfa1"));
    EXPECT_EQ(second.name, QStringLiteral("Sayfa2"));
    EXPECT_EQ(first.rows, XlsWriter::MaxSheetRows);
    EXPECT_EQ(first.texts(0), (QStringList{"No", "Açıklama"}));
    EXPECT_EQ(first.texts(1), (QStringList{"1", "Kayıt 0"}));
    EXPECT_EQ(first.texts(65535), (QStringList{"65535", "Kayıt 534"}));
    EXPECT_EQ(second.rows, 1 + (70000 - 65535) + 1);
    EXPECT_EQ(second.texts(0), (QStringList{"No", "Açıklama"}));
    EXPECT_TRUE(second.at(0, 0).bold);
    EXPECT_EQ(second.frozenRows, 1);
    EXPECT_EQ(second.texts(1), (QStringList{"65536", "Kayıt 535"}));
    EXPECT_EQ(second.texts(second.rows - 2), (QStringList{"70000", "Kayıt 999"}));
    EXPECT_EQ(second.texts(second.rows - 1), (QStringList{"Toplam", "70000"}));
}

TEST_F(XlsWriterTest, AFooterWithoutRoomGetsASheetOfItsOwn)
{
    TestTable table;
    table.widths = {60};
    table.header = {{textCell(QStringLiteral("No"))}};
    table.maker = [](int row, TestTable::Row &cells) { cells[0].setNumber(row + 1, 0); };
    table.makerRows = XlsWriter::MaxSheetRows - 1;    // fills the first sheet under its captions
    table.footer = {{numberCell(1)}};
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("f.xls")), table));
    const ReadBook book = readXls(path(QStringLiteral("f.xls")), 1);
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets.at(0).rows, XlsWriter::MaxSheetRows);
    EXPECT_EQ(book.sheets.at(0).texts(65535), QStringList{"65535"});
    EXPECT_EQ(book.sheets.at(1).rows, 2);
    EXPECT_EQ(book.sheets.at(1).texts(0), QStringList{"No"});
    EXPECT_EQ(book.sheets.at(1).texts(1), QStringList{"1"});
}

TEST_F(XlsWriterTest, ATableWithoutRowsGivesItsCaptions)
{
    TestTable table = textColumn({});
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("e.xls")), table));
    const ReadBook book = readXls(path(QStringLiteral("e.xls")));
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets.at(0).rows, 1);
    EXPECT_EQ(book.sheets.at(0).texts(0), QStringList{"Değer"});
}

TEST_F(XlsWriterTest, MoreColumnsThanExcelTakesIsRefused)
{
    TestTable table;
    for (int c = 0; c <= XlsWriter::MaxColumns; ++c)
        table.widths << 50;
    EXPECT_THROW(XlsWriter::write(path(QStringLiteral("w.xls")), table), XlsError);
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}

// A cancel at the start, halfway, or after the last row: false, no file, an existing
// one as it was, nothing left over.
TEST_F(XlsWriterTest, ACancelledWriteLeavesTheOldFileAndNothingElse)
{
    for (const qint64 stopAt : {0, 256, 302}) {
        const QString target = path(QStringLiteral("rapor.xls"));
        writeText(target, "eski dosya");
        TestTable table = textColumn(QStringList(300, QStringLiteral("metin")) + QStringList{QStringLiteral("son")});
        qint64 calls = 0;
        const bool written = XlsWriter::write(target, table, [&](qint64 done, qint64 total) {
            ++calls;
            EXPECT_EQ(total, 302);
            return stopAt > 0 && done < stopAt;
        });
        EXPECT_FALSE(written) << stopAt;
        EXPECT_GT(calls, 0);
        EXPECT_EQ(contentOf(target), QByteArray("eski dosya")) << stopAt;
        EXPECT_EQ(filesIn(dir.path()), QStringList{"rapor.xls"}) << stopAt;
    }
}

TEST_F(XlsWriterTest, ProgressCountsTheRowsToTheEnd)
{
    TestTable table = textColumn(QStringList(999, QStringLiteral("x")));
    QList<qint64> reported;
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("p.xls")), table, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 1000);
        reported << done;
        return true;
    }));
    EXPECT_EQ(reported.first(), 0);
    EXPECT_EQ(reported.last(), 1000);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}

// Where the file cannot be made: a folder that does not exist, a "folder" that is a file
// (root writes anywhere else), and a disk that fills up (a file size limit stands in for
// it). An error naming the file; the old file as it was; no temporary file.
TEST_F(XlsWriterTest, AFailedWriteKeepsTheOldFileAndLeavesNothing)
{
    writeText(path(QStringLiteral("dosya")), "bir dosya");
    const QString underFile = path(QStringLiteral("dosya/rapor.xls"));
    const QString missingFolder = path(QStringLiteral("yok/rapor.xls"));
    for (const QString &target : {underFile, missingFolder}) {
        TestTable table = textColumn({QStringLiteral("a")});
        try {
            XlsWriter::write(target, table);
            ADD_FAILURE() << "no error for " << target.toStdString();
        } catch (const XlsError &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(target))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("oluşturulamadı"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{"dosya"});
    EXPECT_EQ(contentOf(path(QStringLiteral("dosya"))), QByteArray("bir dosya"));

    // 20,000 rows of different texts: some 680 KB of sheets wait in the temporary file,
    // and the workbook adds some 620 KB of strings to them. The disk fills up while the
    // sheets are put aside, or while the workbook is written.
    QStringList texts;
    for (int i = 0; i < 20000; ++i)
        texts << QStringLiteral("Açıklama %1").arg(i);
    for (const rlim_t limit : {rlim_t(64 * 1024), rlim_t(1024 * 1024)}) {
        const QString target = path(QStringLiteral("rapor.xls"));
        writeText(target, "eski dosya");
        TestTable table = textColumn(texts);
        // Writing past the limit fails with EFBIG instead of a signal: the disk is "full".
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
        bool failed = false;
        try {
            XlsWriter::write(target, table);
        } catch (const XlsError &e) {
            failed = true;
            EXPECT_TRUE(e.message().contains(QStringLiteral("disk dolu olabilir"))) << e.message().toStdString();
            EXPECT_FALSE(e.details().isEmpty());
        }
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(failed) << limit;
        EXPECT_EQ(contentOf(target), QByteArray("eski dosya"));
        EXPECT_EQ(filesIn(dir.path()), (QStringList{"dosya", "rapor.xls"}));
    }
    // With room enough the same table is written.
    TestTable table = textColumn(texts);
    ASSERT_TRUE(XlsWriter::write(path(QStringLiteral("rapor.xls")), table));
    EXPECT_GT(QFileInfo(path(QStringLiteral("rapor.xls"))).size(), 1024 * 1024);
}

TEST_F(XlsWriterTest, AnExistingFileIsReplaced)
{
    const QString target = path(QStringLiteral("rapor.xls"));
    writeText(target, "eski dosya");
    TestTable table = textColumn({QStringLiteral("yeni")});
    ASSERT_TRUE(XlsWriter::write(target, table));
    EXPECT_EQ(readXls(target).sheets.value(0).texts(1), QStringList{"yeni"});
    EXPECT_EQ(filesIn(dir.path()), QStringList{"rapor.xls"});
}

} // namespace
