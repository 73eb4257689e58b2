// A DataGrid written as shown: the expense list over a real ledger (its columns, order,
// filter and footer), grids with columns of every kind, and one of 70,000 rows. Every
// file is read back by xlrd.

#include "ExportFixture.h"
#include "GridExport.h"
#include "XlsReadBack.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QPixmap>
#include <QTableView>

namespace {

constexpr int DigitPixels = 6;   // Tahoma 8, the workbook's font
const QString DateFormat = QStringLiteral("dd\\.mm\\.yyyy");
const QString CheckFormat = QStringLiteral("\"Evet\";\"Evet\";\"Hayır\"");

class GridExportTest : public ExpenseListFixture
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.shown().isEmpty()) << "unexpected box: " << dialogs.last().text.toStdString();
        ExpenseListFixture::TearDown();
    }

    // Writes the grid and reads the file back.
    ReadBook exported(DataGrid &g, int edgeRows = -1)
    {
        const QString file = path(QStringLiteral("liste.xls"));
        EXPECT_TRUE(GridExport::writeXls(g, file));
        const ReadBook book = readXls(file, edgeRows);
        EXPECT_EQ(book.warnings, QString());
        return book;
    }

    // The file's row of the expense with this description.
    static int rowOf(const ReadSheet &s, const QString &description)
    {
        for (int r = 1; r < s.rows; ++r)
            if (s.at(r, 1).text() == description)
                return r;
        return -1;
    }
};

TEST_F(GridExportTest, TheExpenseListIsWrittenAsShown)
{
    const ReadBook book = exported(*grid);
    ASSERT_EQ(book.sheets.size(), 1);
    const ReadSheet &s = book.sheets.first();
    // Captions, 17 expenses, the footer: a row for each of the three currencies.
    ASSERT_EQ(s.rows, 1 + 17 + 3);
    ASSERT_EQ(s.columns, 10);
    EXPECT_EQ(s.texts(0), (QStringList{"Tarih", "Açıklama", "Harcama", "Para Birimi", "Harcama Birimi", "Harcama Türü",
                                       "Harcama Alt Türü", "Ödeme Aracı", "Ödeme Tarihi", "Ödendi"}));
    // The screen's widths, or wider where a bold caption needs it.
    for (int c = 0; c < 10; ++c) {
        EXPECT_TRUE(s.at(0, c).bold) << c;
        EXPECT_GE(s.widths.at(c), grid->columnWidth(c) * 256 / DigitPixels) << c;
    }
    EXPECT_EQ(s.widths.at(1), 174 * 256 / DigitPixels);
    EXPECT_EQ(s.widths.at(4), 150 * 256 / DigitPixels);
    EXPECT_EQ(s.frozenRows, 1);

    // The rows in the grid's order, which is the database's here.
    for (int r = 0; r < grid->rowCount(); ++r)
        EXPECT_EQ(s.at(r + 1, 1).text(), grid->displayText(r, 1)) << r;

    const int rent = rowOf(s, QStringLiteral("Ocak kirası"));
    ASSERT_GT(rent, 0);
    EXPECT_EQ(s.at(rent, 0).kind, QStringLiteral("date"));
    EXPECT_EQ(s.at(rent, 0).date(), QDate(2023, 1, 15));
    EXPECT_EQ(s.at(rent, 0).format, DateFormat);
    EXPECT_EQ(s.at(rent, 0).align, 1);                 // as on screen: dates left, amounts right
    EXPECT_EQ(s.at(rent, 2).align, 3);
    EXPECT_EQ(s.at(rent, 2).kind, QStringLiteral("number"));
    EXPECT_EQ(s.at(rent, 2).number(), 1000);
    EXPECT_EQ(s.at(rent, 2).format, QStringLiteral("#,##0.00"));   // as the column shows the amount
    EXPECT_EQ(s.texts(rent).mid(3, 5), (QStringList{"TL", "Merkez", "Kira", "Ofis", "Nakit"}));
    EXPECT_EQ(s.at(rent, 8).date(), QDate(2023, 1, 15));
    EXPECT_EQ(s.at(rent, 9).number(), 1);
    EXPECT_EQ(s.at(rent, 9).format, CheckFormat);
    EXPECT_EQ(s.at(rent, 9).align, 2);

    // Turkish letters, a negative amount, an unpaid one, an empty lookup, nulls.
    const int refund = rowOf(s, QStringLiteral("Çay iadesi"));
    EXPECT_EQ(s.at(refund, 2).number(), -30);
    EXPECT_EQ(s.at(refund, 5).text(), QStringLiteral("Çay Ocağı"));
    const int noType = rowOf(s, QStringLiteral("Türü girilmemiş"));
    EXPECT_EQ(s.at(noType, 5).kind, QStringLiteral("blank"));
    EXPECT_EQ(s.at(noType, 9).number(), 1);
    const int noAmount = rowOf(s, QStringLiteral("Tutarı girilmemiş"));
    EXPECT_EQ(s.at(noAmount, 2).kind, QStringLiteral("blank"));
    EXPECT_EQ(s.at(noAmount, 8).kind, QStringLiteral("blank"));
    EXPECT_EQ(s.at(noAmount, 9).number(), 0);   // null is unticked on screen
    const int noDate = rowOf(s, QStringLiteral("Tarihsiz"));
    EXPECT_EQ(s.at(noDate, 0).kind, QStringLiteral("blank"));
    EXPECT_EQ(s.at(noDate, 2).number(), 999.99);
    EXPECT_EQ(s.at(rowOf(s, QStringLiteral("Elektrik faturası")), 2).number(), 0.1);

    // The footer: the count under "Tarih"; under "Harcama" the exact sum of each currency,
    // TL first, a row each, the currency in the number's format, as the screen shows them.
    const int footer = 1 + 17;
    EXPECT_EQ(s.at(footer, 0).kind, QStringLiteral("number"));
    EXPECT_EQ(s.at(footer, 0).number(), 17);
    EXPECT_EQ(s.at(footer, 0).format, QStringLiteral("\" \"#,##0;\" -\"#,##0"));
    const struct {
        double sum;
        const char *format;
    } sums[] = {{3737.96, R"(#,##0.00" TL")"}, {45, R"(#,##0.00" EURO")"}, {200, R"(#,##0.00" USD")"}};
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(s.at(footer + line, 2).kind, QStringLiteral("number")) << line;
        EXPECT_EQ(s.at(footer + line, 2).number(), sums[line].sum) << line;
        EXPECT_EQ(s.at(footer + line, 2).format, QString::fromUtf8(sums[line].format)) << line;
        EXPECT_EQ(s.at(footer + line, 2).align, 3) << line;
    }
    EXPECT_EQ(grid->footerText(2), QStringLiteral("3.737,96 TL\n45,00 EURO\n200,00 USD"));
    EXPECT_EQ(grid->footerText(0), QStringLiteral(" 17"));
    for (int c = 0; c < 10; ++c)
        EXPECT_TRUE(s.at(footer, c).bold) << c;
    EXPECT_EQ(s.at(footer, 1).kind, QStringLiteral("blank"));
    EXPECT_EQ(s.at(footer + 1, 0).kind, QStringLiteral("blank")) << "the count once";
}

