/*
 * Turns the raw bytes of a statement file into text, either with a given encoding or with one it
 * detects. Detection trusts a byte order mark first, and then takes the bytes as UTF-8 if they
 * decode without error. Otherwise it chooses between the two Turkish single-byte code pages by
 * looking for bytes in 0x80-0x9F. The chosen encoding is returned beside the text.
 */
#include "TextDecoding.h"

#include "Windows1254.h"

#include <QStringDecoder>

namespace {

QString decodeIso8859_9(const QByteArray &bytes)
{
    // Above 0x9F the two code pages agree; below it ISO-8859-9 has the C1 controls, which
    // Windows-1254 fills with quotes, dashes and the euro sign.
    QString text = decodeWindows1254(bytes);
    // Relies on the Windows-1254 text having one character per byte, so character i stands for
    // byte i. Each such byte becomes the control character of the same value.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F)
            text[i] = QChar(b);
    }
    return text;
}

QString decodeWith(QStringDecoder::Encoding encoding, const QByteArray &bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // Any invalid sequence sets the error. Pure ASCII and an empty array count as valid, so both
    // are reported as Utf8.
    return !decoder.hasError();
}

} // namespace

DecodedText decodeStatementText(const QByteArray &bytes)
{
    // Checked before the UTF-8 test, which the UTF-8 mark would also pass, so the file is reported
    // as Utf8Bom.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {decodeStatementText(bytes, TextEncoding::Utf8Bom), TextEncoding::Utf8Bom};
    if (bytes.startsWith("\xFF\xFE"))
        return {decodeStatementText(bytes, TextEncoding::Utf16LE), TextEncoding::Utf16LE};
    if (bytes.startsWith("\xFE\xFF"))
        return {decodeStatementText(bytes, TextEncoding::Utf16BE), TextEncoding::Utf16BE};
    if (isValidUtf8(bytes))
        return {decodeStatementText(bytes, TextEncoding::Utf8), TextEncoding::Utf8};
    // A byte in 0x80-0x9F is a printable sign (’, –, €) in Windows-1254 and a control
    // character in ISO-8859-9, which no text file holds. Without such bytes both code pages
    // give the same text.
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F)
            return {decodeStatementText(bytes, TextEncoding::Windows1254), TextEncoding::Windows1254};
    }
    return {decodeStatementText(bytes, TextEncoding::Iso8859_9), TextEncoding::Iso8859_9};
}

QString decodeStatementText(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        // The mark is dropped only when present, so either UTF-8 choice reads a file with or
        // without it.
        return decodeWith(QStringDecoder::Utf8, bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    case TextEncoding::Utf16LE:
        return decodeWith(QStringDecoder::Utf16LE, bytes.startsWith("\xFF\xFE") ? bytes.mid(2) : bytes);
    case TextEncoding::Utf16BE:
        return decodeWith(QStringDecoder::Utf16BE, bytes.startsWith("\xFE\xFF") ? bytes.mid(2) : bytes);
    case TextEncoding::Windows1254:
        return decodeWindows1254(bytes);
    case TextEncoding::Iso8859_9:
        return decodeIso8859_9(bytes);
    }
    // Reached only for a value outside the enumeration, and gives empty text.
    return {};
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8 (BOM)");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
    case TextEncoding::Windows1254: return QStringLiteral("Windows-1254");
    case TextEncoding::Iso8859_9: return QStringLiteral("ISO-8859-9");
    }
    return {};
}
