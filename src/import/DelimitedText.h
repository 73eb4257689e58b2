#pragma once

#include "StatementTable.h"

#include <QChar>
#include <QString>

// Splits delimited text into rows the RFC 4180 way: a quoted cell may hold the delimiter,
// doubled quotes and line breaks. Line ends may be \r\n, \n or \r. Each row keeps the line
// number where it begins.
Table splitDelimited(const QString &text, QChar delimiter);

// The delimiter among ';', ',' and tab that reads the text as a table: the one under which a
// header row is found and the rows from it on agree best on their number of columns. Bank
// heading lines above the table are left out of the count, as they rarely have the table's
// shape.
QChar detectDelimiter(const QString &text);
