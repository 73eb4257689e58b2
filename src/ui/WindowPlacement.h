#pragma once

class QRect;
class QWidget;

// Where the program's windows appear: every window opened from the main window stands
// centred on it. The main window makes itself known when it is created.
namespace WindowPlacement {

void setMainWindow(QWidget *window);
QWidget *mainWindow();

// Centres the window on the main window, or on its screen's work area while there is no
// main window (as in the tests and the window preview).
void centreOnMainWindow(QWidget *window);

// Makes the window cover the work area exactly, frame included, from its top-left corner
// (a task bar at the left or top pushes it right or down), with a fixed border: the user
// cannot change its size. The frame's size is known only once the window is shown: call
// it when the window is made and again when it shows.
void coverWorkArea(QWidget *window, const QRect &workArea);

} // namespace WindowPlacement
