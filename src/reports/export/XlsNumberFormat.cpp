#include "XlsNumberFormat.h"

#include "NumberFormat.h"

#include <QStringList>

#include <algorithm>

namespace {

using Section = NumberFormat::Shape;

// The digits in Excel's notation. Excel groups thousands when a comma stands between two
// digit placeholders, so a grouped number gets at least four of them ("#,##0"); placeholders
// beyond the shown minimum change nothing, since digits beyond the placeholders are shown
// anyway in both notations.
QString digits(const Section &s)
{
    QString integer;
    if (s.grouping) {
        const int places = std::max(4, s.minIntegerDigits);
        for (int position = places - 1; position >= 0; --position) {
            integer += position < s.minIntegerDigits ? u'0' : u'#';
            if (position > 0 && position % 3 == 0)
                integer += u',';
        }
    } else if (s.minIntegerDigits > 0) {
        integer = QString(s.minIntegerDigits, u'0');
    } else if (s.integerPlaces > 0) {
        integer = QStringLiteral("#");
    }
    // The program shows the decimal point only with decimals after it.
    if (s.fractionPlaces == 0)
        return integer;
    return integer + u'.' + QString(s.minFractionDigits, u'0') + QString(s.fractionPlaces - s.minFractionDigits, u'#');
}

QString sectionCode(const Section &s, bool minus)
{
    if (!s.showsNumber)
        return XlsNumberFormat::literal(s.prefix + s.suffix);
    // The program writes the minus sign where the number begins, after any text.
    return XlsNumberFormat::literal(minus ? s.prefix + u'-' : s.prefix) + digits(s) + XlsNumberFormat::literal(s.suffix);
}

// One character of a date or time format shown as it stands.
QString escaped(QChar c)
{
    static const QString plain = QStringLiteral(" -:()");
    return plain.contains(c) ? QString(c) : QStringLiteral("\\") + c;
}

qsizetype runLength(const QString &format, qsizetype from)
{
    const QChar c = format.at(from).toLower();
    qsizetype n = 1;
    while (from + n < format.size() && format.at(from + n).toLower() == c)
        ++n;
    return n;
}

} // namespace

QString XlsNumberFormat::literal(const QString &text)
{
    if (text.isEmpty())
        return {};
    // A double quote cannot stand inside quotes: it is escaped between quoted parts.
    QStringList parts;
    for (const QString &part : text.split(u'"'))
        parts.append(part.isEmpty() ? QString() : u'"' + part + u'"');
    return parts.join(QStringLiteral("\\\""));
}

namespace {

QString codeOf(const std::vector<Section> &sections)
{
    const Section &positive = sections.front();
    if (positive.blank)
        return {};
    const bool hasNegative = sections.size() > 1 && !sections[1].blank;
    const bool hasZero = sections.size() > 2 && !sections[2].blank;
    // With one section Excel adds the minus sign itself, but in front of everything, where
    // the program puts it in front of the number (" ,0" shows -12 as " -12"); with more
    // sections Excel adds none. So a negative section the program fills from the first gets
    // one of its own, with the sign in its place, unless no text comes before the number.
    QStringList codes{sectionCode(positive, false)};
    if (hasNegative || hasZero || (positive.showsNumber && !positive.prefix.isEmpty()))
        codes.append(hasNegative ? sectionCode(sections[1], false) : sectionCode(positive, true));
    if (hasZero)
        codes.append(sectionCode(sections[2], false));
    return codes.join(u';');
}

QString trimmedStart(const QString &text)
{
    qsizetype from = 0;
    while (from < text.size() && text.at(from).isSpace())
        ++from;
    return text.mid(from);
}

QString trimmedEnd(const QString &text)
{
    qsizetype to = text.size();
    while (to > 0 && text.at(to - 1).isSpace())
        --to;
    return text.left(to);
}

} // namespace

QString XlsNumberFormat::fromPattern(const QString &pattern)
{
    return codeOf(NumberFormat(pattern).shapes());
}

QString XlsNumberFormat::withUnit(const QString &pattern, const QString &unit)
{
    std::vector<Section> sections = NumberFormat(pattern).shapes();
    for (Section &s : sections) {
        if (!s.showsNumber)
            continue;
        s.prefix = trimmedStart(s.prefix);
        s.suffix = trimmedEnd(s.suffix) + u' ' + unit;
    }
    return codeOf(sections);
}

QString XlsNumberFormat::fromDateFormat(const QString &format, QChar dateSeparator)
{
    QString code;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        if (c == u'd' || c == u'm' || c == u'y') {
            // Longer runs mean the same as two letters (four for the year) to the program;
            // to Excel "ddd" would be the name of the weekday.
            const qsizetype n = runLength(format, i);
            i += n;
            if (c == u'y')
                code += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            else
                code += QString(n >= 2 ? 2 : 1, c);
        } else {
            code += escaped(c == u'/' ? dateSeparator : format.at(i));
            ++i;
        }
    }
    return code;
}

QString XlsNumberFormat::fromTimeFormat(const QString &format, QChar timeSeparator)
{
    QString code;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        if (c == u'h' || c == u'm' || c == u'n' || c == u's') {
            const qsizetype n = runLength(format, i);
            i += n;
            // Excel reads "m" after an hour or before seconds as minutes: where times have it.
            const QChar letter = c == u'n' ? u'm' : c;
            code += QString(n >= 2 ? 2 : 1, letter);
        } else {
            code += escaped(c == u':' ? timeSeparator : format.at(i));
            ++i;
        }
    }
    return code;
}

XlsNumberFormat::Shown XlsNumberFormat::shownAs(const QString &code)
{
    Shown shown;
    bool date = false;
    bool time = false;
    bool digits = false;
    bool decimals = false;
    int zeros = 0;
    int places = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
            decimals = false;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;   // the next character stands as it is (or is a width, or fills)
            decimals = false;
            continue;
        }
        if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            i = end < 0 ? code.size() : end;
            continue;
        }
        const QChar lower = c.toLower();
        if (lower == u'd' || lower == u'y') {
            date = true;
        } else if (lower == u'h' || lower == u's') {
            time = true;
            shown.seconds = shown.seconds || lower == u's';
        } else if (c == u'0' || c == u'#' || c == u'?') {
            digits = true;
            if (decimals) {
                ++places;
                if (c == u'0')
                    ++zeros;
            }
            continue;
        } else if (c == u'.') {
            decimals = !decimals && places == 0;
            continue;
        }
        decimals = false;
    }
    if (date || time) {
        shown.kind = date && time ? Shown::Kind::DateTime : date ? Shown::Kind::Date : Shown::Kind::Time;
        return shown;
    }
    if (digits) {
        shown.minDecimals = zeros;
        shown.maxDecimals = places;
    }
    return shown;
}
