/*
 * Turns each UBL Invoice element in the XML into one statement line, or into problems that name
 * the invoice's line in the file. The stream loop keeps a path of local names below the current
 * Invoice, copies element text into an Invoice record when a known path ends, and calls finish at
 * the Invoice's own end tag. finish checks the date, amount, currency, ETTN and the arithmetic,
 * then appends the line. Everything is kept as text until finish, so one bad field gives a named
 * problem instead of stopping the file. An XML fault anywhere replaces all lines and problems with
 * a single error.
 */
#include "UblInvoiceReader.h"

#include "CellParsers.h"
#include "StatementBalance.h"
#include "XmlRead.h"

#include <QMap>
#include <QXmlStreamReader>

namespace {

// Compared with the trimmed TaxTypeCode of each tax subtotal when the subtotal ends.
const QLatin1String kVatCode("0015");

// What an invoice said, gathered until its end tag. Amounts as written, read at the end.
struct Invoice
{
    // The line of the Invoice start tag, used to name the invoice in every problem it gives.
    int row = 0;
    QString id, uuid, issueDate, typeCode, documentCurrency;
    QString partyName, firstName, familyName, taxNumber;
    // Text of the LegalMonetaryTotal amounts, PayableAmount's currencyID and the invoice-level
    // TaxTotal/TaxAmount. In the balance check an empty one counts as zero, except the payable
    // amount, which must read.
    QString payable, payableCurrency, allowance, charge, prepaid, rounding, taxTotal;
    // One entry per InvoiceLine's LineExtensionAmount and per WithholdingTaxTotal/TaxAmount, in
    // file order.
    QStringList lineAmounts, withholdings;
    // The tax subtotal being read, and the VAT found per rate.
    QString subtotalAmount, subtotalPercent, subtotalCode;
    QStringList subtotalAmounts;   // every subtotal's amount, for a file without TaxTotal/TaxAmount
    QList<std::pair<QString, QString>> vat;   // percent, amount
};

QString problemText(const Invoice &invoice, const QString &what)
{
    const QString which = invoice.id.trimmed().isEmpty()
        ? QStringLiteral("%1. satırdaki fatura").arg(invoice.row)
        : QStringLiteral("%1. satırdaki %2 numaralı fatura").arg(QString::number(invoice.row), invoice.id.trimmed());
    return which + QStringLiteral(": ") + what;
}

// An optional amount: empty is zero; anything else must read.
bool addOptional(Money &sum, const QString &text, int sign)
{
    // A blank text leaves the sum as it is and counts as read; a sign of -1 subtracts the value,
    // as allowances and prepaid amounts need.
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<Money> value = XmlRead::decimal(text);
    // An unreadable text reports false without touching the sum, so the caller can still add the
    // others.
    if (!value)
        return false;
    sum += sign < 0 ? -*value : *value;
    return true;
}

} // namespace

