/*
 * Turns exact decimals into text, either plainly or through a Delphi-style pattern. ExactDecimal
 * holds a digit string and a power of ten: fromInteger and fromDouble build one, and toFixed
 * rounds it to a set number of decimals as integer and fraction digit strings. The NumberFormat
 * constructor splits the pattern into sections, and parseSection turns each into tokens and digit
 * counts. format picks a section by sign and by zero, rounds with toFixed, and hands the result to
 * formatSection, which walks the tokens. shapes reports the parsed sections for use in other
 * notations.
 */
#include "NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

bool ExactDecimal::Fixed::isZero() const
{
    // integer is empty for a zero integer part, and fraction may hold only zeros, so together the
    // two checks mean the rounded value is zero.
    return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
}

ExactDecimal ExactDecimal::fromInteger(qint64 value, int exponent)
{
    ExactDecimal d;
    d.negative = value < 0;
    // Unsigned negation keeps the magnitude of the smallest qint64 representable.
    const quint64 magnitude = d.negative ? 0 - quint64(value) : quint64(value);
    if (magnitude != 0)
        d.digits = std::to_string(magnitude);
    d.exponent = exponent;
    return d;
}

std::optional<ExactDecimal> ExactDecimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // Without a precision, to_chars writes the shortest text that reads back as v.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);

    ExactDecimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e');
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; i < e; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        d.digits += text[i];
        if (afterPoint)
            ++fractionDigits;
    }
    // The exponent is shifted down by the digits written after the point: "1.2345e+03" gives
    // digits 12345 and exponent 3 - 4 = -1, that is 1234.5.
    d.exponent = std::stoi(text.substr(e + 1)) - fractionDigits;
    if (d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits.clear();   // -0.0 is plain zero
        d.negative = false;
    }
    return d;
}

ExactDecimal::Fixed ExactDecimal::toFixed(int decimals) const
{
    std::string scaled;   // the value × 10^decimals, truncated
    bool roundUp = false;
    // Example: 1.005 (digits 1005, exponent -3) to 2 decimals gives shift -1. One digit is
    // dropped, leaving "100", and the dropped '5' rounds it up to "101". When more digits would be
    // dropped than exist, the value lies below the first dropped place, and the result stays
    // empty, that is zero.
    const int shift = exponent + decimals;
    if (shift >= 0) {
        scaled = digits + std::string(std::size_t(shift), '0');
    } else {
        const std::size_t drop = std::size_t(-shift);
        if (drop <= digits.size()) {
            scaled = digits.substr(0, digits.size() - drop);
            // Halves go away from zero: only the first dropped digit decides.
            roundUp = digits[digits.size() - drop] >= '5';
        }
    }
    // Adds one by carrying through trailing nines: "999" becomes "1000", and an empty string
    // becomes "1" (0.00007 to four decimals gives 0.0001).
    if (roundUp) {
        auto it = scaled.rbegin();
        for (; it != scaled.rend() && *it == '9'; ++it)
            *it = '0';
        if (it == scaled.rend())
            scaled.insert(scaled.begin(), '1');
        else
            ++*it;
    }
    // Leading zeros are removed so that integer never starts with one; an all-zero result becomes
    // empty.
    const std::size_t firstSignificant = scaled.find_first_not_of('0');
    scaled.erase(0, firstSignificant == std::string::npos ? scaled.size() : firstSignificant);

    Fixed fixed;
    const std::size_t places = std::size_t(decimals);
    // The last decimals digits form the fraction, and a shorter string is left-padded with zeros:
    // 0.05 at four decimals gives integer "" and fraction "0500".
    if (scaled.size() > places) {
        fixed.integer = scaled.substr(0, scaled.size() - places);
        fixed.fraction = scaled.substr(scaled.size() - places);
    } else {
        fixed.fraction = std::string(places - scaled.size(), '0') + scaled;
    }
    return fixed;
}

