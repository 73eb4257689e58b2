#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The Turkish Windows code page, in which the Windows program wrote its INI
// files. Qt only offers it through ICU, which a plain Qt build lacks, and the
// table is small. Every byte has a character, so decoding and encoding an
// unchanged text gives the same bytes back.
QString decodeWindows1254(const QByteArray &bytes);

// Empty when a character of the text has no byte in the code page.
std::optional<QByteArray> encodeWindows1254(const QString &text);
