// The PDF file of a table, read back by poppler's tools: the heading with the company and
// the filter, captions, every row's text and amount, the total, "Sayfa N / M" on each
// page, landscape where the table is wide, the title, author and creator, embedded fonts
// that keep the Turkish letters. And what a folder without write access or a full disk
// leaves behind: a Turkish message naming the file, the old file as it was, nothing else.

#include "CellText.h"
#include "DataGrid.h"
#include "GridModel.h"
#include "GridTableSource.h"
#include "PdfExport.h"
#include "PdfReadBack.h"
#include "PrintTables.h"
#include "XlsError.h"

#include "../export/MemoryRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Every test prints under this heading: company, title, filter line, user and a fixed print time,
// so the pages never depend on the clock; the tests read back its company and filter fields.
PrintHeading heading()
{
    return {QStringLiteral("Güneş Işık Ticaret Ltd. Şti."), QStringLiteral("Harcamalar"),
            QStringLiteral("01.12.2026 – 31.12.2026, TL, İşlem Tarihi, Tümü"), QStringLiteral("çağrı"),
            QDateTime(QDate(2026, 12, 14), QTime(9, 30))};
}

// Hidden files are listed too, so a temporary file left beside the target would fail the tests
// that expect only the old file.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A file that cannot be opened reads as empty, which fails the comparisons with "eski dosya"
// instead of stopping the test.
QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT here returns only from this helper, not from the test that calls it.
void writeText(const QString &file, const QByteArray &content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Each test gets its own temporary folder, removed with everything in it when the fixture is
// destroyed.
class PdfExportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(PdfExportTest, EveryRowAmountAndTotalIsOnItsPage)
{
    // 150 rows are enough to run over several pages, which the ASSERT_GT below requires.
    const int rows = 150;
    TestTable table = PrintTables::expenses(rows);
    const QString file = path(QStringLiteral("harcamalar.pdf"));
    ASSERT_TRUE(PdfExport::write(file, table, heading()));
    const QStringList pages = PdfReadBack::pages(file);
    // The exporter's own page count must match both the pages pdftotext finds and the "Pages" line
    // of pdfinfo.
    const int count = PdfExport::pageCount(table, heading());
    ASSERT_GT(count, 1);
    ASSERT_EQ(pages.size(), count);
    EXPECT_EQ(PdfReadBack::info(file, QStringLiteral("Pages")), QString::number(count));
    const QString all = pages.join(u'\n');
    for (int p = 0; p < count; ++p) {
        const QString &text = pages.at(p);
        EXPECT_TRUE(text.contains(heading().company)) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Harcamalar"))) << p;
        EXPECT_TRUE(text.contains(heading().filter)) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Tarih"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(count))) << p;
    }
    // Each row once, its date, description and amount on one line, the amount in the grid's
    // format at the right of the line.
    for (int r = 0; r < rows; ++r) {
        const QString amount = CellText::number(PrintTables::amount(r), QStringLiteral("#,##0.00"));
        // Dates cycle through December: row 0 and row 31 both give 01.12.2026, since 31 % 31 is 0.
        const QString date = QDate(2026, 12, 1).addDays(r % 31).toString(QStringLiteral("dd.MM.yyyy"));
        bool found = false;
        // Every line of every page is searched, so a description found on two lines means a row
        // printed twice.
        for (const QString &line : all.split(u'\n'))
            if (line.contains(PrintTables::description(r))) {
                EXPECT_FALSE(found) << r;
                found = true;
                EXPECT_TRUE(line.trimmed().startsWith(date)) << line.toStdString();
                // The amount must end the line, so the amount column is the rightmost one.
                EXPECT_TRUE(line.trimmed().endsWith(amount)) << line.toStdString();
            }
        EXPECT_TRUE(found) << r;
    }
    // The total after the last row, on the last page.
    double sum = 0;
    for (int r = 0; r < rows; ++r)
        sum += PrintTables::amount(r);
    const QString total = CellText::number(sum, QStringLiteral("#,##0.00"));
    EXPECT_TRUE(pages.last().contains(total)) << total.toStdString();
    // The total's position on the last page lies beyond the last row's description, so it is
    // printed after that row.
    EXPECT_GT(pages.last().indexOf(total), pages.last().indexOf(PrintTables::description(rows - 1)));
    // A fixed figure ties the sum to PrintTables' amounts and to the thousands and decimal
    // separators at once.
    EXPECT_EQ(total, QStringLiteral("11.339.156,25"));
}

TEST_F(PdfExportTest, TheFileSaysWhatItIsAndEmbedsItsFonts)
{
    TestTable table = PrintTables::expenses(3);
    const QString file = path(QStringLiteral("bilgi.pdf"));
    ASSERT_TRUE(PdfExport::write(file, table, heading()));
    EXPECT_EQ(PdfReadBack::info(file, QStringLiteral("Title")), QStringLiteral("Harcamalar"));
    EXPECT_EQ(PdfReadBack::info(file, QStringLiteral("Author")), heading().company);
    EXPECT_TRUE(PdfReadBack::info(file, QStringLiteral("Creator")).startsWith(QStringLiteral("Nurv Harcama ")));
    // A three-row table stays on one portrait A4 page, 595 by 842 points.
    EXPECT_EQ(PdfReadBack::pageSizes(file), QStringList{QStringLiteral("595 x 842 pts (A4)")});
    const QStringList fonts = PdfReadBack::fontLines(file);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts) {
        // name type encoding emb sub uni object ID: "emb" is the fourth column from the end but three.
        const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << font.toStdString();
        // The object ID takes two numbers, so counting from the end gives ID, generation, uni,
        // sub, then emb at size minus 5; counting from the end keeps font types with spaces in
        // them from shifting the column.
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes")) << font.toStdString();
    }
    // The letters read back as written, so that the text can be searched and copied.
    EXPECT_TRUE(PdfReadBack::pages(file).first().contains(QStringLiteral("Satır 000001 ğüşıöç ĞÜŞİÖÇ")));
}

