/*
 * Both functions build a fresh exact decoder; the bytes count as valid when decoding them raised
 * no error.
 */
#include "Utf8Text.h"

#include <QStringDecoder>

namespace {

QStringDecoder exactDecoder()
{
    // ConvertInitialBom keeps a leading byte-order mark as U+FEFF instead of dropping it.
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

} // namespace

QString fromUtf8Exactly(const QByteArray &bytes)
{
    QStringDecoder decoder = exactDecoder();
    return decoder.decode(bytes);
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder = exactDecoder();
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}
