// Any file handed to the importer: its kind found from the bytes and its reader run
// without fault; a refusal names the file.
//
// Input: the file's bytes.

#include "StatementChecks.h"
#include "StatementFile.h"

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libofx.so\nleak:libosp.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StatementFileRead read = readStatement(bytes, QStringLiteral("dosya.dat"));
    fuzz::checkStatementRead(read);
    if (!read.error.isEmpty())
        FUZZ_CHECK(read.error.startsWith(QStringLiteral("dosya.dat: ")), fuzz::shown(read.error));
    FUZZ_CHECK(read.format == detectStatementFormat(bytes), fuzz::shown(read.error));
    return 0;
}