TEST_F(PdfExportTest, AWideTableIsPrintedLandscapeWithItsLabelsRepeated)
{
    // Twelve month columns and a total are too wide for one page, so even five rows need two
    // landscape pages.
    TestTable table = PrintTables::months(5);
    const QString file = path(QStringLiteral("aylik.pdf"));
    ASSERT_TRUE(PdfExport::write(file, table, heading()));
    const QStringList sizes = PdfReadBack::pageSizes(file);
    ASSERT_EQ(sizes.size(), 2);
    for (const QString &size : sizes)
        EXPECT_EQ(size, QStringLiteral("842 x 595 pts (A4)"));
    const QStringList pages = PdfReadBack::pages(file);
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : pages)
        for (int r = 1; r <= 5; ++r)
            EXPECT_TRUE(page.contains(QStringLiteral("Kalem %1").arg(r)));
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Ay 1")));
    EXPECT_FALSE(pages.at(0).contains(QStringLiteral("Toplam")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Toplam")));
    // The trailing space tells "Ay 1" apart from "Ay 10" to "Ay 12", which may be on the second
    // page.
    EXPECT_FALSE(pages.at(1).contains(QStringLiteral("Ay 1 ")));
    // "Sığdır" puts it on one page.
    ASSERT_TRUE(PdfExport::write(file, table, heading(), {}, {.fitWidth = true}));
    const QStringList fitted = PdfReadBack::pages(file);
    ASSERT_EQ(fitted.size(), 1);
    EXPECT_TRUE(fitted.first().contains(QStringLiteral("Ay 1")));
    EXPECT_TRUE(fitted.first().contains(QStringLiteral("Toplam")));
}

TEST_F(PdfExportTest, AnEmptyTablePrintsItsCaptionsAndSaysSo)
{
    // With no rows the captions and a "Kayıt yok" line still fill exactly one page.
    TestTable table = PrintTables::expenses(0);
    const QString file = path(QStringLiteral("bos.pdf"));
    ASSERT_TRUE(PdfExport::write(file, table, heading()));
    const QStringList pages = PdfReadBack::pages(file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Açıklama")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Kayıt yok")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Sayfa 1 / 1")));
}

// A grid as shown: every cell on paper is the text the grid shows for it.
TEST_F(PdfExportTest, AGridPrintsAsItShows)
{
    MemoryRows rows(40);
    DataGrid grid;
    grid.setColumns({
        {.caption = QStringLiteral("No"), .fieldName = QStringLiteral("NO"), .width = 50},
        {.caption = QStringLiteral("Tarih"), .fieldName = QStringLiteral("TARIH"), .width = 80},
        {.caption = QStringLiteral("Açıklama"), .fieldName = QStringLiteral("ACIKLAMA"), .width = 200},
        {.caption = QStringLiteral("Tutar"), .fieldName = QStringLiteral("TUTAR"), .width = 100,
         .numberPattern = QStringLiteral(",0.00 ;-,0.00 ")},
        {.caption = QStringLiteral("Onay"), .fieldName = QStringLiteral("ONAY"), .width = 50, .checkBox = true},
    });
    // The footer sums column 3, Tutar, in the same pattern as its cells.
    grid.setSummaries({{.column = 3, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00 ;-,0.00 ")}});
    grid.setRowSource(&rows);
    GridTableSource table(grid);
    const QString file = path(QStringLiteral("tablo.pdf"));
    ASSERT_TRUE(PdfExport::write(file, table, heading()));
    const QString text = PdfReadBack::pages(file).join(u'\n');
    GridModel &model = grid.model();
    for (int r = 0; r < 40; ++r) {
        QStringList cells;
        // Only the first four columns are compared cell by cell; the check box column is checked
        // below through Evet and Hayır.
        for (int c = 0; c < 4; ++c)
            cells << model.cellText(r, c).trimmed();
        bool found = false;
        for (const QString &line : text.split(u'\n')) {
            const QString simple = line.simplified();
            // The space after the number keeps row 1 from matching lines that start with 10 to 40,
            // and the description picks the row's own line.
            if (simple.startsWith(cells.at(0) + u' ') && simple.contains(cells.at(2))) {
                found = true;
                for (const QString &cell : cells)
                    EXPECT_TRUE(simple.contains(cell)) << cell.toStdString() << " in " << simple.toStdString();
            }
        }
        EXPECT_TRUE(found) << r;
    }
    EXPECT_TRUE(text.contains(model.footerText(3).trimmed())) << model.footerText(3).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Evet")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hayır")));
}

TEST_F(PdfExportTest, AFolderThatTakesNoFilesIsNamed)
{
    // Root ignores folder permissions, so the write would succeed and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    const QString folder = path(QStringLiteral("salt-okunur"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The owner may list and enter the folder but not create files in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    TestTable table = PrintTables::expenses(3);
    const QString file = folder + QStringLiteral("/rapor.pdf");
    try {
        PdfExport::write(file, table, heading());
        ADD_FAILURE() << "written";
    } catch (const XlsError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("oluşturulamadı"))) << e.message().toStdString();
    }
    // Write access is given back before listing, and so that QTemporaryDir can remove the folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