NumberFormat::NumberFormat(const QString &pattern)
{
    // Split on ";" outside quotes; the quotes stay for parseSection to read.
    QString current;
    // Null outside quotes; inside, it holds the quote that opened them, so the other quote kind
    // and ";" are plain text until the matching quote.
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            m_sections.push_back(parseSection(current));
            current.clear();
            if (m_sections.size() == 3)
                return;   // like FormatFloat, text after the zero section is ignored
            continue;
        }
        current += c;
    }
    // The text after the last ";", or the whole pattern when there is none, becomes the final
    // section. There is therefore always at least one section, and an empty pattern gives one
    // blank section.
    m_sections.push_back(parseSection(current));
}

std::vector<NumberFormat::Shape> NumberFormat::shapes() const
{
    std::vector<Shape> shapes;
    for (const Section &section : m_sections) {
        Shape shape;
        shape.integerPlaces = section.integerPlaces;
        shape.fractionPlaces = section.fractionPlaces;
        shape.minIntegerDigits = section.minIntegerDigits;
        shape.minFractionDigits = section.minFractionDigits;
        shape.grouping = section.grouping;
        shape.blank = section.blank;
        // showsNumber switches on at the first non-literal token; literals before it build prefix,
        // and every literal after it is appended to suffix.
        for (const Token &token : section.tokens) {
            if (token.kind != Token::Literal)
                shape.showsNumber = true;
            else
                (shape.showsNumber ? shape.suffix : shape.prefix) += token.text;
        }
        shapes.push_back(shape);
    }
    return shapes;
}

NumberFormat::Section NumberFormat::parseSection(const QString &text)
{
    Section section;
    // Only a section with no characters at all is blank; one holding spaces is literal text.
    section.blank = text.isEmpty();
    QString literal;
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            section.tokens.push_back({Token::Literal, literal});
        literal.clear();
    };
    bool afterPoint = false;
    int firstIntegerZero = -1;
    int lastFractionZero = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"') {
            // An unclosed quote runs to the end of the section; the quote characters themselves
            // are never kept.
            qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                end = text.size();
            literal += text.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'0' || c == u'#') {
            flushLiteral();
            if (afterPoint) {
                if (c == u'0')
                    lastFractionZero = section.fractionPlaces;
                ++section.fractionPlaces;
                section.tokens.push_back({Token::FractionDigit, {}});
            } else {
                if (c == u'0' && firstIntegerZero < 0)
                    firstIntegerZero = section.integerPlaces;
                ++section.integerPlaces;
                section.tokens.push_back({Token::IntegerDigit, {}});
            }
        } else if (c == u'.') {
            // Only the first "." is the decimal point; further ones are dropped.
            if (!afterPoint) {
                flushLiteral();
                afterPoint = true;
                section.tokens.push_back({Token::DecimalPoint, {}});
            }
        } else if (c == u',') {
            section.grouping = true;   // where and how often does not matter
        } else {
            literal += c;
        }
    }
    flushLiteral();
    // Example: "#,##0.0#" has four integer places with the first "0" at index 3, so
    // minIntegerDigits is 1. The last fraction "0" is at index 0, so minFractionDigits is 1. A "#"
    // before a fraction "0" is counted too, and a section without "0" gets 0 for both.
    section.minIntegerDigits = firstIntegerZero < 0 ? 0 : section.integerPlaces - firstIntegerZero;
    section.minFractionDigits = lastFractionZero + 1;
    return section;
}

QString NumberFormat::format(const ExactDecimal &value, QChar decimalSeparator, QChar thousandSeparator) const
{
    const Section &positive = m_sections.front();
    // A blank first section, as from an empty pattern, falls back to plain digits.
    if (positive.blank)
        return formatGeneral(value, decimalSeparator);

    const bool hasNegative = m_sections.size() > 1 && !m_sections[1].blank;
    const bool hasZero = m_sections.size() > 2 && !m_sections[2].blank;

    // The sign picks the section, whose decimals decide the rounding; a value that
    // rounds to zero is shown as zero, never as "-0,00".
    const Section *section = value.negative && hasNegative ? &m_sections[1] : &positive;
    ExactDecimal::Fixed fixed = value.toFixed(section->fractionPlaces);
    // Only the positive section gets a minus sign; when a negative section is used, it shows no
    // sign, only its own literals.
    bool minus = value.negative && section == &positive;
    if (fixed.isZero()) {
        section = hasZero ? &m_sections[2] : &positive;
        // The zero section formats an exact zero at its own decimals: -0,004 under
        // "0.00;(0.00);Zero" rounds to zero in the negative section and shows "Zero".
        fixed = ExactDecimal().toFixed(section->fractionPlaces);
        minus = false;
    }
    return formatSection(*section, fixed, minus, decimalSeparator, thousandSeparator);
}

