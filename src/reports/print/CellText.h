#pragma once

#include "XlsTable.h"

#include <QString>

// A cell as the grid shows it, for the printed page: numbers in their format code with the
// program's separators ("1.234,50", " 12", "1.234,00 TL", "Evet"), dates and times in the
// program's date and time formats, texts as they are. The format codes are the ones the
// sources hand the workbook writers (XlsNumberFormat makes them from the grids' patterns),
// so the page and the file show a value alike.
namespace CellText {

QString shown(const XlsCell &cell, const XlsCellFormat &format);

// A number in an Excel format code: the section for its sign ("pos;neg;zero"), literal
// text quoted or escaped, "#,##0.00" digits with grouping and decimals; an empty code
// (General) shows the number as it is, without grouping.
QString number(double value, const QString &code);

} // namespace CellText
