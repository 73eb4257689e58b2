// A bank's CSV or text export, any bytes: read without fault, the lines sound; an amount
// the reader took is one the file's number form reads back.
//
// Input: the file's bytes.

#include "CsvStatementReader.h"
#include "StatementChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CsvStatementRead read = readCsvStatement(bytes);
    fuzz::checkStatementRead(read);
    if (read.layout.isValid())
        FUZZ_CHECK(read.layout.headerIndex < read.table.size(), QString::number(read.layout.headerIndex));
    // Read again with what was found: the same lines.
    if (read.error.isEmpty())
        fuzz::checkSameLines(read, readCsvStatement(bytes, read.encoding, read.delimiter, read.layout));
    return 0;
}
