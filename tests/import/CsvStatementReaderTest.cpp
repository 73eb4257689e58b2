// CSV and text statements as Turkish banks export them, written here byte by byte in each
// encoding, read back into statement lines: the encoding, delimiter, header row and column
// roles found, the lines exact, the rows that are no transactions skipped and the bad cells
// reported with their row and caption.

#include "CsvStatementReader.h"
#include "DelimitedText.h"
#include "Windows1254.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Amounts are raw ten-thousandths, so tl(-12345600) is -1234.56.
Money tl(qint64 tenThousandths) { return Money::fromRaw(tenThousandths); }

// A character the code page lacks fails the test through EXPECT_TRUE. An empty array is returned
// in its place, so the test goes on and fails its own assertions instead of throwing from value().
QByteArray windows1254(const QString &text)
{
    const std::optional<QByteArray> bytes = encodeWindows1254(text);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(QByteArray());
}

// The byte order mark is passed in and put in front of the encoded text, so each case sets which
// mark leads the bytes the reader sees.
QByteArray utf16(const QString &text, QStringEncoder::Encoding encoding, const QByteArray &bom)
{
    QStringEncoder encoder(encoding);
    return bom + QByteArray(encoder.encode(text));
}

// The shape of a Turkish bank's export: five lines of heading, `;` between cells, a Borç and
// an Alacak column, a carried-over balance at the top (dated, with no amount) and totals at
// the end (amounts, no date), a page break repeating the header: none is a transaction nor a
// problem.
QString bankExport()
{
    // The header is the sixth line, index 5, after four heading lines and an empty one. The quoted
    // description holds a ';' that must stay in its cell, and one date carries a time. The fee is
    // "7,5" with one decimal. The ’ in the branch name is the character that makes these bytes
    // Windows-1254 and not ISO-8859-9.
    return QString::fromUtf8(
        "Hesap Adı;NURV TİCARET LTD. ŞTİ.;;;;\r\n"
        "IBAN;TR12 0006 4000 0011 2345 6789 01;;;;\r\n"
        "Şube;Kadıköy’;;;;\r\n"
        "Dönem;01.12.2026 - 13.12.2026;;;;\r\n"
        ";;;;;\r\n"
        "İŞLEM TARİHİ;VALÖR;AÇIKLAMA;BORÇ;ALACAK;BAKİYE;DEKONT NO\r\n"
        "01.12.2026;;Devreden Bakiye;;;10.000,00;\r\n"
        "01.12.2026;01.12.2026;ŞOK MARKET ÖDEME;1.234,56;;8.765,44;D-1001\r\n"
        "03.12.2026 14:05;04.12.2026;\"MÜŞTERİ ÖDEMESİ; FATURA 12\";;5.000,00;13.765,44;D-1002\r\n"
        "Sayfa 1 / 2;;;;;\r\n"
        "İŞLEM TARİHİ;VALÖR;AÇIKLAMA;BORÇ;ALACAK;BAKİYE;DEKONT NO\r\n"
        "05.12.2026;05.12.2026;Havale Ücreti;7,5;;13.757,94;D-1003\r\n"
        ";;;;;\r\n"
        ";;Toplam;1.242,06;5.000,00;;\r\n");
}

