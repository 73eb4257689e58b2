// The .xlsx and CSV writers on their own, over tables given cell by cell, each file read
// back by a reader of its own: Python's csv module for CSV, LibreOffice (in a Turkish
// locale, cells as shown) and the workbook's own XML (through Python's zipfile) for .xlsx.
// Also what a failure or a cancel leaves behind, for both.

#include "CsvWriter.h"
#include "DataGrid.h"
#include "GridTableSource.h"
#include "MemoryRows.h"
#include "TestTable.h"
#include "XlsError.h"
#include "XlsReadBack.h"
#include "XlsWriter.h"
#include "XlsxWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {

// Runs a Python script (the system's python3) with the arguments; its standard output.
QByteArray runPython(const char *script, const QStringList &arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

// A sheet's XML in the workbook, as the zip holds it.
QString xlsxPart(const QString &file, const QString &part)
{
    static const char script[] = R"(
import sys, zipfile
sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode('utf-8'))
)";
    return QString::fromUtf8(runPython(script, {file, part}));
}

QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeText(const QString &file, const QByteArray &content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A small table with a cell of every kind: captions, a date, amounts, a whole number, a
// moment, Turkish letters, a description holding ";" and quotes, and a total.
TestTable smallTable()
{
    TestTable table;
    table.widths = {80, 174, 85, 54, 120};
    const int caption = table.look({.bold = true, .align = XlsCellFormat::Align::Left, .lineBelow = true});
    const int date = table.look({.numberFormat = QStringLiteral("dd\\.mm\\.yyyy")});
    const int amount = table.look({.numberFormat = QStringLiteral("#,##0.00")});
    const int count = table.look({.numberFormat = QStringLiteral("\" \"#,##0"), .align = XlsCellFormat::Align::Right});
    const int moment = table.look({.numberFormat = QStringLiteral("dd\\.mm\\.yyyy hh:mm:ss")});
    const int total = table.look({.numberFormat = QStringLiteral("#,##0.00\" TL\""), .bold = true, .lineAbove = true});
    table.header = {{textCell(QStringLiteral("Tarih"), caption), textCell(QStringLiteral("Açıklama"), caption),
                     textCell(QStringLiteral("Tutar"), caption), textCell(QStringLiteral("Adet"), caption),
                     textCell(QStringLiteral("Zaman"), caption)}};
    const double day = *XlsWriter::dateSerial(QDate(2024, 2, 29));
    const double noon = *XlsWriter::dateTimeSerial(QDateTime(QDate(2026, 12, 31), QTime(13, 5, 9)));
    table.body = {
        {numberCell(day, date), textCell(QStringLiteral("ğüşıöçĞÜŞİÖÇ")), numberCell(1234567.5, amount),
         numberCell(1234, count), numberCell(noon, moment)},
        {blankCell(date), textCell(QStringLiteral("Çay; \"özel\" şeker\r\nikinci satır")), numberCell(-0.1, amount),
         blankCell(count), blankCell(moment)},
        {numberCell(*XlsWriter::dateSerial(QDate(1900, 1, 1)), date), textCell(QStringLiteral("Oran")),
         numberCell(0.125, 0), numberCell(-0.001, amount), blankCell(0)},
    };
    table.footer = {{textCell(QStringLiteral("Toplam"), total), blankCell(total), numberCell(1234567.4, total),
                     blankCell(total), blankCell(total)}};
    return table;
}

class NewFormatsTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(NewFormatsTest, CsvReadsBackAsATurkishSpreadsheetReadsIt)
{
    TestTable table = smallTable();
    const QString file = path(QStringLiteral("rapor.csv"));
    ASSERT_TRUE(CsvWriter::write(file, table));

    const QByteArray bytes = contentOf(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Every line ends in CRLF; the line break inside the quoted description is the cell's.
    EXPECT_EQ(bytes.count("\r\n"), 5 + 1);
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.contains("\"Çay; \"\"özel\"\" şeker\r\nikinci satır\""));

    const QList<QStringList> rows = readCsv(file);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(0), (QStringList{"Tarih", "Açıklama", "Tutar", "Adet", "Zaman"}));
    EXPECT_EQ(rows.at(1), (QStringList{"29.02.2024", "ğüşıöçĞÜŞİÖÇ", "1234567,50", "1234", "31.12.2026 13:05:09"}));
    EXPECT_EQ(rows.at(2), (QStringList{"", "Çay; \"özel\" şeker\r\nikinci satır", "-0,10", "", ""}));
    // General shows what the number is; an amount that rounds to nothing has no sign.
    EXPECT_EQ(rows.at(3), (QStringList{"01.01.1900", "Oran", "0,125", "0,00", ""}));
    // The total's unit is the cell's look, not its value.
    EXPECT_EQ(rows.at(4), (QStringList{"Toplam", "", "1234567,40", "", ""}));
}