// The view as the user left it: sorted, filtered, a column hidden and another moved, one
// row selected. The file has every row that passes the filter, in the shown order.
TEST_F(GridExportTest, OrderFilterAndColumnsAreTheView)
{
    grid->sortBy(2, Qt::DescendingOrder);
    grid->setColumnFilter(1, QStringLiteral("KİRA"));   // Turkish case folding: "kirası" matches
    GridColumn hidden = grid->columns().at(3);
    hidden.visible = false;
    grid->setColumn(3, hidden);
    QHeaderView *header = grid->bandView(GridBand::Middle)->horizontalHeader();
    header->moveSection(header->visualIndex(9), 0);   // "Ödendi" first
    ASSERT_EQ(grid->rowCount(), 4);
    grid->bandView(GridBand::Middle)->selectRow(1);

    const ReadSheet s = exported(*grid).sheets.value(0);
    ASSERT_EQ(s.rows, 1 + 4 + 2);
    EXPECT_EQ(s.texts(0), (QStringList{"Ödendi", "Tarih", "Açıklama", "Harcama", "Harcama Birimi", "Harcama Türü",
                                       "Harcama Alt Türü", "Ödeme Aracı", "Ödeme Tarihi"}));
    EXPECT_GE(s.widths.first(), 39 * 256 / DigitPixels);
    const QStringList descriptions{s.at(1, 2).text(), s.at(2, 2).text(), s.at(3, 2).text(), s.at(4, 2).text()};
    EXPECT_EQ(descriptions, (QStringList{"Ocak kirası 2024", "Ocak kirası", "Depo kirası", "Dolar kira"}));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(s.at(r + 1, 2).text(), grid->displayText(r, 1));
    EXPECT_EQ(s.at(5, 1).number(), 4);             // the count of the rows shown
    EXPECT_EQ(s.at(5, 3).number(), 2600);          // their sums, TL and USD apart
    EXPECT_EQ(s.at(6, 3).number(), 200);
    EXPECT_EQ(grid->footerText(2), QStringLiteral("2.600,00 TL\n200,00 USD"));
}

