#pragma once

#include "SheetCells.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The sheets of a spreadsheet file, each as the cells it holds. Empty with a Turkish `error`
// when the library cannot read the bytes as that kind of file.

// .xls (BIFF8 records in an OLE2 compound file), read by our own code from memory. Numbers
// in a date format come as ISO dates.
std::optional<Workbook> readXlsWorkbook(const QByteArray &bytes, QString &error);

// .xlsx and .ods through liborcus, from memory. Only the cells' values are taken (a
// formula's last result, dates as serial numbers or ISO dates), no styles.
enum class OrcusFormat { Xlsx, Ods };
std::optional<Workbook> readOrcusWorkbook(const QByteArray &bytes, OrcusFormat format, QString &error);
