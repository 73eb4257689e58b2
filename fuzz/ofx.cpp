// OFX and QFX statements through libofx, any bytes: read without fault or console output
// worth a finding; a file without its closing </OFX> is refused whole.
//
// Input: the file's bytes.

#include "OfxReader.h"
#include "StatementChecks.h"

// libofx and the SGML parser under it keep a few blocks for the life of the process; they
// are theirs, not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libofx.so\nleak:libosp.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StatementRead read = readOfxStatement(bytes);
    fuzz::checkStatementRead(read);
    if (!read.lines.isEmpty())
        FUZZ_CHECK(bytes.toUpper().contains("</OFX>"), fuzz::shown(read.error));
    return 0;
}
