/*
 * Works out how a KULLANICI right column stores its values and whether a stored value grants the
 * right. isGranted judges any single value on its own. formOf first checks the column's type
 * through a query in the caller's transaction. Only for a text column does it read every row and
 * count the trimmed values, letting familyOf turn the most common known value into its
 * granted/refused pair, with the column's width deciding when no known value is found.
 */
#include "UserRights.h"

#include "Query.h"

#include <QMap>

#include <algorithm>
#include <optional>

namespace UserRights {
namespace {

const QString TrueText = QStringLiteral("True");
const QString FalseText = QStringLiteral("False");

// The pair of texts of the family a stored value belongs to, in its letter case; none for
// a value of no known family.
std::optional<StoredForm> familyOf(const QString &value)
{
    const QString lower = value.toLower();
    // With the checks below, "TRUE" gives TRUE/FALSE and "true" gives true/false, while "True" or
    // "tRUE", being neither all upper nor all lower case, gives True/False.
    const bool upper = value == value.toUpper();
    if (lower == QLatin1String("true") || lower == QLatin1String("false")) {
        if (upper)
            return StoredForm{TrueText.toUpper(), FalseText.toUpper()};
        if (value == lower)
            return StoredForm{TrueText.toLower(), FalseText.toLower()};
        return StoredForm{TrueText, FalseText};
    }
    if (lower == QLatin1String("t") || lower == QLatin1String("f"))
        return upper ? StoredForm{QStringLiteral("T"), QStringLiteral("F")} : StoredForm{QStringLiteral("t"), QStringLiteral("f")};
    if (value == QLatin1String("1") || value == QLatin1String("0"))
        return StoredForm{QStringLiteral("1"), QStringLiteral("0")};
    return std::nullopt;
}

} // namespace

bool isGranted(const QString &stored)
{
    const QString text = stored.trimmed();
    return text.compare(TrueText, Qt::CaseInsensitive) == 0 || text == QLatin1String("1")
        || text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

StoredForm formOf(Transaction &transaction, const QString &column)
{
    Query query(QStringLiteral("HakBicimi"), transaction);
    query.setSql({QStringLiteral("select %1 from KULLANICI").arg(column)});
    query.execQuery();
    const FieldInfo info = query.fieldInfo(0);
    if (info.type == FieldType::Boolean) {
        query.close();
        return {TrueText, FalseText};
    }
    if (!info.isText()) {
        query.close();
        return {QStringLiteral("1"), QStringLiteral("0")};
    }
    QMap<QString, int> counts;
    for (; query.hasCurrentRecord() && !query.eof(); query.next()) {
        const QString value = query.field(0).asString().trimmed();
        if (!value.isEmpty())
            ++counts[value];
    }
    query.close();

    QList<QPair<QString, int>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.append({it.key(), it.value()});
    // The most common value comes first. stable_sort keeps QMap's ascending key order among ties,
    // so counts {"0":3, "T":3} put "0" first, and the result is 1/0.
    std::stable_sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    for (const auto &[value, count] : std::as_const(byCount))
        if (const std::optional<StoredForm> form = familyOf(value))
            return *form;
    // No stored value belongs to a known family. Five characters hold "False", so a CHAR(5) column
    // gets True/False and a CHAR(1) column gets 1/0.
    if (info.charLength >= static_cast<unsigned>(FalseText.size()))
        return {TrueText, FalseText};
    return {QStringLiteral("1"), QStringLiteral("0")};
}

} // namespace UserRights
