// Spreadsheet statements (.xls by our own reader, .xlsx through liborcus, .ods refused), any
// bytes: read without fault; the table found keeps the sheet's row numbers in order.
//
// Input: a byte choosing the format (0 .xls, 1 .xlsx, 2 .ods, by its remainder), then the
// file's bytes.

#include "SpreadsheetStatementReader.h"
#include "StatementChecks.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Reader input(data, size);
    const SpreadsheetFormat format = std::array{SpreadsheetFormat::Xls, SpreadsheetFormat::Xlsx,
                                                SpreadsheetFormat::Ods}[input.byte() % 3];
    const SpreadsheetStatementRead read = readSpreadsheetStatement(input.rest(), format);
    fuzz::checkStatementRead(read);
    for (qsizetype i = 1; i < read.table.size(); ++i)
        FUZZ_CHECK(read.table[i - 1].number < read.table[i].number, QString::number(read.table[i].number));
    return 0;
}
