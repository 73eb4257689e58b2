#pragma once

#include <QByteArray>
#include <QString>

// How a statement file's bytes were (or are to be) turned into text.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1254, Iso8859_9 };

struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Guesses the encoding from the bytes: a byte order mark decides; text that is valid UTF-8
// is UTF-8; otherwise one of the two Turkish single-byte code pages.
DecodedText decodeStatementText(const QByteArray &bytes);
// Decodes with an encoding the user chose (a byte order mark of that encoding is dropped).
QString decodeStatementText(const QByteArray &bytes, TextEncoding encoding);

// The name shown to the user: "UTF-8", "Windows-1254", ...
QString encodingName(TextEncoding encoding);
