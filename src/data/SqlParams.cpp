/*
 * Rewrites statement text that uses named parameters into Firebird's positional form.
 * parseNamedParameters walks the text once. It copies literals, quoted identifiers and comments
 * verbatim through skipLiteralOrComment, and puts a marker in place of each colon-name.
 */
#include "SqlParams.h"

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

qsizetype skipLiteralOrComment(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    if (i >= n)
        return i;
    const QChar c = sql.at(i);
    if (c == u'\'' || c == u'"') {
        // A literal or quoted identifier runs to the matching quote; a doubled quote
        // inside it is an escaped quote.
        qsizetype j = i + 1;
        while (j < n) {
            if (sql.at(j) == c) {
                if (j + 1 < n && sql.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // For an unterminated quote the loop ends with j at n, so min caps the result at n and the
        // quote takes the rest of the text; a doubled quote such as 'it''s' is stepped over.
        return std::min(j + 1, n);
    }
    if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
        const qsizetype j = sql.indexOf(u'\n', i);
        // The newline is not consumed, so the caller copies it as ordinary text.
        return j < 0 ? n : j;
    }
    if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
        const qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}

ParsedSql parseNamedParameters(const QString &sql)
{
    ParsedSql result;
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (const qsizetype j = skipLiteralOrComment(sql, i); j != i) {
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            // Example: "A = :old_id OR B = :Old_Id" becomes "A = ? OR B = ?" with names OLD_ID,
            // OLD_ID.
            result.names.append(sql.mid(i + 1, j - i - 1).toUpper());
            out += u'?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    result.sql = out.toUtf8();
    return result;
}