QString NumberFormat::formatGeneral(const ExactDecimal &value, QChar decimalSeparator)
{
    // Rounding to -exponent decimals keeps every digit, so toFixed here only splits integer from
    // fraction. Trailing fraction zeros are then cut: digits 150 with exponent -2 prints "1,5",
    // and a value that is zero prints with no sign.
    ExactDecimal::Fixed fixed = value.toFixed(std::max(0, -value.exponent));
    const std::size_t lastSignificant = fixed.fraction.find_last_not_of('0');
    fixed.fraction.erase(lastSignificant == std::string::npos ? 0 : lastSignificant + 1);

    QString text;
    if (value.negative && !fixed.isZero())
        text += u'-';
    text += fixed.integer.empty() ? QStringLiteral("0") : QString::fromLatin1(fixed.integer);
    if (!fixed.fraction.empty())
        text += decimalSeparator + QString::fromLatin1(fixed.fraction);
    return text;
}

QString NumberFormat::formatSection(const Section &section, const ExactDecimal::Fixed &value, bool minus,
                                    QChar decimalSeparator, QChar thousandSeparator)
{
    // Integer digits, padded with zeros up to the pattern's first "0".
    std::string integer = value.integer;
    if (int(integer.size()) < section.minIntegerDigits)
        integer.insert(0, std::size_t(section.minIntegerDigits) - integer.size(), '0');
    const int integerDigits = int(integer.size());

    // "#" decimals drop trailing zeros, "0" decimals always show.
    const std::size_t lastSignificant = value.fraction.find_last_not_of('0');
    // The fraction is shown at least up to minFractionDigits and otherwise up to its last nonzero
    // digit. For 0.5, fraction "500", "0.0##" shows one decimal and "0.00#" shows two.
    const int shownDecimals = std::max(section.minFractionDigits,
                                       lastSignificant == std::string::npos ? 0 : int(lastSignificant) + 1);

    QString text;
    // Digit positions count from the units (0) leftwards.
    auto putDigit = [&](int position) {
        text += QChar::fromLatin1(integer[std::size_t(integerDigits - 1 - position)]);
        if (section.grouping && position > 0 && position % 3 == 0)
            text += thousandSeparator;
    };
    bool started = false;
    int integerIndex = 0;
    int fractionIndex = 0;
    for (const Token &token : section.tokens) {
        if (token.kind == Token::Literal) {
            text += token.text;
            continue;
        }
        // A section with neither placeholders nor a point never starts the number, so it shows
        // only its literals, with no sign and no digits.
        if (!started) {
            // The number begins at its first placeholder: literal text before it stays
            // in front of the sign, and digits beyond the placeholders all go here.
            started = true;
            if (minus)
                text += u'-';
            // Digits beyond the pattern's places are written all at once here: 12345 under "#0"
            // writes "123", and the two placeholders then give "4" and "5".
            for (int position = integerDigits - 1; position >= section.integerPlaces; --position)
                putDigit(position);
        }
        switch (token.kind) {
        case Token::IntegerDigit: {
            // Placeholders are numbered from the left, so the last one is the units. A position at
            // or beyond the padded digit count prints nothing, which is how "#" hides a leading
            // zero while "0" padding fills it.
            const int position = section.integerPlaces - 1 - integerIndex++;
            if (position < integerDigits)
                putDigit(position);
            break;
        }
        case Token::DecimalPoint:
            // The point is dropped when no decimal is shown.
            if (shownDecimals > 0)
                text += decimalSeparator;
            break;
        case Token::FractionDigit:
            // fraction has exactly fractionPlaces digits, one per FractionDigit token, so the
            // index stays in range; placeholders past shownDecimals print nothing.
            if (fractionIndex < shownDecimals)
                text += QChar::fromLatin1(value.fraction[std::size_t(fractionIndex)]);
            ++fractionIndex;
            break;
        case Token::Literal:
            break;
        }
    }
    return text;
}
