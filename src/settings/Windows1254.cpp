#include "Windows1254.h"

#include <array>
#include <utility>

namespace {

// Bytes 0x80 to 0x9F. The code page leaves 0x81, 0x8D-0x90, 0x9D and 0x9E
// unassigned; like Windows we give them the C1 control of the same number,
// so that no byte is lost when a file is rewritten.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

// Above 0x9F the code page is Latin-1 but for six Turkish letters.
constexpr std::array<std::pair<unsigned char, char16_t>, 6> kTurkishLetters = {{
    {0xD0, 0x011E}, // Ğ
    {0xDD, 0x0130}, // İ
    {0xDE, 0x015E}, // Ş
    {0xF0, 0x011F}, // ğ
    {0xFD, 0x0131}, // ı
    {0xFE, 0x015F}, // ş
}};

char16_t toUnicode(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xA0)
        return kHighControls[byte - 0x80];
    for (const auto &[code, letter] : kTurkishLetters) {
        if (code == byte)
            return letter;
    }
    return byte;
}

std::optional<unsigned char> toByte(char16_t ch)
{
    if (ch < 0x80)
        return static_cast<unsigned char>(ch);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    }
    for (const auto &[code, letter] : kTurkishLetters) {
        if (letter == ch)
            return code;
        // The Latin-1 letter whose byte the Turkish letter took has no place.
        if (code == ch)
            return std::nullopt;
    }
    if (ch >= 0xA0 && ch <= 0xFF)
        return static_cast<unsigned char>(ch);
    return std::nullopt;
}

} // namespace

QString decodeWindows1254(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.append(QChar(toUnicode(static_cast<unsigned char>(byte))));
    return text;
}

std::optional<QByteArray> encodeWindows1254(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const std::optional<unsigned char> byte = toByte(ch.unicode());
        if (!byte)
            return std::nullopt;
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}
