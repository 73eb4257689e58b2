/*
 * Reduces cell values to keys a grid can order rows by. Typed values become a null flag plus an
 * integer or floating part, and compare checks these in turn. Texts instead get shared collation
 * ranks, with each distinct text given one Turkish sort key and every row given the rank of its
 * text.
 */
#include "GridSortKeys.h"

#include "Money.h"
#include "TurkishText.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <numeric>

namespace GridSortKeys {

ValueKey valueKey(const FieldInfo &info, const QVariant &value)
{
    // A default key is null, so a null value sorts before every non-null one in compare.
    ValueKey key;
    if (value.isNull())
        return key;
    key.null = false;
    switch (info.type) {
    case FieldType::Integer:
        key.integer = value.toLongLong();
        break;
    case FieldType::Numeric:
        // Money is compared by its raw value, held in the integer part like the other kinds.
        key.integer = value.value<Money>().raw();
        break;
    case FieldType::Float:
        key.real = value.toDouble();
        break;
    case FieldType::Date:
        // Dates become day numbers, times milliseconds since midnight and timestamps milliseconds
        // since the epoch, so each orders as a plain integer.
        key.integer = value.toDate().toJulianDay();
        break;
    case FieldType::Time:
        key.integer = value.toTime().msecsSinceStartOfDay();
        break;
    case FieldType::Timestamp:
        key.integer = value.toDateTime().toMSecsSinceEpoch();
        break;
    case FieldType::Boolean:
        key.integer = value.toBool() ? 1 : 0;
        break;
    // Text and memo keys stay null with zero parts, so compare finds every text equal; their order
    // comes from textRanks instead.
    case FieldType::Text:
    case FieldType::Memo:
        key.null = true;    // texts are ranked, not keyed
        break;
    }
    return key;
}

ValueKey flagKey(bool set)
{
    // A set flag sorts after a clear one: 1 against 0 in the integer part.
    return ValueKey{false, set ? 1 : 0, 0};
}

int compare(const ValueKey &a, const ValueKey &b)
{
    // A null key against a non-null one gives -1. Two null keys carry zero parts and fall through
    // to 0.
    if (a.null != b.null)
        return a.null ? -1 : 1;
    if (a.integer != b.integer)
        return a.integer < b.integer ? -1 : 1;
    // Only floating-point keys carry a real part; for the other kinds it stays 0 and ties here.
    if (a.real != b.real)
        return a.real < b.real ? -1 : 1;
    return 0;
}

int compareTexts(const QString &a, const QString &b)
{
    return TurkishText::collator().compare(a, b);
}

std::vector<int> textRanks(int count, const std::function<QString(int)> &text)
{
    // First pass: each distinct text gets an id in first-seen order, so a repeated text is
    // collated only once. Example: "kg", "adet", "kg" give ids 0, 1, 0.
    QHash<QString, int> ids;
    std::vector<QString> distinct;
    std::vector<int> idOf(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        QString t = text(i);
        auto it = ids.constFind(t);
        if (it == ids.constEnd()) {
            it = ids.insert(t, static_cast<int>(distinct.size()));
            distinct.push_back(std::move(t));
        }
        idOf[static_cast<size_t>(i)] = it.value();
    }
    // The hash is not needed past this point and is emptied before the sort keys are built.
    ids.clear();

    // Sort keys compare as bytes: a million distinct descriptions sort in a fraction of
    // the time a collator comparison per step would take.
    const QCollator &collator = TurkishText::collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(distinct.size());
    for (const QString &t : distinct)
        keys.push_back(collator.sortKey(t));
    distinct.clear();
    // order lists the distinct ids sorted by their sort keys.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<int> rankOfId(keys.size());
    for (size_t k = 0; k < order.size(); ++k) {
        // Equal sort keys share the rank of the first of their run, which is its position in
        // order, so ranks can skip numbers. Example: keys A, B, B, C at positions 0 to 3 give
        // ranks 0, 1, 1, 3.
        const bool sameAsBefore = k > 0 && keys[order[k]].compare(keys[order[k - 1]]) == 0;
        rankOfId[order[k]] = sameAsBefore ? rankOfId[order[k - 1]] : static_cast<int>(k);
    }
    // Each row's id is replaced by its rank in place, and idOf becomes the result.
    for (int &id : idOf)
        id = rankOfId[id];
    return idOf;
}

} // namespace GridSortKeys
