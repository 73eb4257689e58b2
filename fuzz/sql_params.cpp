// Statement texts with named parameters. Each ":NAME" outside literals, quoted names and
// comments becomes one "?" and one name; every other character is copied as it stands,
// so the result holds no parameter any more.
//
// Input: the statement text in UTF-8.

#include "FuzzSupport.h"
#include "SqlParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ParsedSql parsed = parseNamedParameters(sql);
    const QString out = QString::fromUtf8(parsed.sql);

    FUZZ_CHECK(out.count(u'?') - sql.count(u'?') == parsed.names.size(), fuzz::shown(sql) + QStringLiteral(" -> ") + fuzz::shown(out));
    for (const QString &name : parsed.names) {
        FUZZ_CHECK(!name.isEmpty() && name == name.toUpper(), fuzz::shown(sql) + QStringLiteral(": ") + fuzz::shown(name));
    }
    if (!sql.contains(u':'))
        FUZZ_CHECK(out == sql, fuzz::shown(sql) + QStringLiteral(" -> ") + fuzz::shown(out));

    const ParsedSql twice = parseNamedParameters(out);
    FUZZ_CHECK(twice.names.isEmpty() && twice.sql == parsed.sql, fuzz::shown(sql) + QStringLiteral(" -> ") + fuzz::shown(out));
    return 0;
}
