/*
 * Rewrites an UPDATE or DELETE so that it only matches the row as it was read. A small tokenizer
 * splits the statement into words and quoted names, each with its parenthesis depth. writtenTable
 * reads the target table from the first tokens. withCondition finds the top-level WHERE and the
 * first top-level PLAN, ORDER, ROWS or RETURNING after it, and splices the added condition between
 * them. checked builds that condition from the fields read from the written table and their old
 * values, collecting each value as a numbered parameter.
 */
#include "RowCheck.h"

#include "SqlParams.h"

#include <QDateTime>
#include <QSet>
#include <QTime>

#include <firebird/Interface.h>

namespace RowCheck {
namespace {

// A word or a quoted name of the statement, with where it stands and how deep inside
// parentheses.
struct Token
{
    // Offsets into the statement: start is the token's first character, end is one past its last
    // (past the closing quote for a quoted name). withCondition cuts the text at these offsets.
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;       // words upper-cased, quoted names as written between the quotes
    bool quoted = false;
    // The number of parentheses open at the token. 0 is the statement's top level, the only level
    // where WHERE and the closing clauses are looked for.
    int depth = 0;
};

bool isWordChar(QChar c)
{
    // $ counts as part of a word, so a name holding it stays one token.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

QList<Token> tokens(const QString &sql)
{
    QList<Token> result;
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Whatever the helper steps over as a whole gives no word token. Of those spans, only one
        // opening with a double quote is kept, as a quoted name.
        if (const qsizetype j = skipLiteralOrComment(sql, i); j != i) {
            if (c == u'"') {
                // Drops the outer quotes and turns each doubled quote into one: "A""B" gives A"B.
                QString name = sql.mid(i + 1, j - i - 2);
                result.append({i, j, name.replace(QLatin1String("\"\""), QLatin1String("\"")), true, depth});
            }
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            result.append({i, j, sql.mid(i, j - i).toUpper(), false, depth});
            i = j;
        } else {
            if (c == u'(')
                ++depth;
            else if (c == u')')
                depth = std::max(0, depth - 1);
            ++i;
        }
    }
    return result;
}

bool isWord(const Token &t, const char *word)
{
    // A quoted token is never a keyword: "WHERE" in quotes is a name.
    return !t.quoted && t.text == QLatin1String(word);
}

bool endsCondition(const Token &t)
{
    // Only at the top level: an ORDER inside a subquery belongs to that subquery.
    return t.depth == 0
        && (isWord(t, "PLAN") || isWord(t, "ORDER") || isWord(t, "ROWS") || isWord(t, "RETURNING"));
}

QString quotedName(const QString &name)
{
    // Doubles inner quotes, so a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// Null, and for text also the empty text: the dataset keeps empty text as null, while a
// row written by other means may hold ''.
bool readAsEmpty(const FieldInfo &field, const QVariant &value)
{
    return value.isNull() || (field.isText() && value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

bool comparable(const FieldInfo &field)
{
    // Memos, blobs, arrays and SQL_NULL columns are left out, and so is a field with no origin
    // column, which has no name to compare in the condition.
    return field.type != FieldType::Memo && field.sqlType != SQL_BLOB && field.sqlType != SQL_ARRAY
        && field.sqlType != SQL_NULL && !field.origin.isEmpty();
}

} // namespace

QString writtenTable(const QString &sql)
{
    const QList<Token> t = tokens(sql);
    qsizetype name = -1;
    if (t.size() >= 2 && isWord(t.at(0), "UPDATE"))
        name = 1;
    else if (t.size() >= 3 && isWord(t.at(0), "DELETE") && isWord(t.at(1), "FROM"))
        name = 2;
    // "UPDATE OR INSERT" writes a row whether or not it was there: nothing was read.
    if (name < 0 || isWord(t.at(name), "OR"))
        return {};
    // The name as its token holds it: upper-cased when bare, as written when quoted. checked
    // compares this form with each field's relation.
    return t.at(name).text;
}

QString withCondition(const QString &sql, const QString &condition)
{
    const QList<Token> t = tokens(sql);
    // The last top-level WHERE is the one taken; a WHERE inside a subquery is deeper and ignored.
    qsizetype where = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i).depth == 0 && isWord(t.at(i), "WHERE"))
            where = i;
    // With no closing clause, the condition runs to the end of the statement.
    qsizetype end = sql.size();
    // The search for the end starts after the WHERE, or at the first token when there is none.
    for (qsizetype i = where < 0 ? 0 : where + 1; i < t.size(); ++i)
        if (endsCondition(t.at(i))) {
            end = t.at(i).start;
            break;
        }
    // Each addition starts on a line of its own, so that a comment closing the statement's
    // last line cannot swallow it.
    if (where < 0)
        return sql.left(end) + QLatin1String("\nWHERE ") + condition + u'\n' + sql.mid(end);
    // With no WHERE, a new WHERE goes before the closing clause. Otherwise the statement's own
    // condition is wrapped so that an OR in it cannot escape the AND: WHERE A = 1 OR B = 2 becomes
    // WHERE (A = 1 OR B = 2) AND (added).
    const qsizetype own = t.at(where).end;
    return sql.left(own) + QLatin1String(" (") + sql.mid(own, end - own) + QLatin1String("\n) AND (\n    ") + condition
         + QLatin1String("\n)\n") + sql.mid(end);
}

CheckedStatement checked(const QString &sql, const QList<FieldInfo> &fields, const std::vector<QVariant> &old)
{
    CheckedStatement result;
    const QString table = writtenTable(sql);
    if (table.isEmpty())
        return result;
    QStringList conditions;
    QSet<QString> seen;
    // Stores the value and names its parameter by position: the first value is :ROW_CHECK_0, the
    // second :ROW_CHECK_1. So result.values[k] belongs to parameter k.
    const auto parameter = [&](const QVariant &value) {
        result.values.push_back(value);
        return u':' + ParameterPrefix + QString::number(result.values.size() - 1);
    };
    // Fields and old values are walked in step; the walk stops at the shorter list.
    for (qsizetype i = 0; i < fields.size() && static_cast<size_t>(i) < old.size(); ++i) {
        const FieldInfo &field = fields.at(i);
        if (field.relation.trimmed() != table || !comparable(field))
            continue;
        const QString origin = field.origin.trimmed();
        // A column read twice is compared once, with the value read first.
        if (seen.contains(origin))
            continue;
        seen.insert(origin);
        const QString column = quotedName(origin);
        const QVariant &value = old[static_cast<size_t>(i)];
        if (readAsEmpty(field, value)) {
            // Text read as empty matches both NULL and '', since the dataset reads either one as
            // empty.
            conditions.append(field.isText() ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column)
                                             : QStringLiteral("%1 IS NULL").arg(column));
        } else if (field.type == FieldType::Timestamp) {
            // Read to the millisecond; the column may hold tenths of one more.
            const QDateTime from = value.toDateTime();
            // Example: read 10:15:30.123 gives col >= 10:15:30.123 AND col < 10:15:30.124, so a
            // stored 10:15:30.1234 still matches.
            conditions.append(QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, parameter(from), parameter(from.addMSecs(1))));
        } else if (field.type == FieldType::Time) {
            const QTime from = value.toTime();
            // At 23:59:59.999, adding a millisecond wraps QTime to midnight and the range would be
            // empty. So the day's last millisecond gets only a lower bound.
            if (from.msecsSinceStartOfDay() == 24 * 3600 * 1000 - 1)
                conditions.append(QStringLiteral("%1 >= %2").arg(column, parameter(from)));
            else
                conditions.append(QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, parameter(from), parameter(from.addMSecs(1))));
        } else {
            conditions.append(QStringLiteral("%1 = %2").arg(column, parameter(value)));
        }
    }
    // With nothing comparable, the statement is returned unchanged; sql is still set for an update
    // or delete.
    result.sql = conditions.isEmpty() ? sql : withCondition(sql, conditions.join(QLatin1String("\n    AND ")));
    return result;
}

} // namespace RowCheck