// A folder that is not there, or a file where the folder should be.
TEST_F(PdfExportTest, AFolderThatCannotHoldTheFileIsNamed)
{
    // A plain file named "dosya" stands where the second path needs a folder.
    writeText(path(QStringLiteral("dosya")), "bir dosya");
    for (const QString &name : {QStringLiteral("yok/rapor.pdf"), QStringLiteral("dosya/rapor.pdf")}) {
        TestTable table = PrintTables::expenses(3);
        const QString file = path(name);
        try {
            PdfExport::write(file, table, heading());
            ADD_FAILURE() << "written";
        } catch (const XlsError &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("oluşturulamadı"))) << e.message().toStdString();
        }
    }
    // Only that file remains: no "yok" folder and no partial PDF were created.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("dosya")});
}

// The disk fills up while the file is written (a file size limit stands in for it).
TEST_F(PdfExportTest, AFullDiskGivesAnErrorAndKeepsTheOldFile)
{
    // The two limits stop the write at different points, an early one and a later one, and both
    // must leave the old file in place.
    for (const rlim_t limit : {rlim_t(2 * 1024), rlim_t(48 * 1024)}) {
        const QString target = path(QStringLiteral("rapor.pdf"));
        writeText(target, "eski dosya");
        // 20000 rows make a PDF larger than either limit.
        TestTable table = PrintTables::expenses(20000);
        // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with it
        // ignored, the write fails with an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = limit;
        // The limit holds for every file the process writes, so it is lowered only around the
        // call.
        setrlimit(RLIMIT_FSIZE, &small);
        bool failed = false;
        try {
            PdfExport::write(target, table, heading());
        } catch (const XlsError &e) {
            failed = true;
            EXPECT_TRUE(e.message().contains(QStringLiteral("disk dolu olabilir"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(target))) << e.message().toStdString();
        }
        // The old limit and handler come back whether or not the write threw, since any XlsError
        // is caught above.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(failed) << limit;
        EXPECT_EQ(contentOf(target), QByteArray("eski dosya")) << limit;
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("rapor.pdf")}) << limit;
    }
}

TEST_F(PdfExportTest, StoppingWritesNothing)
{
    const QString target = path(QStringLiteral("rapor.pdf"));
    writeText(target, "eski dosya");
    TestTable table = PrintTables::expenses(500);
    int calls = 0;
    // The callback stops the write on its third call; write then returns false rather than
    // throwing, and the old file stays as it was.
    EXPECT_FALSE(PdfExport::write(target, table, heading(), [&calls](qint64, qint64) { return ++calls < 3; }));
    EXPECT_EQ(contentOf(target), QByteArray("eski dosya"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("rapor.pdf")});
}

} // namespace
