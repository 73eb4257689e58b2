// Spreadsheet statements: .xls written by this program's own writer and .xlsx by its
// libxlsxwriter export, both in the shape banks give them (heading lines, a caption over
// two rows as a merged cell leaves it, an empty spacer column, dates as date-formatted
// serial numbers), read back into the same lines; .ods made from the .xlsx by LibreOffice
// when it is installed. The exports and the readers test each other.

#include "ImportFixtures.h"
#include "SpreadsheetStatementReader.h"
#include "StatementFile.h"
#include "XlsWriter.h"
#include "XlsxWriter.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

Money tl(qint64 tenThousandths) { return Money::fromRaw(tenThousandths); }

// The rows of a bank's export: text, a number, a date or nothing in each cell.
struct Cell
{
    enum Kind { None, Text, Number, Date } kind = None;
    QString text;
    double number = 0;
    QDate date;
};
Cell text(const char *t) { return {Cell::Text, QString::fromUtf8(t), 0, {}}; }
Cell number(double n) { return {Cell::Number, {}, n, {}}; }
Cell date(int y, int m, int d) { return {Cell::Date, {}, 0, QDate(y, m, d)}; }
const Cell none{};

class Rows : public XlsTableSource
{
public:
    explicit Rows(QList<QList<Cell>> rows) : m_rows(std::move(rows)) {}
    QList<int> columnWidths() const override { return QList<int>(7, 90); }
    QList<XlsCellFormat> formats() const override
    {
        return {XlsCellFormat{}, XlsCellFormat{QStringLiteral("dd\\.mm\\.yyyy")}, XlsCellFormat{QStringLiteral("#,##0.00")}};
    }
    int rowCount(Part part) const override { return part == Part::Body ? int(m_rows.size()) : 0; }
    void readRow(Part, int row, std::vector<XlsCell> &cells) override
    {
        for (size_t c = 0; c < cells.size(); ++c) {
            const Cell cell = c < size_t(m_rows[row].size()) ? m_rows[row][qsizetype(c)] : none;
            switch (cell.kind) {
            case Cell::None: cells[c].setBlank(0); break;
            case Cell::Text: cells[c].setText(cell.text, 0); break;
            case Cell::Number: cells[c].setNumber(cell.number, 2); break;
            case Cell::Date: cells[c].setNumber(*XlsWriter::dateSerial(cell.date), 1); break;
            }
        }
    }

private:
    QList<QList<Cell>> m_rows;
};

// Heading lines; "İşlem Tarihi" and "Açıklama" merged over the two caption rows, "Tutar"
// over "Borç" and "Alacak"; column B an empty spacer.
QList<QList<Cell>> bankSheet()
{
    return {
        {text("Hesap Hareketleri")},
        {text("Hesap Adı"), none, text("NURV TİCARET LTD. ŞTİ.")},
        {text("IBAN"), none, text("TR12 0006 4000 0011 2345 6789 01")},
        {},
        {text("İşlem Tarihi"), none, text("Açıklama"), text("Tutar"), none, text("Bakiye"), text("Dekont No")},
        {none, none, none, text("Borç"), text("Alacak"), none, none},
        {date(2026, 12, 1), none, text("ŞOK MARKET ÖDEME"), number(1234.56), none, number(8765.44), text("D-1001")},
        {date(2026, 12, 3), none, text("MÜŞTERİ ÖDEMESİ"), none, number(5000), number(13765.44), text("D-1002")},
        {date(2026, 12, 5), none, text("Havale Ücreti"), number(7.5), none, number(13757.94), text("D-1003")},
        {none, none, text("Toplam"), number(1242.06), number(5000), none, none},
    };
}

QString shownTable(const Table &table)
{
    QStringList rows;
    for (const TableRow &row : table)
        rows << QString::number(row.number) + QStringLiteral(": ") + row.cells.join(u'|');
    return rows.join(u'\n');
}

void expectBankLines(const StatementFileRead &read)
{
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString() << "\n" << shownTable(read.table).toStdString();
    EXPECT_TRUE(read.problems.isEmpty()) << read.problems.value(0).reason.toStdString();
    ASSERT_EQ(read.lines.size(), 3);
    EXPECT_EQ(read.lines[0].date, QDate(2026, 12, 1));
    EXPECT_EQ(read.lines[0].description, QString::fromUtf8("ŞOK MARKET ÖDEME"));
    EXPECT_EQ(read.lines[0].amount, tl(-12345600));
    EXPECT_EQ(read.lines[0].balance, tl(87654400));
    EXPECT_EQ(read.lines[0].reference, QStringLiteral("D-1001"));
    EXPECT_EQ(read.lines[1].amount, tl(50000000));
    EXPECT_EQ(read.lines[1].date, QDate(2026, 12, 3));
    EXPECT_EQ(read.lines[2].amount, tl(-75000));
    // The spacer column is gone and the two caption rows are one.
    EXPECT_EQ(read.layout.roles,
              (QList<ColumnRole>{ColumnRole::Date, ColumnRole::Description, ColumnRole::Debit, ColumnRole::Credit,
                                 ColumnRole::Balance, ColumnRole::Reference}));
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SpreadsheetStatement, XlsWrittenByOurOwnWriter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ekstre.xls"));
    Rows rows(bankSheet());
    ASSERT_TRUE(XlsWriter::write(path, rows));
    const StatementFileRead read = readStatement(contentOf(path), QStringLiteral("ekstre.xls"));
    EXPECT_EQ(read.format, StatementFormat::Xls);
    expectBankLines(read);
}

