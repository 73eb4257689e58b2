/*
 * Parsers shared by the XML readers. decimal and date turn element text into Money and QDate, or
 * nullopt, and faultText words a QXmlStreamReader error in Turkish together with where it
 * happened.
 */
#include "XmlRead.h"

#include <QRegularExpression>

namespace XmlRead {

std::optional<Money> decimal(const QString &text)
{
    // An optional sign, 1 to 18 whole digits and up to 18 decimals.
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d{1,18})(?:\\.(\\d{0,18}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    QString fraction = m.captured(3);
    // Digits past the fourth decimal only round; the value must still fit 18 digits.
    bool roundUp = false;
    if (fraction.size() > Money::Decimals) {
        // Only the first dropped digit decides, and the sign is applied afterwards, so rounding
        // goes away from zero: "-12.34567" keeps 3456, rounds to 12.3457 and becomes -12.3457.
        roundUp = fraction[Money::Decimals] >= u'5';
        fraction.truncate(Money::Decimals);
    }
    // At most 18 digits in all always fit a qint64, so toLongLong cannot overflow.
    if (whole.size() + fraction.size() > 18)
        return std::nullopt;
    try {
        Money value = Money::fromScaled((whole + fraction).toLongLong(), int(fraction.size()));
        if (roundUp)
            value += Money::fromRaw(1);
        return m.captured(1) == u'-' ? -value : value;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QDate> date(const QString &text)
{
    // After the day there may only be a time, a Z or an offset, and that part is ignored.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:$|T|Z|[+-]\\d{2}:\\d{2})"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A day that does not exist matches the pattern but gives an invalid QDate, and so nullopt.
    return d.isValid() ? std::optional(d) : std::nullopt;
}

QString faultText(const QXmlStreamReader &xml)
{
    const QString where = QStringLiteral("%1. satır, %2. sütun").arg(xml.lineNumber()).arg(xml.columnNumber());
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("XML dosyası yarıda kesilmiş (%1): dosyanın sonuna kadar okunamadı.").arg(where);
    return QStringLiteral("XML dosyası bozuk (%1): orada XML'in kurallarına uymayan bir yer var.").arg(where);
}

} // namespace XmlRead