// A text a spreadsheet would run as a formula stays text: an apostrophe goes in front.
TEST_F(NewFormatsTest, CsvNeverHandsASpreadsheetAFormula)
{
    TestTable table;
    table.widths = {80};
    const QStringList texts{"=HYPERLINK(\"http://x\";\"tıkla\")", "+90 212", "-5 indirim", "@SUM(A1)", "\tsekme",
                            "Kira = 1.000", "a-b"};
    for (const QString &text : texts)
        table.body.push_back({textCell(text)});
    const QString file = path(QStringLiteral("formul.csv"));
    ASSERT_TRUE(CsvWriter::write(file, table));
    const QList<QStringList> rows = readCsv(file);
    ASSERT_EQ(rows.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        const bool guarded = i < 5;
        EXPECT_EQ(rows.at(i).value(0), guarded ? u'\'' + texts.at(i) : texts.at(i)) << texts.at(i).toStdString();
    }
}

// The workbook as LibreOffice shows it in a Turkish locale: cell by cell what the table's
// formats show, numbers and dates as numbers and dates (shown in Turkish notation).
TEST_F(NewFormatsTest, XlsxShowsInLibreOfficeAsTheTableShowsIt)
{
    if (!hasLibreOffice())
        GTEST_SKIP() << "soffice is not installed";
    TestTable table = smallTable();
    // The helper reads LibreOffice's CSV line by line: a description without a line break.
    table.body[1][1] = textCell(QStringLiteral("Çay; \"özel\" şeker"));
    // LibreOffice counts the days of early 1900 without Excel's 29 February: a later day.
    table.body[2][0] = numberCell(*XlsWriter::dateSerial(QDate(1900, 3, 1)), table.body[2][0].format);
    const QString file = path(QStringLiteral("rapor.xlsx"));
    ASSERT_TRUE(XlsxWriter::write(file, table));
    const QList<QList<QStringList>> sheets = libreOfficeSheets(file);
    ASSERT_EQ(sheets.size(), 1);
    const QList<QStringList> &rows = sheets.first();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(0), (QStringList{"Tarih", "Açıklama", "Tutar", "Adet", "Zaman"}));
    EXPECT_EQ(rows.at(1),
              (QStringList{"29.02.2024", "ğüşıöçĞÜŞİÖÇ", "1.234.567,50", " 1.234", "31.12.2026 13:05:09"}));
    EXPECT_EQ(rows.at(2), (QStringList{"", "Çay; \"özel\" şeker", "-0,10", "", ""}));
    EXPECT_EQ(rows.at(3), (QStringList{"01.03.1900", "Oran", "0,125", "0,00", ""}));
    EXPECT_EQ(rows.at(4), (QStringList{"Toplam", "", "1.234.567,40 TL", "", ""}));
}

// What LibreOffice's CSV does not show: the cells' kinds and looks, the frozen captions,
// the filter over the rows, the columns' widths, in the workbook's own XML.
TEST_F(NewFormatsTest, XlsxKeepsNumbersLooksFrozenCaptionsAndAFilter)
{
    TestTable table = smallTable();
    const QString file = path(QStringLiteral("rapor.xlsx"));
    ASSERT_TRUE(XlsxWriter::write(file, table));
    const QString sheet = xlsxPart(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(sheet.contains(QStringLiteral("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>")))
        << sheet.left(2000).toStdString();
    // The filter over the captions and the body, not the total.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<autoFilter ref=\"A1:E4\"/>"))) << sheet.left(2000).toStdString();
    // 80 pixels, padding included, in digits of the workbook's font (7 pixels): 80/7 in 256ths.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"11.42578125\" customWidth=\"1\"/>")))
        << sheet.left(2000).toStdString();
    // Numbers are numbers: the date's serial, the amount as it is.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>45351</v>")));   // 29 February 2024
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1234567.5</v>")));
    const QString styles = xlsxPart(file, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd\\.mm\\.yyyy\""))) << styles.toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("<b/>")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<top style=\"thin\">")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<bottom style=\"thin\">")));
    EXPECT_TRUE(styles.contains(QStringLiteral("horizontal=\"right\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<name val=\"Tahoma\"/>")));
}

