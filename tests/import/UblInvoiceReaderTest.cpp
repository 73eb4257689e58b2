// Turkish e-invoices (UBL-TR 1.2): one line per invoice, with the supplier, its tax number,
// the ETTN, the payable amount and the VAT per rate; a return invoice as money in; an
// invoice that does not add up, or a file cut short, named.

#include "ImportFixtures.h"
#include "UblInvoiceReader.h"

namespace {

Money tl(qint64 lira) { return Money::fromRaw(lira * Money::Scale); }

} // namespace

TEST(UblInvoiceReader, AnInvoiceWithTwoVatRates)
{
    const StatementRead read = readUblInvoices(importFixture(QStringLiteral("invoice-two-vat-rates.xml")));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_TRUE(read.problems.isEmpty()) << read.problems.value(0).reason.toStdString();
    ASSERT_EQ(read.lines.size(), 1);
    const StatementLine &line = read.lines[0];
    EXPECT_EQ(line.kind, LineKind::Invoice);
    EXPECT_EQ(line.date, QDate(2026, 12, 10));
    EXPECT_EQ(line.amount, -tl(1700));
    EXPECT_EQ(line.currency, QStringLiteral("TRY"));
    EXPECT_EQ(line.reference, QStringLiteral("5E2A6F1C-3B7D-4C21-9A8E-0F1D2C3B4A59"));
    EXPECT_EQ(line.invoiceNumber, QStringLiteral("KRT2026000000123"));
    // The supplier's VKN, not its MERSİS number nor the signer's nor the customer's.
    EXPECT_EQ(line.taxNumber, QStringLiteral("1234567890"));
    EXPECT_EQ(line.counterparty, QString::fromUtf8("KIRTASİYE DÜNYASI GIDA VE KAĞIT SAN. TİC. LTD. ŞTİ."));
    EXPECT_EQ(line.description,
              QString::fromUtf8("KIRTASİYE DÜNYASI GIDA VE KAĞIT SAN. TİC. LTD. ŞTİ., fatura KRT2026000000123"));
    // The document's VAT per rate, not added again from the lines' own tax totals.
    EXPECT_EQ(line.vat, (QList<VatAmount>{{tl(10), tl(100)}, {tl(20), tl(100)}}));
}

TEST(UblInvoiceReader, AReturnInvoiceIsMoneyInFromAPerson)
{
    const StatementRead read = readUblInvoices(importFixture(QStringLiteral("invoice-return.xml")));
    ASSERT_TRUE(read.problems.isEmpty()) << read.problems.value(0).reason.toStdString();
    ASSERT_EQ(read.lines.size(), 1);
    const StatementLine &line = read.lines[0];
    EXPECT_EQ(line.kind, LineKind::ReturnInvoice);
    EXPECT_EQ(line.amount, tl(300));
    EXPECT_EQ(line.counterparty, QString::fromUtf8("Ayşe Çağlayan"));
    EXPECT_EQ(line.taxNumber, QStringLiteral("10000000146"));
    EXPECT_EQ(line.invoiceNumber, QStringLiteral("ARS2026000000045"));   // not the returned invoice's
    EXPECT_EQ(line.date, QDate(2026, 12, 12));
    EXPECT_EQ(line.vat, (QList<VatAmount>{{tl(20), tl(50)}}));
}

TEST(UblInvoiceReader, FaultsAreNamed)
{
    const QByteArray good = importFixture(QStringLiteral("invoice-two-vat-rates.xml"));

    // Cut short: refused whole, saying so.
    StatementRead read = readUblInvoices(importFixture(QStringLiteral("invoice-truncated.xml")));
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(read.error.contains(QStringLiteral("yarıda kesilmiş"))) << read.error.toStdString();

    // Lines that do not add up to the total: a problem naming the figures, no line.
    QByteArray wrongTotal = good;
    wrongTotal.replace("<cbc:LineExtensionAmount currencyID=\"TRY\">500.00</cbc:LineExtensionAmount>",
                       "<cbc:LineExtensionAmount currencyID=\"TRY\">400.00</cbc:LineExtensionAmount>");
    read = readUblInvoices(wrongTotal);
    EXPECT_TRUE(read.lines.isEmpty());
    ASSERT_EQ(read.problems.size(), 1);
    EXPECT_EQ(read.problems[0].column, QStringLiteral("cbc:PayableAmount"));
    EXPECT_EQ(read.problems[0].row, 5);   // where the Invoice start tag ends
    EXPECT_EQ(read.problems[0].reason,
              QString::fromUtf8("5. satırdaki KRT2026000000123 numaralı fatura: satırlar ve vergiler tutmuyor: "
                                "satırların toplamı 1.400,00, vergiler 200,00, birlikte 1.600,00 ediyor, ama "
                                "ödenecek tutar (PayableAmount) 1.700,00"));

    // A kuruş of rounding is no fault.
    QByteArray rounded = good;
    rounded.replace("<cbc:PayableAmount currencyID=\"TRY\">1700.00", "<cbc:PayableAmount currencyID=\"TRY\">1700.01");
    EXPECT_EQ(readUblInvoices(rounded).lines.size(), 1);

    // A date that is no date.
    QByteArray badDate = good;
    badDate.replace("<cbc:IssueDate>2026-12-10", "<cbc:IssueDate>10.12.2026");
    read = readUblInvoices(badDate);
    ASSERT_EQ(read.problems.size(), 1);
    EXPECT_EQ(read.problems[0].column, QStringLiteral("cbc:IssueDate"));
    EXPECT_TRUE(read.problems[0].reason.contains(QStringLiteral("\"10.12.2026\"")));

    // Not an invoice at all.
    EXPECT_FALSE(readUblInvoices("<?xml version=\"1.0\"?><Order/>").error.isEmpty());
}

TEST(UblInvoiceReader, SeveralInvoicesInAnEnvelope)
{
    QByteArray one = importFixture(QStringLiteral("invoice-two-vat-rates.xml"));
    QByteArray two = importFixture(QStringLiteral("invoice-return.xml"));
    for (QByteArray *bytes : {&one, &two})
        bytes->remove(0, bytes->indexOf("<Invoice"));
    const QByteArray envelope = "<?xml version=\"1.0\"?>\n<Envelope><Elements>" + one + two + "</Elements></Envelope>";
    const StatementRead read = readUblInvoices(envelope);
    ASSERT_EQ(read.lines.size(), 2) << read.error.toStdString();
    EXPECT_EQ(read.lines[0].amount, -tl(1700));
    EXPECT_EQ(read.lines[1].amount, tl(300));
}
