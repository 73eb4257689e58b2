#pragma once

#include "FieldInfo.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

// What a grid orders its rows by: numbers, dates and flags by value, texts by the Turkish
// collation of what the cell shows.
namespace GridSortKeys {

// A value reduced to what comparing it needs; nulls come first.
struct ValueKey
{
    bool null = true;
    qint64 integer = 0;     // every kind but floating point
    double real = 0;        // floating point only
};

ValueKey valueKey(const FieldInfo &info, const QVariant &value);
ValueKey flagKey(bool set);
// Negative, zero or positive, like a three-way comparison.
int compare(const ValueKey &a, const ValueKey &b);
int compareTexts(const QString &a, const QString &b);

// The collation rank of count texts (text(i) for i < count): texts that collate alike
// share a rank. Each distinct text is collated once, so a column of few names (units,
// currencies) costs little more than reading it.
std::vector<int> textRanks(int count, const std::function<QString(int)> &text);

} // namespace GridSortKeys
