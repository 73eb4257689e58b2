#pragma once

#include "GridColumn.h"

// The columns both lists show alike.
namespace ListColumns {

// Texts and dates as the dataset gives them.
inline GridColumn plain(const QString &caption, const QString &field, int width)
{
    return {.caption = caption, .fieldName = field, .width = width};
}

// Amounts read the way the footer sums them, with two decimals and thousands grouped.
inline GridColumn amount(const QString &caption, const QString &field)
{
    return {.caption = caption, .fieldName = field, .width = 85, .numberPattern = QStringLiteral(",0.00")};
}

// The paid flag: ticked for "1", clear for "0" and for none.
inline GridColumn paid(const QString &caption, int width)
{
    return {.caption = caption, .fieldName = QStringLiteral("ODENDI"), .width = width, .checkBox = true};
}

// Under the amount its sum, under the date the number of rows.
inline QList<GridSummary> summaries(int amountColumn)
{
    return {{.column = amountColumn, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")},
            {.column = 0, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(" ,0")}};
}

} // namespace ListColumns
