// Turkish e-invoices, any bytes: read without fault; an invoice is money out and a return
// money in; each VAT rate is given once; every invoice has its ETTN.
//
// Input: the file's bytes.

#include "StatementChecks.h"
#include "UblInvoiceReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StatementRead read = readUblInvoices(bytes);
    fuzz::checkStatementRead(read);
    for (const StatementLine &line : read.lines) {
        FUZZ_CHECK(line.kind != LineKind::BankLine, fuzz::describe(line));
        FUZZ_CHECK(line.kind == LineKind::ReturnInvoice ? !line.amount.isNegative() : line.amount <= Money(),
                   fuzz::describe(line));
        FUZZ_CHECK(line.reference.has_value(), fuzz::describe(line));
        for (qsizetype i = 0; i < line.vat.size(); ++i)
            for (qsizetype j = i + 1; j < line.vat.size(); ++j)
                FUZZ_CHECK(line.vat[i].rate != line.vat[j].rate, fuzz::describe(line));
    }
    return 0;
}
