#pragma once

#include "XlsTable.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

// Writes a table as an Excel 97-2003 workbook (.xls: BIFF8 records in an OLE2 compound
// file). Numbers and dates are numbers with their cell formats, texts go into the shared
// string table (one byte a character when every character is Latin-1, else UTF-16), and
// the columns get the screen's widths. A sheet holds at most 65,536 rows: a longer table
// goes on over "Sayfa2", "Sayfa3", ..., each headed by the table's header rows again.
//
// The table is read once and never held: memory grows with its distinct texts only (the
// sheets wait in a temporary file for the string table to be complete). The file is
// written beside the target and takes its name when complete, so that a failure or a
// cancel leaves nothing behind and an existing file as it was.
namespace XlsWriter {

constexpr int MaxSheetRows = 65536;
constexpr int MaxColumns = 256;
// Excel's limit for the text of a cell; longer texts are cut there.
constexpr int MaxTextLength = 32767;

// Called every few hundred rows with the rows done and all rows to do (captions and
// totals repeated on further sheets count as rows); false stops the writing.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Writes the table to the file, replacing a file of that name. Returns false when the
// progress stopped it: nothing is written then. Throws XlsError (Turkish) when the file
// cannot be written, with no file left behind and an existing one unchanged.
bool write(const QString &fileName, XlsTableSource &table, const Progress &progress = {});

// A text as a cell holds it: cut at MaxTextLength, never inside a surrogate pair.
QStringView cellText(const QString &text);

// A day as Excel counts it (1900 date system): 1 for 1 January 1900, 45000 for
// 15 March 2023. nullopt for days Excel cannot show (before 1900, after 9999).
std::optional<double> dateSerial(const QDate &date);
// A moment as a serial day with the time as its fraction.
std::optional<double> dateTimeSerial(const QDateTime &moment);
// A time of day as a fraction of a day.
double timeSerial(const QTime &time);
// The moment a serial number stands for (the reverse of dateTimeSerial), for the writers
// of text (CSV, print) that show a date cell as the grid shows it.
QDateTime momentOfSerial(double serial);

} // namespace XlsWriter
