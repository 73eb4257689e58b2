#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

// A number written in decimal without loss: digits × 10^exponent. Amounts reach the
// pattern engine in this form so that nothing passes through binary floating point on
// its way to text (1.005 must show as 1,01, not as the 1,00 of its binary expansion).
struct ExactDecimal {
    bool negative = false;
    std::string digits;     // '0'..'9', most significant first; empty means zero
    int exponent = 0;

    // The value rounded half away from zero to a fixed number of decimals.
    struct Fixed {
        std::string integer;    // no leading zeros; empty when the integer part is zero
        std::string fraction;   // exactly the requested number of digits
        bool isZero() const;
    };

    static ExactDecimal fromInteger(qint64 value, int exponent = 0);
    // The shortest decimal that reads back as v — what was typed or computed, not the
    // binary noise (0.1 + 0.2 gives 0.30000000000000004, which rounds away at 4 decimals
    // but 1.00005 must stay 1.00005). nullopt for NaN and the infinities.
    static std::optional<ExactDecimal> fromDouble(double v);

    Fixed toFixed(int decimals) const;
};

// A Delphi-style number pattern: up to three sections separated by ";" (zero and above,
// negative, zero); "0" and "#" digit placeholders, the first "." the decimal point, ","
// for thousands grouping; everything else, and text in single or double quotes, literal.
class NumberFormat
{
public:
    explicit NumberFormat(const QString &pattern);

    QString format(const ExactDecimal &value, QChar decimalSeparator, QChar thousandSeparator) const;

    // What one section shows, for writing the pattern in another notation (a spreadsheet's
    // format codes): its text before and after the number (text between digits counted
    // after it) and its digits.
    struct Shape {
        QString prefix;
        QString suffix;
        int integerPlaces = 0;
        int fractionPlaces = 0;
        int minIntegerDigits = 0;
        int minFractionDigits = 0;
        bool grouping = false;
        bool showsNumber = false;   // it has a digit placeholder or a decimal point
        bool blank = true;          // nothing between the semicolons
    };
    // One to three, as the pattern has them.
    std::vector<Shape> shapes() const;

private:
    struct Token {
        enum Kind { Literal, IntegerDigit, DecimalPoint, FractionDigit } kind;
        QString text;   // for literals only
    };
    struct Section {
        std::vector<Token> tokens;
        int integerPlaces = 0;
        int fractionPlaces = 0;
        int minIntegerDigits = 0;    // from the first "0" left of the decimal point
        int minFractionDigits = 0;   // up to the last "0" right of it
        bool grouping = false;
        bool blank = true;           // nothing between the semicolons: use the first section
    };

    static Section parseSection(const QString &text);
    static QString formatGeneral(const ExactDecimal &value, QChar decimalSeparator);
    static QString formatSection(const Section &section, const ExactDecimal::Fixed &value, bool minus,
                                 QChar decimalSeparator, QChar thousandSeparator);

    std::vector<Section> m_sections;   // one to three
};
