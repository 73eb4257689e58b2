#pragma once

#include "FieldInfo.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// On a shared ledger two users may hold the same record. An update or delete that finds
// the row by its key alone would overwrite, or throw away, what the other user saved after
// this one read it. So the statement a module gives is extended to find the row only as it
// was read: every column of the written table that the dataset read is compared with the
// value read. When the row has changed or is gone, the statement changes nothing and the
// dataset refuses the write (RowConflictError) instead of losing the other user's work.
namespace RowCheck {

// The parameters the comparisons add are named with this prefix and a number from 0.
inline constexpr QLatin1String ParameterPrefix("ROW_CHECK_");

// The table an UPDATE or DELETE statement writes, as Firebird names it (an unquoted name
// upper-cased); empty for any other statement.
QString writtenTable(const QString &sql);

// The statement with the condition added to its own WHERE ("WHERE (own) AND (condition)"),
// or given a WHERE when it has none, ahead of any PLAN, ORDER BY, ROWS or RETURNING.
QString withCondition(const QString &sql, const QString &condition);

struct CheckedStatement
{
    QString sql;                   // empty: not an update or delete, nothing to check
    std::vector<QVariant> values;  // the value of each added parameter, by its number
};

// The update or delete, checked against the values read (old, one per field). Values are
// compared through parameters of the column's own type, so amounts and dates are compared
// exactly as read, never through text. Null and, for text, the empty text match either.
// Blobs cannot be compared and are left out; of a column read twice the first counts.
CheckedStatement checked(const QString &sql, const QList<FieldInfo> &fields, const std::vector<QVariant> &old);

} // namespace RowCheck
