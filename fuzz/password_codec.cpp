// The remembered password is read back from Acilis.ini, which anyone may have edited.
// Whatever the file holds must decode without fault, and every password a user can type
// must come back unchanged from its stored form, written only in symbols an INI value
// keeps as they are.
//
// Input: any bytes, read as the stored text and as passwords in three ways.

#include "FuzzSupport.h"
#include "PasswordCodec.h"

namespace {

void checkRoundTrip(const QString &plain)
{
    const QString stored = encodePassword(plain);
    // One marker may lead; every other symbol is of the alphabet.
    const qsizetype first = stored.startsWith(u'!') ? 1 : 0;
    for (qsizetype i = first; i < stored.size(); ++i)
        FUZZ_CHECK(passwordSymbolIndex(stored[i]) >= 0, fuzz::shown(plain) + QStringLiteral(" -> ") + fuzz::shown(stored));
    FUZZ_CHECK(decodePassword(stored) == plain, fuzz::shown(plain) + QStringLiteral(" -> ") + fuzz::shown(stored));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // A hand-edited file: decoding stops where the symbols do, and what it gives is a
    // password like any other.
    checkRoundTrip(decodePassword(QString::fromUtf8(bytes)));

    checkRoundTrip(QString::fromUtf8(bytes));    // any text, Turkish letters and emoji included
    checkRoundTrip(QString::fromLatin1(bytes));  // every code 0..255, controls included
    // UTF-16 as typed: a lone surrogate half is no text a user can type.
    const QString utf16 = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    if (QStringView(utf16).isValidUtf16())
        checkRoundTrip(utf16);
    return 0;
}
