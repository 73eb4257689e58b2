#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Where a field of a pivot stands: its values down the side (rows) or across the top
// (columns), summed in the cells (data), or kept out of the layout (the filter area, where
// a field still narrows the records by its value filter).
enum class PivotArea { Row, Column, Data, Filter };

// One field of a pivot: an input column with a caption, placed in an area.
struct PivotField
{
    QString name;           // how the window and the user's changes refer to the field
    QString column;         // the input column it reads (looked up without regard to case)
    QString caption;        // "Aylar"
    PivotArea area = PivotArea::Filter;
    int areaIndex = 0;      // its place among the fields of its area
    // A hidden field keeps its area and place but takes no part in the pivot, its value
    // filter included, until it is shown again.
    bool visible = true;
    // The values of a row or column field are ordered by the values of another column
    // where they are names of something counted ("Şubat" by its month number 2); empty:
    // by their own values (numbers and dates by value, texts the Turkish way).
    QString sortColumn{};
    bool descending = false;
    // The number pattern the sums of a data field are shown in (",0.00").
    QString numberPattern{};
    // The value filter: records whose value is one of these take no part.
    QList<QVariant> hiddenValues{};
};

using PivotFields = QList<PivotField>;
