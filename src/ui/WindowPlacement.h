#pragma once

class QWidget;

// Where the program's windows appear: every window opened from the main window stands
// centred on it. The main window makes itself known when it is created.
namespace WindowPlacement {

void setMainWindow(QWidget *window);
QWidget *mainWindow();

// Centres the window on the main window, or on its screen's work area while there is no
// main window (as in the tests and the window preview).
void centreOnMainWindow(QWidget *window);

} // namespace WindowPlacement