// A sheet holds so many rows; the rest go on further sheets, each headed by the captions,
// the total at the end of the last. (A small sheet stands in for Excel's million rows.)
TEST_F(NewFormatsTest, XlsxGoesOnOnFurtherSheetsUnderTheCaptions)
{
    TestTable table;
    table.widths = {60, 60};
    table.header = {{textCell(QStringLiteral("No")), textCell(QStringLiteral("Ad"))}};
    for (int i = 1; i <= 10; ++i)
        table.body.append({numberCell(i), textCell(QStringLiteral("satır %1").arg(i))});
    table.footer = {{textCell(QStringLiteral("Toplam")), numberCell(55)}};
    const QString file = path(QStringLiteral("uzun.xlsx"));
    ASSERT_TRUE(XlsxWriter::write(file, table, {}, 5));
    const QString workbook = xlsxPart(file, QStringLiteral("xl/workbook.xml"));
    for (const char *name : {"Sayfa1", "Sayfa2", "Sayfa3"})
        EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(name)))) << name;
    EXPECT_FALSE(workbook.contains(QStringLiteral("Sayfa4")));
    if (!hasLibreOffice())
        GTEST_SKIP() << "soffice is not installed";
    const QList<QList<QStringList>> sheets = libreOfficeSheets(file);
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets.at(0), (QList<QStringList>{{"No", "Ad"}, {"1", "satır 1"}, {"2", "satır 2"}, {"3", "satır 3"},
                                                {"4", "satır 4"}}));
    EXPECT_EQ(sheets.at(1).first(), (QStringList{"No", "Ad"}));
    EXPECT_EQ(sheets.at(1).last(), (QStringList{"8", "satır 8"}));
    EXPECT_EQ(sheets.at(2), (QList<QStringList>{{"No", "Ad"}, {"9", "satır 9"}, {"10", "satır 10"}, {"Toplam", "55"}}));
}

using Writer = std::function<bool(const QString &, XlsTableSource &, const XlsWriter::Progress &)>;

struct FormatCase
{
    const char *extension;
    Writer write;
};

const FormatCase formatCases[] = {
    {"csv", [](const QString &f, XlsTableSource &t, const XlsWriter::Progress &p) { return CsvWriter::write(f, t, p); }},
    {"xlsx", [](const QString &f, XlsTableSource &t, const XlsWriter::Progress &p) { return XlsxWriter::write(f, t, p); }},
};

// A folder that does not exist, or a "folder" that is a file: an error naming the file,
// and nothing left behind.
TEST_F(NewFormatsTest, AFolderThatDoesNotExistGivesAnErrorAndLeavesNothing)
{
    writeText(path(QStringLiteral("dosya")), "bir dosya");
    for (const FormatCase &c : formatCases) {
        for (const char *folder : {"yok", "dosya"}) {
            const QString target = path(QStringLiteral("%1/rapor.%2").arg(QLatin1String(folder), QLatin1String(c.extension)));
            TestTable table = smallTable();
            try {
                c.write(target, table, {});
                ADD_FAILURE() << "no error for " << target.toStdString();
            } catch (const XlsError &e) {
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(target))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("oluşturulamadı"))) << e.message().toStdString();
                EXPECT_FALSE(e.details().isEmpty());
            }
        }
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{"dosya"});
    EXPECT_EQ(contentOf(path(QStringLiteral("dosya"))), QByteArray("bir dosya"));
}

// The disk fills up while the file is written (a file size limit stands in for it): an
// error that says so, the old file as it was, nothing left over.
TEST_F(NewFormatsTest, AFullDiskGivesAnErrorAndKeepsTheOldFile)
{
    for (const FormatCase &c : formatCases) {
        for (const rlim_t limit : {rlim_t(16 * 1024), rlim_t(256 * 1024)}) {
            const QString name = QStringLiteral("rapor.%1").arg(QLatin1String(c.extension));
            const QString target = path(name);
            writeText(target, "eski dosya");
            TestTable table;
            table.widths = {100, 100};
            table.header = {{textCell(QStringLiteral("Değer")), textCell(QStringLiteral("Açıklama"))}};
            table.maker = [](int row, TestTable::Row &cells) {
                cells[0].setNumber(row * 1.25, 0);
                cells[1].setText(QStringLiteral("Açıklama %1 ğüşıöç").arg(row), 0);
            };
            table.makerRows = 40000;
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit small = old;
            small.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &small);
            bool failed = false;
            try {
                c.write(target, table, {});
            } catch (const XlsError &e) {
                failed = true;
                EXPECT_TRUE(e.message().contains(QStringLiteral("disk dolu olabilir"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(target))) << e.message().toStdString();
            }
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
            EXPECT_TRUE(failed) << c.extension << " " << limit;
            EXPECT_EQ(contentOf(target), QByteArray("eski dosya")) << c.extension << " " << limit;
            EXPECT_EQ(filesIn(dir.path()), QStringList{name}) << c.extension << " " << limit;
            QFile::remove(target);
        }
    }
}

