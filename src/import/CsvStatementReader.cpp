/*
 * The one-argument form guesses the encoding and the delimiter, then calls the full form with a
 * default TableLayout. The full form decodes with the given encoding, splits the table, keeps or
 * searches for the header layout, and copies the rows' lines, problems and number form into the
 * result.
 */
#include "CsvStatementReader.h"

#include "DelimitedText.h"

CsvStatementRead readCsvStatement(const QByteArray &bytes)
{
    const DecodedText decoded = decodeStatementText(bytes);
    return readCsvStatement(bytes, decoded.encoding, detectDelimiter(decoded.text), TableLayout{});
}

CsvStatementRead readCsvStatement(const QByteArray &bytes, TextEncoding encoding, QChar delimiter,
                                  const TableLayout &layout)
{
    CsvStatementRead read;
    read.encoding = encoding;
    read.delimiter = delimiter;
    read.table = splitDelimited(decodeStatementText(bytes, encoding), delimiter);
    read.layout = layout.headerIndex >= 0 ? layout : findHeaderRow(read.table);
    // The encoding, delimiter and table stay in the result even on this error, so they can still
    // be shown.
    if (!read.layout.isValid()) {
        read.error = QStringLiteral("Dosyada başlık satırı bulunamadı: tarih ve tutar (ya da borç/alacak) "
                                    "sütunlarını adlandıran bir satır bekleniyordu.");
        return read;
    }
    StatementRows rows = readStatementRows(read.table, read.layout);
    read.lines = std::move(rows.lines);
    read.problems = std::move(rows.problems);
    read.numberForm = rows.numberForm;
    return read;
}
