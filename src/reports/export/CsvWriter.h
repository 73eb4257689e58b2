#pragma once

#include "XlsTable.h"
#include "XlsWriter.h"

#include <QString>

// Writes a table as a CSV file that a spreadsheet set to Turkish opens by double-click with
// every column in place: ";" between fields, UTF-8 with a byte-order mark (without it a
// Windows spreadsheet reads the file in the old Turkish code page), CRLF line ends, a field
// in double quotes (quotes inside doubled) when it holds ";", a quote or a line break.
// Numbers keep their value: a decimal comma, no thousands separator and no text around
// them (a sum "1.234,50 TL" is written 1234,50), with the decimals their cell's format
// shows; dates as 31.12.2026, times as 23:59:59. The header rows come once at the top, the
// body rows after them, the footer rows at the end: a CSV file has no sheets.
//
// Written as the .xls is: beside the target, put in its place when complete, nothing left
// behind by a failure or a cancel.
namespace CsvWriter {

// Returns false when the progress stopped it: nothing is written then. Throws XlsError
// (Turkish) when the file cannot be written.
bool write(const QString &fileName, XlsTableSource &table, const XlsWriter::Progress &progress = {});

// One cell as the file holds it, quotes and all.
QByteArray field(const XlsCell &cell, const XlsCellFormat &format);

} // namespace CsvWriter
