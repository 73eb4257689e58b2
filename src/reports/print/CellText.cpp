/*
 * Renders cells as text for printing, with numbers following a subset of Excel format codes.
 * number() splits the code into sections and picks one by the value's sign and zero. applySection
 * reads that section's placeholders into digit counts and literal text, and digits() writes the
 * value with the program's separators. shown() goes by the cell's kind, then by XlsNumberFormat's
 * reading of the code, and turns date serials into moments through XlsWriter.
 */
#include "CellText.h"

#include "Formats.h"
#include "XlsNumberFormat.h"
#include "XlsWriter.h"

#include <QLocale>

#include <cmath>

namespace {

// The code's sections, split at the semicolons outside quotes and escapes.
QStringList sectionsOf(const QString &code)
{
    // Quoted text and escaped characters are copied whole, so a ';' inside them does not split:
    // '0;"a;b"' gives "0" and '"a;b"'. A quote that is never closed runs to the end of the code.
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? code.size() - 1 : end;
            current += code.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'\\' && i + 1 < code.size()) {
            current += code.mid(i, 2);
            ++i;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// Gives the shortest text that reads back to the same double, in the C locale, then swaps '.' for
// the program's decimal separator: 1234.5 gives "1234,5" with ',' and no grouping.
QString general(double value)
{
    QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    text.replace(u'.', Formats::settings().decimalSeparator);
    return text;
}

// The digits of a non-negative value: at least minInteger integer digits, grouped by
// thousands when asked, between minDecimals and maxDecimals decimals.
QString digits(double value, int minInteger, bool grouped, int minDecimals, int maxDecimals)
{
    // QString::number rounds to maxDecimals first, then trailing zeros are trimmed down to
    // minDecimals. For "#,##0.00", 1234.5 gives "1234.50", grouping makes the integer "1.234", and
    // with ',' as decimal separator the result is "1.234,50".
    QString text = QString::number(value, 'f', maxDecimals);
    qsizetype point = text.indexOf(u'.');
    QString integer = point < 0 ? text : text.left(point);
    QString decimals = point < 0 ? QString() : text.mid(point + 1);
    while (decimals.size() > minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    // With no required integer digit ("#.##"), 0.5 shows as ",5" rather than "0,5".
    if (integer == QLatin1String("0") && minInteger == 0)
        integer.clear();
    while (integer.size() < minInteger)
        integer.prepend(u'0');
    if (grouped) {
        const QChar separator = Formats::settings().thousandSeparator;
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, separator);
    }
    return decimals.isEmpty() ? integer : integer + Formats::settings().decimalSeparator + decimals;
}

// One section applied to a value whose sign the section has already taken care of.
QString applySection(double value, const QString &section)
{
    // Literals met before the first placeholder or decimal point go into before; all later ones go
    // into after, including any placed between digit placeholders.
    QString before;
    QString after;
    bool placed = false;   // the digits have been met
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    bool inDecimals = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        QString literal;
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            literal = section.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                literal = section.at(++i);
        } else if (c == u'_') {
            // '_' stands for the width of the next character, which is skipped: "_)" prints one
            // space.
            ++i;   // the width of the next character: a space
            literal = QStringLiteral(" ");
        } else if (c == u'*') {
            ++i;   // a fill to the cell's width: nothing on paper
        } else if (c == u'[') {
            const qsizetype end = section.indexOf(u']', i + 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            placed = true;
            if (inDecimals) {
                ++maxDecimals;
                if (c == u'0')
                    minDecimals = maxDecimals;
            } else if (c == u'0') {
                ++minInteger;
            }
        } else if (c == u'.' && !inDecimals) {
            placed = true;
            inDecimals = true;
        } else if (c == u',') {
            // A comma turns on grouping only once a placeholder has been met; otherwise it is
            // dropped and not kept as a literal.
            grouped = grouped || placed;
        } else {
            literal = c;
        }
        if (!literal.isEmpty())
            (placed ? after : before) += literal;
    }
    // A section with no placeholder shows its text alone, whatever the value.
    if (!placed)
        return before;   // a section of text alone ("Evet")
    return before + digits(value, minInteger, grouped, minDecimals, maxDecimals) + after;
}

} // namespace

QString CellText::number(double value, const QString &code)
{
    // NaN and infinities show as an empty cell.
    if (!std::isfinite(value))
        return {};
    const QStringList sections = sectionsOf(code);
    // The negative section gets the magnitude and supplies its own marks: "0;(0)" on -5 gives
    // "(5)". An empty negative section shows the magnitude in General form, without a sign.
    if (value < 0 && sections.size() >= 2)
        return sections.at(1).isEmpty() ? general(-value) : applySection(-value, sections.at(1));
    // Zero uses the third section only when there is one; otherwise it falls through to the first.
    if (value == 0 && sections.size() >= 3)
        return applySection(0, sections.at(2));
    const QString &first = sections.at(0);
    // General keeps the value's own sign, since it formats the value itself and not its magnitude.
    if (first.isEmpty() || first.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return general(value);
    // The first section is applied to the magnitude, and '-' is put back only if some digit is
    // non-zero: -0.004 in "0.00" gives "0,00", not "-0,00".
    const QString shown = applySection(std::fabs(value), first);
    // A value that rounds to nothing has no sign.
    bool nothing = true;
    for (const QChar c : shown)
        if (c.isDigit() && c != u'0')
            nothing = false;
    return value < 0 && !nothing ? u'-' + shown : shown;
}

QString CellText::shown(const XlsCell &cell, const XlsCellFormat &format)
{
    switch (cell.kind) {
    case XlsCell::Kind::Blank: return {};
    case XlsCell::Kind::Text: return cell.text;
    case XlsCell::Kind::Number: break;
    }
    if (!std::isfinite(cell.number))
        return {};
    using Kind = XlsNumberFormat::Shown::Kind;
    // Date and time codes show in the program's own formats, not in the pattern the code gives.
    switch (XlsNumberFormat::shownAs(format.numberFormat).kind) {
    case Kind::Number: return number(cell.number, format.numberFormat);
    case Kind::Date: return Formats::dateToText(XlsWriter::momentOfSerial(cell.number).date());
    case Kind::Time: return Formats::timeToText(XlsWriter::momentOfSerial(cell.number).time());
    case Kind::DateTime: return Formats::dateTimeToText(XlsWriter::momentOfSerial(cell.number));
    }
    // Reached only if shownAs returns a kind other than these four.
    return {};
}
