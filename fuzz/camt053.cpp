// ISO 20022 camt.053 statements, any bytes: read without fault; a file that is not well
// formed is refused whole.
//
// Input: the file's bytes.

#include "Camt053Reader.h"
#include "StatementChecks.h"

#include <QXmlStreamReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StatementRead read = readCamt053Statement(bytes);
    fuzz::checkStatementRead(read);
    if (!read.lines.isEmpty()) {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            xml.readNext();
        FUZZ_CHECK(!xml.hasError(), fuzz::shown(xml.errorString()));
    }
    return 0;
}
