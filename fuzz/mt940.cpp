// SWIFT MT940 statements, any bytes: read without fault; every problem names a line of
// the file; a statement whose balances were given and agree with its lines has no problem
// about them.
//
// Input: the file's bytes.

#include "Mt940Reader.h"
#include "StatementChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StatementRead read = readMt940Statement(bytes);
    fuzz::checkStatementRead(read);
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    for (const StatementProblem &problem : read.problems)
        FUZZ_CHECK(problem.row >= 1 && problem.row <= lines, QString::number(problem.row));
    for (const StatementLine &line : read.lines)
        FUZZ_CHECK(line.valueDate.has_value(), fuzz::describe(line));
    fuzz::checkSameLines(read, readMt940Statement(bytes));
    return 0;
}