// Reads the bytes in one pass; lines and problems come out in the order the invoices end in the
// file.
StatementRead readUblInvoices(const QByteArray &bytes)
{
    StatementRead read;
    QXmlStreamReader xml(bytes);

    QStringList path;      // local names below the Invoice being read
    QString text;
    bool inInvoice = false;
    int nested = 0;        // depth below the Invoice element
    // Tells an XML with elements but no UBL Invoice from one with no element at all, for the final
    // error.
    bool anyElement = false;
    Invoice invoice;

    // Runs at each Invoice end tag with `invoice` filled. It adds one problem per failed check, so
    // one invoice may give several, and it returns without a line if any check failed.
    const auto finish = [&] {
        const auto problem = [&](const QString &element, const QString &what) {
            read.problems << StatementProblem{invoice.row, element, problemText(invoice, what)};
        };
        const std::optional<QDate> date = XmlRead::date(invoice.issueDate);
        const std::optional<Money> payable = XmlRead::decimal(invoice.payable);
        bool bad = false;
        if (!date) {
            problem(QStringLiteral("cbc:IssueDate"),
                    QStringLiteral("düzenleme tarihi (IssueDate) \"%1\" okunamadı: YYYY-AA-GG bekleniyordu")
                        .arg(invoice.issueDate.trimmed()));
            bad = true;
        }
        // A negative payable amount is refused as unreadable; the line's sign comes from the
        // invoice type instead.
        if (!payable || payable->isNegative()) {
            problem(QStringLiteral("cbc:PayableAmount"),
                    QStringLiteral("ödenecek tutar (LegalMonetaryTotal/PayableAmount) \"%1\" okunamadı: bir tutar "
                                   "(1234.56) bekleniyordu")
                        .arg(invoice.payable.trimmed()));
            bad = true;
        }
        // The currencyID on PayableAmount wins over DocumentCurrencyCode, and TRL is taken as TRY.
        // An empty currency is allowed and leaves the line's currency unset.
        QString currency = !invoice.payableCurrency.trimmed().isEmpty() ? invoice.payableCurrency.trimmed()
                                                                        : invoice.documentCurrency.trimmed();
        if (currency == QLatin1String("TRL"))
            currency = QStringLiteral("TRY");
        if (!currency.isEmpty() && !isCurrencyCode(currency)) {
            problem(QStringLiteral("currencyID"),
                    QStringLiteral("para birimi \"%1\" bir para birimi kodu (TRY, USD) değil").arg(currency));
            bad = true;
        }
        // The ETTN becomes the line's reference, so an invoice without one is not imported.
        if (invoice.uuid.trimmed().isEmpty()) {
            problem(QStringLiteral("cbc:UUID"), QStringLiteral("ETTN (UUID) yok"));
            bad = true;
        }

        // Subtotals with the same percent are merged: two 0015 subtotals at 20 with 30.00 and
        // 10.00 give one rate of 20 with 40.00.
        QList<VatAmount> vat;
        for (const auto &[percentText, amountText] : invoice.vat) {
            const std::optional<Money> percent = XmlRead::decimal(percentText);
            const std::optional<Money> amount = XmlRead::decimal(amountText);
            if (!percent || !amount) {
                problem(QStringLiteral("cac:TaxSubtotal"),
                        QStringLiteral("KDV oranı (Percent) \"%1\" ya da tutarı (TaxAmount) \"%2\" okunamadı")
                            .arg(percentText.trimmed(), amountText.trimmed()));
                bad = true;
                continue;
            }
            auto same = std::find_if(vat.begin(), vat.end(), [&](const VatAmount &v) { return v.rate == *percent; });
            try {
                if (same != vat.end())
                    same->amount += *amount;
                else
                    vat << VatAmount{*percent, *amount};
            } catch (const MoneyOverflow &) {
                bad = true;
            }
        }

        // The lines and the taxes must give the payable amount (a rounding of a kuruş aside).
        if (!bad) {
            // Skipped once a basic field has failed, since the comparison needs the payable
            // amount. Sums too large for Money become one problem.
            try {
                Money lines, taxes, withheld, total;
                bool readable = true;
                // The call stands before && so that every amount is still added after one fails to
                // read.
                for (const QString &amount : invoice.lineAmounts)
                    readable = addOptional(lines, amount, 1) && readable;
                // The invoice-level TaxTotal/TaxAmount is used when present. Only without it are
                // the subtotal amounts summed, so the taxes are not counted twice.
                if (!invoice.taxTotal.trimmed().isEmpty())
                    readable = addOptional(taxes, invoice.taxTotal, 1) && readable;
                else
                    for (const QString &amount : invoice.subtotalAmounts)
                        readable = addOptional(taxes, amount, 1) && readable;
                for (const QString &amount : invoice.withholdings)
                    readable = addOptional(withheld, amount, 1) && readable;
                // Lines plus taxes, less allowances, plus charges, less prepaid, plus rounding.
                total = lines + taxes;
                readable = addOptional(total, invoice.allowance, -1) && readable;
                readable = addOptional(total, invoice.charge, 1) && readable;
                readable = addOptional(total, invoice.prepaid, -1) && readable;
                readable = addOptional(total, invoice.rounding, 1) && readable;
                // True when a total lies within 100 raw units of the payable amount either way. At
                // four decimals that is 0.01.
                const auto near = [&](Money a) {
                    const Money d = a - *payable;
                    return (d.isNegative() ? -d : d) <= Money::fromRaw(100);
                };
                // With a withholding (tevkifat) the buyer pays the VAT withheld to the tax office,
                // and integrators write the payable amount with it taken off or not.
                if (!readable) {
                    problem(QStringLiteral("cac:LegalMonetaryTotal"),
                            QStringLiteral("satır ya da vergi tutarlarından biri okunamadı"));
                    bad = true;
                } else if (invoice.lineAmounts.isEmpty()) {
                    problem(QStringLiteral("cac:InvoiceLine"), QStringLiteral("faturada satır (InvoiceLine) yok"));
                    bad = true;
                } else if (!near(total) && !near(total - withheld)) {
                    problem(QStringLiteral("cbc:PayableAmount"),
                            QStringLiteral("satırlar ve vergiler tutmuyor: satırların toplamı %1, vergiler %2, "
                                           "birlikte %3 ediyor, ama ödenecek tutar (PayableAmount) %4")
                                .arg(shownAmount(lines), shownAmount(taxes), shownAmount(total),
                                     shownAmount(*payable)));
                    bad = true;
                }
            } catch (const MoneyOverflow &) {
                problem(QStringLiteral("cac:LegalMonetaryTotal"), QStringLiteral("tutarlar hesaplanamayacak kadar büyük"));
                bad = true;
            }
        }
        if (bad)
            return;

        StatementLine line;
        // Only the type code IADE, in any letter case, is a return; it keeps the payable amount
        // positive, and every other type makes it negative.
        const bool isReturn = invoice.typeCode.trimmed().toUpper() == QLatin1String("IADE");
        line.kind = isReturn ? LineKind::ReturnInvoice : LineKind::Invoice;
        line.date = *date;
        line.amount = isReturn ? *payable : -*payable;
        if (!currency.isEmpty())
            line.currency = currency;
        line.reference = invoice.uuid.trimmed();
        line.invoiceNumber = invoice.id.trimmed();
        // PartyName is preferred; otherwise the person's names are joined, and simplified drops
        // the space when both are empty.
        line.counterparty = invoice.partyName.simplified();
        if (line.counterparty.isEmpty())
            line.counterparty = (invoice.firstName + u' ' + invoice.familyName).simplified();
        line.taxNumber = invoice.taxNumber.trimmed();
        line.vat = vat;
        // Supplier X and invoice F0001 give "X, fatura F0001".
        line.description = QStringLiteral("%1, %2 %3")
                               .arg(line.counterparty, isReturn ? QStringLiteral("iade faturası") : QStringLiteral("fatura"),
                                    line.invoiceNumber)
                               .simplified();
        read.lines << line;
    };

    // Elements outside an Invoice are only noted, so an envelope around several invoices is
    // crossed without its own fields being read.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            anyElement = true;
            if (!inInvoice) {
                // Children are matched by local name only; the namespace is checked on the Invoice
                // element alone.
                if (xml.name() == QLatin1String("Invoice") && isUblInvoiceNamespace(xml.namespaceUri())) {
                    inInvoice = true;
                    nested = 0;
                    path.clear();
                    invoice = Invoice{};
                    invoice.row = int(xml.lineNumber());
                }
                continue;
            }
            // Inside an Invoice, each start tag pushes its local name and each end tag pops it, so
            // `path` is the route from the Invoice, such as LegalMonetaryTotal/PayableAmount.
            ++nested;
            path << xml.name().toString();
            // Text is cleared at every tag boundary, so at an end tag it holds only what was
            // written since the last tag. For a leaf element that is its value.
            text.clear();
            const QString at = path.join(u'/');
            // Attributes can be read only at the start tag, so the payable amount's currency is
            // taken here.
            if (at == QLatin1String("LegalMonetaryTotal/PayableAmount"))
                invoice.payableCurrency = xml.attributes().value(QLatin1String("currencyID")).toString();
            else if (at == QLatin1String("AccountingSupplierParty/Party/PartyIdentification/ID")) {
                // Only an identification with scheme VKN or TCKN is renamed TaxID in the path, so
                // that its end tag lands in taxNumber. Other IDs stay under ID and are ignored.
                const QString scheme = xml.attributes().value(QLatin1String("schemeID")).toString().trimmed().toUpper();
                if (scheme == QLatin1String("VKN") || scheme == QLatin1String("TCKN"))
                    path.last() = QStringLiteral("TaxID");
            } else if (at == QLatin1String("TaxTotal/TaxSubtotal")) {
                // A new subtotal starts empty, so a field missing from it is not taken over from
                // the one before.
                invoice.subtotalAmount.clear();
                invoice.subtotalPercent.clear();
                invoice.subtotalCode.clear();
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (inInvoice)
                text += xml.text();
        } else if (token == QXmlStreamReader::EndElement && inInvoice) {
            // Depth zero means this end tag closes the Invoice itself.
            if (nested == 0) {
                finish();
                inInvoice = false;
                continue;
            }
            const QString at = path.join(u'/');
            // Paths are relative to the Invoice, so ID is only the invoice's own ID, not a party's
            // or a line's. A TaxTotal under InvoiceLine matches none of the TaxTotal paths.
            if (at == QLatin1String("ID")) invoice.id = text;
            else if (at == QLatin1String("UUID")) invoice.uuid = text;
            else if (at == QLatin1String("IssueDate")) invoice.issueDate = text;
            else if (at == QLatin1String("InvoiceTypeCode")) invoice.typeCode = text;
            else if (at == QLatin1String("DocumentCurrencyCode")) invoice.documentCurrency = text;
            else if (at == QLatin1String("AccountingSupplierParty/Party/PartyName/Name")) invoice.partyName = text;
            else if (at == QLatin1String("AccountingSupplierParty/Party/Person/FirstName")) invoice.firstName = text;
            else if (at == QLatin1String("AccountingSupplierParty/Party/Person/FamilyName")) invoice.familyName = text;
            else if (at == QLatin1String("AccountingSupplierParty/Party/PartyIdentification/TaxID")) invoice.taxNumber = text;
            else if (at == QLatin1String("TaxTotal/TaxAmount")) invoice.taxTotal = text;
            else if (at == QLatin1String("TaxTotal/TaxSubtotal/TaxAmount")) invoice.subtotalAmount = text;
            else if (at == QLatin1String("TaxTotal/TaxSubtotal/Percent")) invoice.subtotalPercent = text;
            else if (at == QLatin1String("TaxTotal/TaxSubtotal/TaxCategory/TaxScheme/TaxTypeCode")) invoice.subtotalCode = text;
            else if (at == QLatin1String("TaxTotal/TaxSubtotal")) {
                // Every subtotal's amount goes to the tax sum, VAT or not; only 0015 subtotals
                // also go to the rate list.
                invoice.subtotalAmounts << invoice.subtotalAmount;
                if (invoice.subtotalCode.trimmed() == kVatCode)
                    invoice.vat << std::pair{invoice.subtotalPercent, invoice.subtotalAmount};
            } else if (at == QLatin1String("WithholdingTaxTotal/TaxAmount")) invoice.withholdings << text;
            else if (at == QLatin1String("LegalMonetaryTotal/PayableAmount")) invoice.payable = text;
            else if (at == QLatin1String("LegalMonetaryTotal/AllowanceTotalAmount")) invoice.allowance = text;
            else if (at == QLatin1String("LegalMonetaryTotal/ChargeTotalAmount")) invoice.charge = text;
            else if (at == QLatin1String("LegalMonetaryTotal/PrepaidAmount")) invoice.prepaid = text;
            else if (at == QLatin1String("LegalMonetaryTotal/PayableRoundingAmount")) invoice.rounding = text;
            else if (at == QLatin1String("InvoiceLine/LineExtensionAmount")) invoice.lineAmounts << text;
            // Popped after the matching above, so the join still named the element that ended.
            path.removeLast();
            --nested;
            text.clear();
        }
    }
    // Any XML fault, including a file cut short, discards the lines and problems already gathered
    // and leaves only the error.
    if (xml.hasError()) {
        read.lines.clear();
        read.problems.clear();
        read.error = XmlRead::faultText(xml);
        return read;
    }
    // No lines and no problems means no Invoice was found; anyElement picks the message.
    if (read.lines.isEmpty() && read.problems.isEmpty())
        read.error = anyElement
            ? QStringLiteral("Dosyada e-fatura (UBL-TR Invoice öğesi) bulunamadı.")
            : QStringLiteral("Dosyada XML öğesi yok: bir e-fatura bekleniyordu.");
    return read;
}