TEST(SpreadsheetStatement, XlsxWrittenByOurExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ekstre.xlsx"));
    Rows rows(bankSheet());
    ASSERT_TRUE(XlsxWriter::write(path, rows));
    StatementFileRead read = readStatement(contentOf(path), QStringLiteral("ekstre.xlsx"));
    EXPECT_EQ(read.format, StatementFormat::Xlsx);
    expectBankLines(read);
}

// Many distinct texts fill the shared string table past one record: the strings go on in
// CONTINUE records, some split in the middle, the rest of a split string stored one byte
// or two a character as its new flags byte says.
TEST(SpreadsheetStatement, XlsWithSharedStringsOverSeveralRecords)
{
    QList<QList<Cell>> sheet{{text("Tarih"), text("Açıklama"), text("Tutar")}};
    const int count = 600;
    for (int i = 0; i < count; ++i) {
        const QByteArray description = (i % 2 ? QByteArray("ÖDEME ŞUBE ") : QByteArray("payment branch ")) + QByteArray::number(i)
            + " " + QByteArray(20 + i % 17, 'x');
        sheet << QList<Cell>{date(2026, 12, 1 + i % 28), text(description.constData()), number(-(i + 1) * 1.25)};
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uzun.xls"));
    Rows rows(sheet);
    ASSERT_TRUE(XlsWriter::write(path, rows));
    const StatementFileRead read = readStatement(contentOf(path), QStringLiteral("uzun.xls"));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_TRUE(read.problems.isEmpty());
    ASSERT_EQ(read.lines.size(), count);
    for (int i = 0; i < count; ++i) {
        const QByteArray description = (i % 2 ? QByteArray("ÖDEME ŞUBE ") : QByteArray("payment branch ")) + QByteArray::number(i)
            + " " + QByteArray(20 + i % 17, 'x');
        ASSERT_EQ(read.lines[i].description, QString::fromUtf8(description)) << i;
        ASSERT_EQ(read.lines[i].amount, Money::fromRaw(-(i + 1) * 12500)) << i;
        ASSERT_EQ(read.lines[i].date, QDate(2026, 12, 1 + i % 28)) << i;
    }
}

TEST(SpreadsheetStatement, WithoutAHeaderRowOrDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notlar.xls"));
    Rows rows({{text("Not")}, {text("Bu sayfada tablo yok")}});
    ASSERT_TRUE(XlsWriter::write(path, rows));
    StatementFileRead read = readStatement(contentOf(path), QStringLiteral("notlar.xls"));
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(read.error.startsWith(QStringLiteral("notlar.xls: Çalışma kitabının hiçbir sayfasında başlık satırı")))
        << read.error.toStdString();

    // Cut in the middle: refused, not a crash.
    Rows bank(bankSheet());
    const QString xlsx = dir.filePath(QStringLiteral("yarim.xlsx"));
    ASSERT_TRUE(XlsxWriter::write(xlsx, bank));
    const QByteArray whole = contentOf(xlsx);
    read = readStatement(whole.left(whole.size() / 2), QStringLiteral("yarim.xlsx"));
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_FALSE(read.error.isEmpty());

    // A zip whose entry claims four gigabytes, unpacked or packed: refused before liborcus
    // allocates them.
    for (const qsizetype field : {24, 20}) {
        QByteArray claiming = importFixture(QStringLiteral("statement.xlsx"));
        const qsizetype central = claiming.indexOf(QByteArray("PK\x01\x02", 4));
        ASSERT_GT(central, 0);
        claiming.replace(central + field, 4, QByteArray("\xF0\xFF\xFF\xFF", 4));
        read = readStatement(claiming, QStringLiteral("dev.xlsx"));
        EXPECT_TRUE(read.lines.isEmpty());
        EXPECT_TRUE(read.error.startsWith(QStringLiteral("dev.xlsx: Dosya bozuk ya da açıldığında"))) << read.error.toStdString();
    }

    const QString xls = dir.filePath(QStringLiteral("yarim.xls"));
    ASSERT_TRUE(XlsWriter::write(xls, bank));
    const QByteArray wholeXls = contentOf(xls);
    read = readStatement(wholeXls.left(wholeXls.size() / 2), QStringLiteral("yarim.xls"));
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_FALSE(read.error.isEmpty());
}

TEST(SpreadsheetStatement, TwoRowCaptionsJoinOnlyWhenTheLowerRowNamesColumns)
{
    Table table{{1, {QStringLiteral("Tarih"), QStringLiteral("Tutar"), QString()}},
                {2, {QString(), QString::fromUtf8("Borç"), QStringLiteral("Alacak")}},
                {3, {QStringLiteral("01.12.2026"), QStringLiteral("5"), QString()}}};
    joinTwoRowHeader(table);
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0].cells, (QStringList{QStringLiteral("Tarih"), QString::fromUtf8("Borç"), QStringLiteral("Alacak")}));

    Table plain{{1, {QStringLiteral("Tarih"), QStringLiteral("Tutar")}},
                {2, {QStringLiteral("01.12.2026"), QStringLiteral("5")}}};
    joinTwoRowHeader(plain);
    EXPECT_EQ(plain.size(), 2);
}
