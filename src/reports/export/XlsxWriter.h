#pragma once

#include "XlsTable.h"
#include "XlsWriter.h"

#include <QString>

// Writes a table as an Excel workbook (.xlsx) through libxlsxwriter, row by row in its
// constant-memory mode (a row is written out when the next one begins), so that memory
// does not grow with the table. Numbers and dates are numbers with the table's format
// codes; bold, alignment and the lines above and below cells as the table gives them; the
// columns as wide as on screen; the caption rows frozen, with a filter button on the last
// of them over the rows below. A sheet holds at most 1,048,576 rows: a longer table goes
// on over "Sayfa2", ..., each headed by the captions again, as the .xls does.
//
// The file is written under a temporary name beside the target and takes the target's name
// when complete: a failure or a cancel leaves nothing behind and an existing file as it
// was. Every failure is an XlsError of the .xls writer's kinds, naming the file.
namespace XlsxWriter {

constexpr int MaxSheetRows = 1048576;
constexpr int MaxColumns = 16384;

// Returns false when the progress stopped it: nothing is written then. Throws XlsError.
// sheetRows below MaxSheetRows lets a test see further sheets without a million rows.
bool write(const QString &fileName, XlsTableSource &table, const XlsWriter::Progress &progress = {},
           int sheetRows = MaxSheetRows);

} // namespace XlsxWriter
