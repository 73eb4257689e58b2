#pragma once

#include "GridColumn.h"

// The style repository of the two reports that show expenses and collections together:
// white bold text on the colours the bookkeepers know the kinds by. Expenses are red,
// collections blue; the yearly summary's sections by payment instrument are amber
// (expenses) and green (collections).
namespace CombinedStyles {

inline GridCellStyle whiteOn(const QColor &background)
{
    return {.background = background, .foreground = QColor(Qt::white), .bold = true};
}

inline GridCellStyle cxStyle1() { return whiteOn(QColor(238, 49, 36)); }
inline GridCellStyle cxStyle2() { return whiteOn(QColor(66, 133, 244)); }
inline GridCellStyle cxStyle3() { return whiteOn(QColor(251, 188, 5)); }
inline GridCellStyle cxStyle4() { return whiteOn(QColor(52, 168, 83)); }

} // namespace CombinedStyles
