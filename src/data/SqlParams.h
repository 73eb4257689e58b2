#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Statements are written with named parameters (":NAME", ":OLD_ID", ":p1"); Firebird
// takes positional "?" markers. The tokenizer skips string literals, quoted identifiers
// and comments, so a colon inside '12:30' or a comment is left alone.
struct ParsedSql
{
    QByteArray sql;        // UTF-8 text with "?" in place of each parameter
    QStringList names;     // one entry per marker, upper-cased, in order (a name may repeat)
};

ParsedSql parseNamedParameters(const QString &sql);

// Where the string literal, quoted identifier or comment that starts at i ends (the index
// after it); i itself when none starts there. Other scanners of statement text use it to
// step over what is not SQL.
qsizetype skipLiteralOrComment(const QString &sql, qsizetype i);