// Rows of one currency keep the one plain total; a total beyond what an amount holds is
// written as the word the footer shows, not as a wrong figure.
TEST_F(GridExportTest, OneCurrencyKeepsOneTotalAndAnOverflowIsSaidInWords)
{
    grid->setColumnFilter(1, QStringLiteral("elektrik"));
    const ReadSheet s = exported(*grid).sheets.value(0);
    ASSERT_EQ(s.rows, 1 + 3 + 1);
    EXPECT_EQ(s.at(4, 2).number(), 1);
    EXPECT_EQ(s.at(4, 2).format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(grid->footerText(2), QStringLiteral("1,00"));

    // Amounts each near the largest an amount holds: their sum is none.
    class HugeRows : public MemoryRows
    {
    public:
        using MemoryRows::MemoryRows;
        QVariant valueAt(int row, int field) const override
        {
            if (field == Tutar)
                return QVariant::fromValue(Money::fromScaled(900000000000000, 0));
            return MemoryRows::valueAt(row, field);
        }
    };
    HugeRows rows(3);
    DataGrid g;
    setUpMemoryColumns(g);
    g.setRowSource(&rows);
    const ReadSheet huge = exported(g).sheets.value(0);
    ASSERT_EQ(huge.rows, 1 + 3 + 1);
    EXPECT_EQ(huge.at(4, 3).kind, QStringLiteral("text"));
    EXPECT_EQ(huge.at(4, 3).text(), QStringLiteral("Taşma"));
    EXPECT_EQ(g.footerText(3), QStringLiteral("Taşma"));
    EXPECT_EQ(huge.at(4, 1).number(), 3);
}

// A list opens with the first row read and reads the rest as the user scrolls (or in the
// background): the export must not stop at what happens to have been read.
TEST_F(GridExportTest, RowsNotYetReadAreWrittenToo)
{
    ASSERT_LT(grid->rowCount(), 17);
    const ReadSheet s = exported(*grid).sheets.value(0);
    EXPECT_EQ(s.rows, 1 + 17 + 3);
    EXPECT_EQ(s.at(18, 0).number(), 17);
    EXPECT_EQ(grid->rowCount(), 17);
}

TEST_F(GridExportTest, AnEmptyGridGivesItsCaptionsAndNoRows)
{
    openList(QStringLiteral(" where 1=0"));
    const ReadBook book = exported(*grid);
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets.first().rows, 1);
    EXPECT_EQ(book.sheets.first().texts(0).first(), QStringLiteral("Tarih"));
    EXPECT_EQ(book.sheets.first().columns, 10);
}

// Columns that show something else than their values give what they show: value texts,
// masks; a picture column stays an empty column; hidden columns stay out.
TEST_F(GridExportTest, ColumnsShowingOtherTextsGiveTheShownText)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    QList<GridColumn> columns = grid->columns();
    columns[9].checkBox = false;
    columns[9].valueTexts = {{QStringLiteral("1"), QStringLiteral("Ödendi")}, {QStringLiteral("0"), QStringLiteral("Bekliyor")}};
    columns[1].masked = true;
    columns[4].visible = false;
    columns.insert(0, GridColumn{.caption = QString(), .width = 20, .picture = QIcon(picture)});
    grid->setColumns(columns);
    const ReadSheet s = exported(*grid).sheets.value(0);
    ASSERT_EQ(s.columns, 10);
    EXPECT_EQ(s.at(0, 0).kind, QStringLiteral("blank"));
    EXPECT_EQ(s.texts(0).at(5), QStringLiteral("Harcama Türü"));
    for (int r = 1; r <= 17; ++r) {
        EXPECT_EQ(s.at(r, 0).kind, QStringLiteral("blank"));
        EXPECT_EQ(s.at(r, 2).text(), grid->displayText(r - 1, 2));
        EXPECT_EQ(s.at(r, 2).text(), QString(s.at(r, 2).text().size(), u'*'));
        EXPECT_EQ(s.at(r, 9).text(), grid->displayText(r - 1, 10));
    }
    EXPECT_EQ(s.at(1, 9).text(), QStringLiteral("Ödendi"));   // "Ocak kirası", paid
}