TEST(CsvStatementReader, ATurkishBankExportInWindows1254)
{
    const QByteArray bytes = windows1254(bankExport());
    ASSERT_TRUE(bytes.contains('\xFD'));   // ı in the code page, so not UTF-8
    ASSERT_TRUE(bytes.contains('\x92'));   // ’ only Windows-1254 has

    // Given only bytes, the reader finds the encoding, delimiter, header row, column roles and
    // number form itself; each is checked here before the lines are.
    const CsvStatementRead read = readCsvStatement(bytes);
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.encoding, TextEncoding::Windows1254);
    EXPECT_EQ(read.delimiter, u';');
    EXPECT_EQ(read.layout.headerIndex, 5);
    EXPECT_EQ(read.layout.roles,
              (QList<ColumnRole>{ColumnRole::Date, ColumnRole::ValueDate, ColumnRole::Description,
                                 ColumnRole::Debit, ColumnRole::Credit, ColumnRole::Balance,
                                 ColumnRole::Reference}));
    EXPECT_EQ(read.numberForm, NumberForm::Turkish);
    EXPECT_TRUE(read.problems.isEmpty());

    // Only three lines come from the rows below the first header. The carried-over balance, the
    // page line, the repeated header, the empty row and the totals give neither a line nor a
    // problem.
    ASSERT_EQ(read.lines.size(), 3);
    const StatementLine &shop = read.lines[0];
    EXPECT_EQ(shop.date, QDate(2026, 12, 1));
    EXPECT_EQ(shop.valueDate, QDate(2026, 12, 1));
    EXPECT_EQ(shop.description, QString::fromUtf8("ŞOK MARKET ÖDEME"));
    // A Borç cell becomes a negative amount: 1.234,56 is -12345600. The Bakiye cell, 8.765,44, is
    // kept as the line's balance, 87654400.
    EXPECT_EQ(shop.amount, tl(-12345600));
    EXPECT_EQ(shop.currency, QStringLiteral("TRY"));
    EXPECT_EQ(shop.balance, tl(87654400));
    EXPECT_EQ(shop.reference, QStringLiteral("D-1001"));

    const StatementLine &customer = read.lines[1];
    EXPECT_EQ(customer.date, QDate(2026, 12, 3));
    EXPECT_EQ(customer.valueDate, QDate(2026, 12, 4));
    // The quoted ';' stays in the description and does not split the row. The time on this row's
    // date cell is dropped.
    EXPECT_EQ(customer.description, QString::fromUtf8("MÜŞTERİ ÖDEMESİ; FATURA 12"));
    EXPECT_EQ(customer.amount, tl(50000000));

    // The fee's "7,5" under Borç reads as -7.50, that is -75000.
    EXPECT_EQ(read.lines[2].amount, tl(-75000));
}

TEST(CsvStatementReader, TheSameExportInIso8859_9)
{
    // Without the bytes 0x80-0x9F the two Turkish code pages read alike; the file is named
    // by the standard one.
    QString text = bankExport();
    // The ’ is the text's only character that Windows-1254 writes in 0x80-0x9F. Without it the
    // same bytes are expected to be named ISO-8859-9, and they still read to the same Turkish
    // text.
    text.remove(QChar(0x2019));
    const CsvStatementRead read = readCsvStatement(windows1254(text));
    EXPECT_EQ(read.encoding, TextEncoding::Iso8859_9);
    ASSERT_EQ(read.lines.size(), 3);
    EXPECT_EQ(read.lines[0].description, QString::fromUtf8("ŞOK MARKET ÖDEME"));
}

TEST(CsvStatementReader, AUtf8ExportWithABomOneSignedAmountAndABalance)
{
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + QString::fromUtf8(
        "Müşteri No: 123456\n"
        "Hesap: Vadesiz TL\n"
        "\n"
        "Tarih;Açıklama;Tutar;Bakiye;Referans No\n"
        "13.12.2026;POS SHELL İSTANBUL;-1.500,00;8.500,00;R77\n"
        "13.12.2026;GELEN EFT AHMET YILMAZ;2.250,50 TL;10.750,50;R78\n"
        "14.12.2026 09:12:45;KART AİDATI;(25,00);10.725,50;\n"
        "15.12.2026;İADE;1.234,56-;9.490,94;R80\n"
        "Kapanış Bakiyesi;;;9.490,94;\n").toUtf8();

    // The BOM gives Utf8Bom, and the header is index 3. One signed Tutar column holds every
    // amount, so the sign comes as a leading minus, parentheses or a trailing minus. "2.250,50 TL"
    // gives both the amount and the currency TRY. The closing-balance row has no date and is
    // passed over without a problem.
    const CsvStatementRead read = readCsvStatement(bytes);
    EXPECT_EQ(read.encoding, TextEncoding::Utf8Bom);
    EXPECT_EQ(read.delimiter, u';');
    EXPECT_EQ(read.layout.headerIndex, 3);
    EXPECT_EQ(read.layout.columnOf(ColumnRole::Amount), 2);
    EXPECT_TRUE(read.problems.isEmpty());
    ASSERT_EQ(read.lines.size(), 4);
    EXPECT_EQ(read.lines[0].description, QString::fromUtf8("POS SHELL İSTANBUL"));
    EXPECT_EQ(read.lines[0].amount, tl(-15000000));
    EXPECT_EQ(read.lines[0].balance, tl(85000000));
    EXPECT_EQ(read.lines[0].reference, QStringLiteral("R77"));
    EXPECT_EQ(read.lines[1].amount, tl(22505000));
    EXPECT_EQ(read.lines[1].currency, QStringLiteral("TRY"));
    EXPECT_EQ(read.lines[2].date, QDate(2026, 12, 14));
    EXPECT_EQ(read.lines[2].amount, tl(-250000));
    // An empty Referans cell leaves the reference without a value. With no Valör column, the value
    // date has none either.
    EXPECT_FALSE(read.lines[2].reference.has_value());
    EXPECT_FALSE(read.lines[2].valueDate.has_value());
    EXPECT_EQ(read.lines[3].amount, tl(-12345600));
}

