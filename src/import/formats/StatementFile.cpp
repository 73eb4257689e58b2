/*
 * Decides from the bytes alone which kind of statement a file holds and hands it to that format's
 * reader, gathering the result into one StatementFileRead. detectStatementFormat looks for
 * signatures in a fixed order: compound file, zip, OFX, XML root, MT940, then plain text.
 * readStatement caps the size and dispatches, and every error comes back prefixed with the file's
 * name. readStatementFile opens a path and checks its size before reading it into memory.
 */
#include "StatementFile.h"

#include "Camt053Reader.h"
#include "Mt940Reader.h"
#include "OfxReader.h"
#include "SpreadsheetStatementReader.h"
#include "UblInvoiceReader.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// The names stored in a zip's central directory and local headers are plain bytes near the
// entries; a look for them is enough to tell a workbook from other zips.
StatementFormat zipFormat(const QByteArray &bytes)
{
    // Checked before the OpenDocument names, so a zip holding both kinds of name counts as .xlsx.
    if (bytes.contains("xl/workbook.xml") || bytes.contains("xl/worksheets/"))
        return StatementFormat::Xlsx;
    // An OpenDocument archive stores its mimetype entry uncompressed, so the entry's name and its
    // content usually sit side by side; otherwise content.xml and the media type must both appear
    // somewhere.
    if (bytes.contains("mimetypeapplication/vnd.oasis.opendocument.spreadsheet")
        || (bytes.contains("content.xml") && bytes.contains("application/vnd.oasis.opendocument.spreadsheet")))
        return StatementFormat::Ods;
    return StatementFormat::Unknown;
}

// The root element of an XML document: its local name and namespace, and whether a UBL
// invoice comes anywhere in the first part of it.
StatementFormat xmlFormat(const QByteArray &bytes)
{
    // Only the first 256 KiB is parsed, and only the first start element decides: every branch
    // below returns on it.
    QXmlStreamReader xml(bytes.left(256 * 1024));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("Document") && xml.namespaceUri().contains(QLatin1String("camt.053")))
            return StatementFormat::Camt053;
        if (name == QLatin1String("Invoice"))
            return StatementFormat::UblInvoice;
        if (name == QLatin1String("OFX"))
            return StatementFormat::Ofx;
        // An envelope (the integrators' and the portal's packages) holds the invoices deeper.
        if (bytes.contains(UblInvoiceNamespaceTail))
            return StatementFormat::UblInvoice;
        if (name == QLatin1String("Document"))
            return StatementFormat::Camt053;   // refused by the reader, naming what it holds
        return StatementFormat::Unknown;
    }
    return StatementFormat::Unknown;
}

bool looksLikeText(const QByteArray &bytes)
{
    // Only the first 64 KiB is judged.
    const QByteArray head = bytes.left(64 * 1024);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return true;   // UTF-16 with its byte order mark
    qsizetype control = 0;
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        // A NUL byte means binary, unless a UTF-16 byte order mark was found above.
        if (u == 0)
            return false;
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            ++control;
    }
    // Text when at most one byte in a hundred is a control byte other than tab, line feed,
    // carriage return and form feed: 10,000 bytes with 100 such bytes pass, with 101 they do not.
    // An empty head passes, which is why the caller also checks for empty input.
    return control * 100 <= head.size();
}

QString named(const QString &fileName, const QString &text)
{
    return QStringLiteral("%1: %2").arg(fileName, text);
}

template<typename Read>
void take(StatementFileRead &out, Read &&read)
{
    out.lines = std::move(read.lines);
    out.problems = std::move(read.problems);
    out.error = std::move(read.error);
}

} // namespace

QString statementFormatName(StatementFormat format)
{
    switch (format) {
    case StatementFormat::Unknown: return QStringLiteral("bilinmeyen");
    case StatementFormat::Csv: return QStringLiteral("CSV / metin");
    case StatementFormat::Xls: return QStringLiteral("Excel 97-2003 (.xls)");
    case StatementFormat::Xlsx: return QStringLiteral("Excel (.xlsx)");
    case StatementFormat::Ods: return QStringLiteral("OpenDocument (.ods)");
    case StatementFormat::Ofx: return QStringLiteral("OFX/QFX");
    case StatementFormat::Camt053: return QStringLiteral("ISO 20022 CAMT.053");
    case StatementFormat::Mt940: return QStringLiteral("SWIFT MT940");
    case StatementFormat::UblInvoice: return QStringLiteral("e-Fatura (UBL-TR)");
    }
    return {};
}

