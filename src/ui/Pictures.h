#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn at run time so that they stay sharp at any scale and
// need no image files: the product banner, the login picture, the icons of the main
// window's bar and buttons and the cards' lookup buttons.
namespace Pictures {

QPixmap banner(QSize size);
QPixmap loginPicture(QSize size);

enum class BarIcon { Exit, Settings, About, Recurring };
QIcon barIcon(BarIcon which);

enum class ButtonIcon { Expenses, Collections, PieReport, PivotReport, YearReport, Statement };
QIcon buttonIcon(ButtonIcon which);

// The lookup buttons of the cards: an open folder with a blue arrow.
QIcon openFolderIcon();

// The lists' "Listele" button: a magnifying glass over a sheet of lines.
QIcon listIcon();

// The user list's rows: a person with a key.
QIcon userIcon();

// The company list's rows: a small house.
QIcon houseIcon();

// The window icon: a green coin with the letter N.
QIcon programIcon();

} // namespace Pictures