TEST(CsvStatementReader, Utf16ExportsWithTabs)
{
    const QString text = QString::fromUtf8(
        "Hesap Özeti\t\t\t\n"
        "İşlem Tarihi\tAçıklama\tİşlem Tutarı\tDöviz\n"
        "2026-12-13\tKIRTASİYE\t-45,90\tTL\n"
        "2026-12-14\tYURT DIŞI ÖDEME\t-100,00\tUSD\n"
        "46370\tSERİ NUMARALI TARİH\t1,00\t\n");
    const struct { QStringEncoder::Encoding encoding; QByteArray bom; TextEncoding expected; } cases[] = {
        {QStringEncoder::Utf16LE, QByteArray("\xFF\xFE"), TextEncoding::Utf16LE},
        {QStringEncoder::Utf16BE, QByteArray("\xFE\xFF"), TextEncoding::Utf16BE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(encodingName(c.expected).toStdString());
        // Each case encodes the same text in its own byte order, with its BOM. The Döviz cell "TL"
        // becomes TRY, and an empty Döviz cell leaves the line in TRY. The serial 46370, one past
        // 46369 (13 December 2026), gives 14 December.
        const CsvStatementRead read = readCsvStatement(utf16(text, c.encoding, c.bom));
        EXPECT_EQ(read.encoding, c.expected);
        EXPECT_EQ(read.delimiter, u'\t');
        EXPECT_EQ(read.layout.headerIndex, 1);
        EXPECT_TRUE(read.problems.isEmpty());
        ASSERT_EQ(read.lines.size(), 3);
        EXPECT_EQ(read.lines[0].description, QString::fromUtf8("KIRTASİYE"));
        EXPECT_EQ(read.lines[0].amount, tl(-459000));
        EXPECT_EQ(read.lines[0].currency, QStringLiteral("TRY"));
        EXPECT_EQ(read.lines[1].currency, QStringLiteral("USD"));
        EXPECT_EQ(read.lines[2].date, QDate(2026, 12, 14));
        EXPECT_EQ(read.lines[2].currency, QStringLiteral("TRY"));
    }
}

TEST(CsvStatementReader, AnEnglishFormFileWithCommasAndQuotes)
{
    const QByteArray bytes = QString::fromUtf8(
        "Account,\"NURV, Istanbul\"\r\n"
        "Tarih,Açıklama,Tutar,Bakiye\r\n"
        "13/12/2026,\"Rent, December\",\"-12,500.00\",\"7,500.00\"\r\n"
        "13/12/2026,\"He said \"\"hello\"\"\",\"1,000\",\"8,500.00\"\r\n"
        "14/12/2026,\"Two\r\nlines\",250.5,\"8,750.50\"\r\n"
        "15/12/2026,Late,0.5,\"8,751.00\"\r\n").toUtf8();

    // The amounts make this file English in form, so "1,000" is one thousand, tl(10000000), not
    // one. A doubled quote inside a quoted cell is one quote. The quoted CR LF in "Two\r\nlines"
    // comes out of the reader as one space.
    const CsvStatementRead read = readCsvStatement(bytes);
    EXPECT_EQ(read.encoding, TextEncoding::Utf8);
    EXPECT_EQ(read.delimiter, u',');
    EXPECT_EQ(read.numberForm, NumberForm::English);
    EXPECT_TRUE(read.problems.isEmpty());
    ASSERT_EQ(read.lines.size(), 4);
    EXPECT_EQ(read.lines[0].description, QStringLiteral("Rent, December"));
    EXPECT_EQ(read.lines[0].amount, tl(-125000000));
    EXPECT_EQ(read.lines[1].description, QStringLiteral("He said \"hello\""));
    EXPECT_EQ(read.lines[1].amount, tl(10000000));   // "1,000" read in the file's English form
    EXPECT_EQ(read.lines[2].description, QStringLiteral("Two lines"));
    EXPECT_EQ(read.lines[2].amount, tl(2505000));
    // The row after the quoted line break keeps its own line number in the file.
    EXPECT_EQ(read.table.last().number, 7);
}

TEST(CsvStatementReader, BadCellsAreProblemsWithTheirRowAndCaption)
{
    const QByteArray bytes = QString::fromUtf8(
        "Banka A.Ş.\n"
        "Tarih;Açıklama;Tutar;Valör\n"
        "13.12.2026;İyi satır;-10,00;13.12.2026\n"
        "13.12.2026;Bozuk tutar;12,3a;\n"
        "32.12.2026;Bozuk tarih;5,00;\n"
        ";Tarihsiz;5,00;\n"
        "14.12.2026;Tutarsız;;\n"
        "14.12.2026;Bozuk valör;1,00;dün\n"
        "\n"
        "Bu belge bilgi amaçlıdır.\n").toUtf8();

    // Only the first of the rows under the header is good. Each problem names the row's 1-based
    // line in the file and the caption of its bad column, and an empty cell gets a reason of its
    // own. A bad value date rejects its row although its date and amount read. The empty line and
    // the closing note give no problem.
    const CsvStatementRead read = readCsvStatement(bytes);
    ASSERT_EQ(read.lines.size(), 1);
    EXPECT_EQ(read.lines[0].description, QString::fromUtf8("İyi satır"));

    const struct { int row; const char *column; const char *reason; } expected[] = {
        {4, "Tutar", "4. satır, \"Tutar\" sütunu: \"12,3a\" bir tutar değil"},
        {5, "Tarih", "5. satır, \"Tarih\" sütunu: \"32.12.2026\" bir tarih değil"},
        {6, "Tarih", "6. satır, \"Tarih\" sütunu boş: bir tarih bekleniyordu"},
        {7, "Tutar", "7. satır, \"Tutar\" sütunu boş: bir tutar bekleniyordu"},
        {8, "Valör", "8. satır, \"Valör\" sütunu: \"dün\" bir tarih değil"},
    };
    ASSERT_EQ(read.problems.size(), std::size(expected));
    for (qsizetype i = 0; i < read.problems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.problems[i].row, expected[i].row);
        EXPECT_EQ(read.problems[i].column, QString::fromUtf8(expected[i].column));
        EXPECT_EQ(read.problems[i].reason, QString::fromUtf8(expected[i].reason));
    }
}

