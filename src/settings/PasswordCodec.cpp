#include "PasswordCodec.h"

#include "Utf8Text.h"

#include <QByteArray>

#include <string_view>

namespace {

// Digits, both Latin alphabets and two symbols that need no quoting in an INI value.
constexpr std::string_view kAlphabet = "t8VFEOaXxuzHr-CGkTDJdceUm4gY2RjoZAv37_bMfSPBNsw1Wl5hyQ0pnIq9i6KL";
static_assert(kAlphabet.size() == 64);

// Not in the alphabet, not a quote, not a blank: survives an INI line as it is.
constexpr char kWideMarker = '!';

QString pack(const QByteArray &codes)
{
    QString result;
    unsigned acc = 0;
    int bits = 0;
    for (const char code : codes) {
        acc = acc * 256 + static_cast<unsigned char>(code);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            result.append(QLatin1Char(kAlphabet[acc >> bits]));
            acc &= (1u << bits) - 1;
        }
    }
    if (bits > 0)
        result.append(QLatin1Char(kAlphabet[acc << (6 - bits)]));
    return result;
}

// Character codes 0..255 of the symbols up to the first one outside the alphabet.
QByteArray unpack(QStringView symbols)
{
    QByteArray codes;
    unsigned acc = 0;
    int bits = 0;
    for (const QChar symbol : symbols) {
        const int index = passwordSymbolIndex(symbol);
        if (index < 0)
            break;
        acc = acc * 64 + static_cast<unsigned>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            codes.append(static_cast<char>((acc >> bits) & 0xFF));
            acc &= (1u << bits) - 1;
        }
    }
    return codes;
}

bool fitsOneByte(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() > 0xFF)
            return false;
    }
    return true;
}

} // namespace

int passwordSymbolIndex(QChar symbol)
{
    if (symbol.unicode() > 0x7F)
        return -1;
    const std::size_t index = kAlphabet.find(static_cast<char>(symbol.unicode()));
    return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

QChar passwordSymbol(int index)
{
    if (index < 0 || index >= static_cast<int>(kAlphabet.size()))
        return {};
    return QLatin1Char(kAlphabet[static_cast<std::size_t>(index)]);
}

QString encodePassword(const QString &plain)
{
    // Latin-1 keeps each code 0..255 as one byte.
    if (fitsOneByte(plain))
        return pack(plain.toLatin1());
    return QLatin1Char(kWideMarker) + pack(plain.toUtf8());
}

QString decodePassword(const QString &stored)
{
    if (stored.startsWith(QLatin1Char(kWideMarker)))
        return fromUtf8Exactly(unpack(QStringView(stored).mid(1)));
    return QString::fromLatin1(unpack(stored));
}