TEST_F(GridExportTest, ColumnsOfEveryKindKeepTheirValuesAndFormats)
{
    MemoryRows rows(40);
    DataGrid g;
    setUpMemoryColumns(g);
    g.setRowSource(&rows);
    const ReadSheet s = exported(g).sheets.value(0);
    ASSERT_EQ(s.rows, 1 + 40 + 1);
    for (int r = 0; r < 40; ++r) {
        const int at = r + 1;
        EXPECT_EQ(s.at(at, 0).number(), r + 1);
        EXPECT_EQ(s.at(at, 0).format, QStringLiteral("#,##0"));
        if (r % 10 == 9) {
            EXPECT_EQ(s.at(at, 1).kind, QStringLiteral("blank"));
        } else {
            EXPECT_EQ(s.at(at, 1).date(), MemoryRows::value(r, MemoryRows::Tarih).toDate());
        }
        EXPECT_EQ(s.at(at, 2).text(), MemoryRows::value(r, MemoryRows::Aciklama).toString());
        EXPECT_EQ(s.at(at, 3).number(), MemoryRows::value(r, MemoryRows::Tutar).value<Money>().toDouble());
        EXPECT_EQ(s.at(at, 3).format, QStringLiteral("#,##0.00\" \";\"-\"#,##0.00\" \""));
        EXPECT_EQ(s.at(at, 4).number(), r % 2);
        EXPECT_EQ(s.at(at, 5).kind, QStringLiteral("date"));
        EXPECT_EQ(s.at(at, 5).format, QStringLiteral("dd\\.mm\\.yyyy hh:mm:ss"));
        const QDateTime moment = MemoryRows::value(r, MemoryRows::Zaman).toDateTime();
        const QJsonArray parts = s.at(at, 5).value.toArray();
        EXPECT_EQ(QDateTime(QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()),
                            QTime(parts[3].toInt(), parts[4].toInt(), parts[5].toInt())),
                  moment);
        EXPECT_EQ(s.at(at, 6).format, QStringLiteral("hh:mm:ss"));
        const QJsonArray time = s.at(at, 6).value.toArray();
        EXPECT_EQ(QTime(time[3].toInt(), time[4].toInt(), time[5].toInt()), QTime(r % 24, 5));
        EXPECT_EQ(s.at(at, 7).number(), r / 8.0);
        EXPECT_EQ(s.at(at, 8).text(), r % 3 == 0 ? QStringLiteral("True") : QStringLiteral("False"));
    }
    EXPECT_EQ(s.at(41, 1).number(), 40);
    EXPECT_EQ(s.at(41, 1).format, QStringLiteral("\"Kayıt Sayısı : \"#,##0;\"Kayıt Sayısı : -\"#,##0"));
    EXPECT_EQ(s.at(41, 3).format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(Money::fromDouble(s.at(41, 3).number()), *Money::parse(g.footerText(3)));
}

// More rows than a sheet holds: the second sheet goes on under the captions, the footer
// ends it, and nothing is lost or repeated at the break.
TEST_F(GridExportTest, SeventyThousandRowsGoOnOnASecondSheet)
{
    MemoryRows rows(70000);
    DataGrid g;
    setUpMemoryColumns(g);
    g.setRowSource(&rows);
    const ReadBook book = exported(g, 2);
    ASSERT_EQ(book.sheets.size(), 2);
    const ReadSheet &first = book.sheets.at(0);
    const ReadSheet &second = book.sheets.at(1);
    EXPECT_EQ(first.name, QStringLiteral("Sayfa1"));
    EXPECT_EQ(second.name, QStringLiteral("Sayfa2"));
    EXPECT_EQ(first.rows, 65536);
    EXPECT_EQ(first.at(65535, 0).number(), 65535);
    EXPECT_EQ(second.rows, 1 + 4465 + 1);
    EXPECT_EQ(second.texts(0), first.texts(0));
    EXPECT_TRUE(second.at(0, 2).bold);
    EXPECT_EQ(second.at(1, 0).number(), 65536);
    EXPECT_EQ(second.at(1, 2).text(), MemoryRows::value(65535, MemoryRows::Aciklama).toString());
    EXPECT_EQ(second.at(second.rows - 2, 0).number(), 70000);
    EXPECT_EQ(second.at(second.rows - 1, 1).number(), 70000);
    EXPECT_EQ(Money::fromDouble(second.at(second.rows - 1, 3).number()), *Money::parse(g.footerText(3)));
}

} // namespace