TEST(CsvStatementReader, AFileWithoutAHeaderRowSaysSo)
{
    // No caption in "a;b;c" names a role, so no layout is found. The read then gives no lines and
    // sets an error.
    const CsvStatementRead read = readCsvStatement(QByteArray("a;b;c\n1;2;3\n"));
    EXPECT_FALSE(read.layout.isValid());
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_FALSE(read.error.isEmpty());
}

TEST(CsvStatementReader, TheUsersChoicesReadTheFileAgain)
{
    // A header the search does not know, placed by the user as a mapping window would.
    const QByteArray bytes("Gun;Ne;Para\n13.12.2026;Kira;-100\n");
    EXPECT_FALSE(readCsvStatement(bytes).layout.isValid());
    TableLayout layout;
    layout.headerIndex = 0;
    layout.captions = {"Gun", "Ne", "Para"};
    layout.roles = {ColumnRole::Date, ColumnRole::Description, ColumnRole::Amount};
    // Given an encoding, a delimiter and a layout, the reader reads with them instead of detecting
    // its own. Row 0 is the header, and "-100" gives tl(-1000000).
    const CsvStatementRead read = readCsvStatement(bytes, TextEncoding::Utf8, u';', layout);
    ASSERT_EQ(read.lines.size(), 1);
    EXPECT_EQ(read.lines[0].amount, tl(-1000000));

    // A column the user placed under no caption is named by its place.
    layout.captions = {"Gun", "Ne"};
    // There are three roles but only two captions, so the Amount column has none. Its problem
    // therefore has an empty column, and the reason names it by its 1-based place, "3. sütun".
    const CsvStatementRead bad = readCsvStatement(QByteArray("Gun;Ne;\n13.12.2026;Kira;yuz\n"),
                                                  TextEncoding::Utf8, u';', layout);
    ASSERT_EQ(bad.problems.size(), 1);
    EXPECT_EQ(bad.problems[0].column, QString());
    EXPECT_EQ(bad.problems[0].reason, QString::fromUtf8("2. satır, 3. sütun: \"yuz\" bir tutar değil"));
}

