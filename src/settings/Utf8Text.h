#pragma once

#include <QByteArray>
#include <QString>

// UTF-8 read exactly: a byte-order mark at the start is a character like any other
// (QString::fromUtf8 drops it), so what is read and written again stays the same bytes.
QString fromUtf8Exactly(const QByteArray &bytes);

// Whether the bytes are UTF-8 with nothing it forbids (overlong forms, surrogates, ...).
bool isValidUtf8(const QByteArray &bytes);
