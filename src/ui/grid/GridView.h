#pragma once

#include <QTableView>

// One band's table view; gives the grid what QTableView keeps to itself.
class GridView : public QTableView
{
public:
    using QTableView::QTableView;

    // The cell Tab would move to: the next one in the row, else the next row's first.
    QModelIndex nextCell() { return moveCursor(MoveNext, Qt::NoModifier); }
    QStyleOptionViewItem itemOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
    bool isEditing() const { return state() == EditingState; }
    // Scroll ranges follow added rows at once, not at the next paint.
    void layOutNow() { executeDelayedItemsLayout(); }
};