TEST(DelimitedText, QuotesAndLineEnds)
{
    const Table table = splitDelimited(QStringLiteral("a;\"b;c\";\"d\"\"e\"\r\n\"f\rg\";h\ri\n"), u';');
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0].cells, (QStringList{"a", "b;c", "d\"e"}));
    EXPECT_EQ(table[0].number, 1);
    EXPECT_EQ(table[1].cells, (QStringList{"f\rg", "h"}));
    EXPECT_EQ(table[1].number, 2);
    EXPECT_EQ(table[2].cells, (QStringList{"i"}));
    EXPECT_EQ(table[2].number, 4);

    // ="..." keeps a spreadsheet from turning a reference into a number, quoted or not.
    const Table forced = splitDelimited(QStringLiteral("=\"0012\";\"=\"\"D-1\"\"\";=1+2\n"), u';');
    ASSERT_EQ(forced.size(), 1);
    EXPECT_EQ(forced[0].cells, (QStringList{"0012", "D-1", "=1+2"}));
}

TEST(DelimitedText, TheDelimiterThatGivesTheTableItsShape)
{
    // Each text is built so that the wrong delimiter also appears in it, and only the expected one
    // gives the table consistent columns.
    const struct { const char *text; QChar expected; } cases[] = {
        // Commas in the heading and the decimal commas must not win over the semicolons.
        {"Hesap, Vadesiz, TL\nTarih;Tutar;Açıklama\n01.12.2026;1,50;a, b\n02.12.2026;2,50;c\n", u';'},
        {"Tarih,Tutar\n2026-12-01,1.5\n2026-12-02,2\n", u','},
        {"Tarih\tTutar\tAçıklama\n01.12.2026\t1,5\tx;y\n", u'\t'},
        // No header: the most rows agreeing on more than one column.
        {"a;b;c\n1;2,5;3\n4;5,5;6\n", u';'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(detectDelimiter(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(TextDecoding, EncodingsAreToldApart)
{
    const QString text = QString::fromUtf8("Açıklama İĞŞ");
    // BOMs decide first. Bytes that are valid UTF-8, plain ASCII included, are UTF-8. Other bytes
    // are taken as a Turkish code page: ISO-8859-9, unless a byte in 0x80-0x9F appears, as the
    // 0x80 read as € does here.
    const struct { QByteArray bytes; TextEncoding expected; QString decoded; } cases[] = {
        {text.toUtf8(), TextEncoding::Utf8, text},
        {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), TextEncoding::Utf8Bom, text},
        {utf16(text, QStringEncoder::Utf16LE, "\xFF\xFE"), TextEncoding::Utf16LE, text},
        {utf16(text, QStringEncoder::Utf16BE, "\xFE\xFF"), TextEncoding::Utf16BE, text},
        {QByteArray("A\xE7\xFDklama \xDD\xD0\xDE"), TextEncoding::Iso8859_9, text},
        {QByteArray("\x80 A\xE7\xFDklama"), TextEncoding::Windows1254, QString::fromUtf8("€ Açıklama")},
        {QByteArray("plain"), TextEncoding::Utf8, QStringLiteral("plain")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(encodingName(c.expected).toStdString());
        const DecodedText decoded = decodeStatementText(c.bytes);
        EXPECT_EQ(decoded.encoding, c.expected);
        EXPECT_EQ(decoded.text, c.decoded);
    }
    // Chosen by the user: the same byte is a control character in ISO-8859-9.
    EXPECT_EQ(decodeStatementText(QByteArray("\x80"), TextEncoding::Iso8859_9), QString(QChar(0x80)));
}

} // namespace