// A cancel at the start, halfway, or after the last row: false, no file, the old one as
// it was, nothing left over; run to its end, the old file is replaced.
TEST_F(NewFormatsTest, ACancelKeepsTheOldFileAndAFinishedWriteReplacesIt)
{
    for (const FormatCase &c : formatCases) {
        const QString name = QStringLiteral("rapor.%1").arg(QLatin1String(c.extension));
        const QString target = path(name);
        for (const qint64 stopAt : {0, 256, 302}) {
            writeText(target, "eski dosya");
            TestTable table;
            table.widths = {100};
            table.header = {{textCell(QStringLiteral("Değer"))}};
            for (int i = 0; i < 301; ++i)
                table.body.append({textCell(QStringLiteral("metin"))});
            qint64 calls = 0;
            const bool written = c.write(target, table, [&](qint64 done, qint64 total) {
                ++calls;
                EXPECT_EQ(total, 302);
                return stopAt > 0 && done < stopAt;
            });
            EXPECT_FALSE(written) << c.extension << " " << stopAt;
            EXPECT_GT(calls, 0);
            EXPECT_EQ(contentOf(target), QByteArray("eski dosya")) << c.extension << " " << stopAt;
            EXPECT_EQ(filesIn(dir.path()), QStringList{name}) << c.extension << " " << stopAt;
        }
        TestTable table = smallTable();
        ASSERT_TRUE(c.write(target, table, {}));
        EXPECT_NE(contentOf(target), QByteArray("eski dosya"));
        EXPECT_EQ(filesIn(dir.path()), QStringList{name});
        QFile::remove(target);
    }
}

// A list of 70,000 rows, as the grid shows it, to each format: every row there.
TEST_F(NewFormatsTest, ALongListGoesWholeIntoEachFormat)
{
    MemoryRows source(70000);
    DataGrid grid;
    const auto column = [](const char *caption, const char *field, int width) {
        return GridColumn{.caption = QString::fromUtf8(caption), .fieldName = QString::fromUtf8(field), .width = width};
    };
    QList<GridColumn> columns = {column("No", "NO", 50), column("Tarih", "TARIH", 80),
                                 column("Açıklama", "ACIKLAMA", 174), column("Tutar", "TUTAR", 90)};
    columns[0].numberPattern = QStringLiteral("#,##0");
    columns[3].numberPattern = QStringLiteral(",0.00 ;-,0.00 ");
    grid.setColumns(columns);
    grid.setSummaries({{.column = 3, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")}});
    grid.setRowSource(&source);

    GridTableSource csvTable(grid);
    ASSERT_TRUE(CsvWriter::write(path(QStringLiteral("uzun.csv")), csvTable));
    const QList<QStringList> rows = readCsv(path(QStringLiteral("uzun.csv")));
    ASSERT_EQ(rows.size(), 1 + 70000 + 1);
    EXPECT_EQ(rows.first(), (QStringList{"No", "Tarih", "Açıklama", "Tutar"}));
    const QStringList last = rows.at(70000);
    EXPECT_EQ(last.value(0), QStringLiteral("70000"));
    EXPECT_EQ(last.value(1), QString());   // every tenth row has no date
    EXPECT_EQ(rows.at(69999).value(1), QDate(2024, 1, 1).addDays(69998 % 366).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(last.value(2), grid.displayText(69999, 2));
    EXPECT_EQ(last.value(3), grid.displayText(69999, 3).trimmed().remove(u'.'));

    GridTableSource xlsxTable(grid);
    ASSERT_TRUE(XlsxWriter::write(path(QStringLiteral("uzun.xlsx")), xlsxTable));
    const QString sheet = xlsxPart(path(QStringLiteral("uzun.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 1 + 70000 + 1);
    EXPECT_TRUE(sheet.contains(QStringLiteral("<autoFilter ref=\"A1:D70001\"/>")));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"uzun.csv", "uzun.xlsx"}));
}

} // namespace
