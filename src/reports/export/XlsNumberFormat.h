#pragma once

#include <QChar>
#include <QString>

// Excel format codes that show values as the program shows them. Excel keeps the codes
// with "." for the decimal point and "," for grouping and shows them with the separators
// of the machine that opens the file, so a Turkish Excel shows 1.234,50 as the grids do.
namespace XlsNumberFormat {

// The code for one of the program's number patterns (",0.00 ;-,0.00 ", ",0.00", " ,0",
// "#,##0.00", "Taksit Sayısı : ,0", read by the rules of NumberFormat): ",0.00" gives
// "#,##0.00" and " ,0" gives "\" \"#,##0;\" -\"#,##0" (the minus sign after the text, as
// the program shows it). Literal text is quoted, so that "%" or "E" never becomes an
// Excel operator. An empty pattern (or an empty first section) gives "" for General.
// Where Excel cannot follow the program, it comes close: literal text between digit
// placeholders goes after the number, and only-optional decimals ("#.##") leave the
// decimal point after a whole number.
QString fromPattern(const QString &pattern);

// The code for a pattern with a unit after the figure, as a footer shows the sum of one
// currency ("1.234,00 TL"): the pattern's text around the figure trimmed as the footer
// trims it, then a space and the unit. The cell stays a number.
QString withUnit(const QString &pattern, const QString &unit);

// The code for a date format in the program's notation ("dd/mm/yyyy": d, dd, m, mm, yy,
// yyyy in either case; "/" stands for the date separator): "dd\.mm\.yyyy".
QString fromDateFormat(const QString &format, QChar dateSeparator);

// The code for a time format in the program's notation ("HH:mm:ss": h/hh/H/HH hours,
// m/mm or n/nn minutes, s/ss seconds; ":" stands for the time separator): "hh:mm:ss".
QString fromTimeFormat(const QString &format, QChar timeSeparator);

// Text shown as it stands inside a format code: quoted, or one escaped character.
QString literal(const QString &text);

// What a format code shows a number as, for writers of plain text (CSV), which must say
// which numbers are days: a date (d, y), a time of day (h, s) or both; otherwise a number
// with at least minDecimals and at most maxDecimals decimals (General: any, maxDecimals -1).
// Only the code's first section counts; quoted text and escaped characters are skipped.
struct Shown
{
    enum class Kind { Number, Date, Time, DateTime };
    Kind kind = Kind::Number;
    int minDecimals = 0;
    int maxDecimals = -1;
    bool seconds = false;   // a time with its seconds
};
Shown shownAs(const QString &code);

} // namespace XlsNumberFormat