StatementFormat detectStatementFormat(const QByteArray &bytes)
{
    // Every file with the OLE2 compound file signature is taken for .xls, and a zip that is
    // neither workbook ends as Unknown without the checks below.
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return StatementFormat::Xls;
    if (bytes.startsWith("PK\x03\x04"))
        return zipFormat(bytes);
    if (looksLikeOfx(bytes))
        return StatementFormat::Ofx;
    // XML after any byte order mark and white space.
    QByteArray head = bytes.left(1024);
    // The UTF-8 byte order mark is dropped only from this head; xmlFormat is given the full bytes.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    if (head.trimmed().startsWith('<')) {
        // XML of no known kind falls through to the MT940 and text checks.
        if (const StatementFormat format = xmlFormat(bytes); format != StatementFormat::Unknown)
            return format;
    }
    if (looksLikeMt940(bytes))
        return StatementFormat::Mt940;
    // Text starting with '<', and any PDF, is never taken for CSV, so unrecognised XML or a PDF
    // ends as Unknown.
    if (!bytes.isEmpty() && looksLikeText(bytes) && !head.trimmed().startsWith('<') && !bytes.startsWith("%PDF"))
        return StatementFormat::Csv;
    return StatementFormat::Unknown;
}

StatementFileRead readStatement(const QByteArray &bytes, const QString &fileName)
{
    StatementFileRead out;
    // Checked before any detection, so an oversized file is never scanned.
    if (bytes.size() > MaxStatementFileBytes) {
        out.error = named(fileName, QStringLiteral("dosya %1 MB; en çok %2 MB okunur. Dosyayı dönemlere bölerek aktarın.")
                                        .arg(bytes.size() / (1024 * 1024))
                                        .arg(MaxStatementFileBytes / (1024 * 1024)));
        return out;
    }
    out.format = detectStatementFormat(bytes);
    switch (out.format) {
    case StatementFormat::Unknown:
        out.error = named(fileName, QStringLiteral("dosyanın türü tanınmadı: CSV ya da metin, Excel (.xls, .xlsx), "
                                                   "OpenDocument (.ods), OFX/QFX, CAMT.053, MT940 ya da e-Fatura "
                                                   "(UBL-TR XML) bekleniyordu."));
        // Returns here because this message already carries the file name, which the end of the
        // function would add again.
        return out;
    case StatementFormat::Csv: {
        CsvStatementRead read = readCsvStatement(bytes);
        out.table = std::move(read.table);
        out.layout = read.layout;
        out.encoding = read.encoding;
        out.delimiter = read.delimiter;
        take(out, read);
        break;
    }
    case StatementFormat::Xls:
    case StatementFormat::Xlsx:
    // .ods is passed on like the others and refused inside readSpreadsheetStatement with its own
    // message.
    case StatementFormat::Ods: {
        const SpreadsheetFormat format = out.format == StatementFormat::Xls    ? SpreadsheetFormat::Xls
                                         : out.format == StatementFormat::Xlsx ? SpreadsheetFormat::Xlsx
                                                                               : SpreadsheetFormat::Ods;
        SpreadsheetStatementRead read = readSpreadsheetStatement(bytes, format);
        out.table = std::move(read.table);
        out.layout = read.layout;
        out.sheetName = read.sheetName;
        take(out, read);
        break;
    }
    case StatementFormat::Ofx:
    case StatementFormat::Camt053:
    case StatementFormat::Mt940:
    case StatementFormat::UblInvoice: {
        StatementRead read = out.format == StatementFormat::Ofx       ? readOfxStatement(bytes)
                             : out.format == StatementFormat::Camt053 ? readCamt053Statement(bytes)
                             : out.format == StatementFormat::Mt940   ? readMt940Statement(bytes)
                                                                      : readUblInvoices(bytes);
        // Only these structured formats carry an account and balances; for the table-based formats
        // these fields keep their defaults.
        out.account = read.account;
        out.openingBalance = read.openingBalance;
        out.closingBalance = read.closingBalance;
        take(out, read);
        break;
    }
    }
    // Errors from the readers come without the file name; it is added once here.
    if (!out.error.isEmpty())
        out.error = named(fileName, out.error);
    return out;
}

StatementFileRead readStatementFile(const QString &path)
{
    // Messages name only the file, not its folder.
    const QString name = QFileInfo(path).fileName();
    StatementFileRead out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = named(name, QStringLiteral("dosya açılamadı: %1").arg(file.errorString()));
        return out;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory;
    // readStatement checks the byte count again.
    if (file.size() > MaxStatementFileBytes) {
        out.error = named(name, QStringLiteral("dosya %1 MB; en çok %2 MB okunur. Dosyayı dönemlere bölerek aktarın.")
                                    .arg(file.size() / (1024 * 1024))
                                    .arg(MaxStatementFileBytes / (1024 * 1024)));
        return out;
    }
    return readStatement(file.readAll(), name);
}
