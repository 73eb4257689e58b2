// Settings files of the Windows program are in the Turkish code page. Every byte has a
// character, so any file read and written unchanged must give back the same bytes; and
// a text the code page can hold must come back as itself.
//
// Input: any bytes, read as the code page and as UTF-16.

#include "FuzzSupport.h"
#include "Windows1254.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QString text = decodeWindows1254(bytes);
    FUZZ_CHECK(text.size() == bytes.size(), fuzz::shown(text));
    const std::optional<QByteArray> again = encodeWindows1254(text);
    FUZZ_CHECK(again && *again == bytes, fuzz::shown(text));

    const QString utf16 = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    if (const std::optional<QByteArray> encoded = encodeWindows1254(utf16)) {
        FUZZ_CHECK(encoded->size() == utf16.size(), fuzz::shown(utf16));
        FUZZ_CHECK(decodeWindows1254(*encoded) == utf16, fuzz::shown(utf16));
    }
    return 0;
}
