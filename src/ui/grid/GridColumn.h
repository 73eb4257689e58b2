#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

// Where a column stands: the left and right bands stay put while the middle one scrolls
// sideways.
enum class GridBand { Left, Middle, Right };

// One column of a DataGrid, as a window describes it.
struct GridColumn
{
    QString caption{};
    QString fieldName{};    // case-insensitive; empty for a picture column
    int width = 100;
    bool visible = true;
    GridBand band = GridBand::Middle;
    Qt::Alignment alignment = {};   // none given: numbers right, check boxes and pictures centred, text left
    QString numberPattern{};    // ",0.00 ;-,0.00 " for numbers; empty: the field's own text
    bool dateOnly = false;      // a date and time shown as its date
    bool checkBox = false;      // ticked for "1" and "True", clear for anything else
    QIcon picture{};            // the same picture in every row
    // Stored values (in their text form) shown as other texts: "1" as "H", "2" as "T".
    QList<std::pair<QString, QString>> valueTexts{};
    bool masked = false;        // every character shown as '*'
    // With masked: a set value shows as this many '*' whatever its length (a password's
    // hash tells nothing, not even how long it is); 0: one '*' a character.
    int maskLength = 0;
    bool readOnly = false;      // not edited in place even when the grid is editable
    bool focusable = true;      // the grid moves the current cell off this column
};

// A footer summary under one column: the sum of its values or the number of rows shown.
struct GridSummary
{
    enum class Kind { Sum, Count };

    int column = 0;             // index into the grid's columns
    Kind kind = Kind::Sum;
    QString pattern{};          // ",0.00", " ,0", "Taksit Sayısı : ,0"
    Qt::Alignment alignment = {};   // none given: as its column
};

// How a cell is drawn instead of the grid's normal look; an invalid colour keeps it.
struct GridCellStyle
{
    QColor background{};
    QColor foreground{};
    bool bold = false;
};

// Asked for every cell the grid draws: the row of the row source (so the window can read
// the row's other fields), the column index and the cell's stored value (null for null).
using GridCellStyler = std::function<std::optional<GridCellStyle>(int row, int column, const QVariant &value)>;
