/*
 * Keeps a weak reference to the main window, and places other windows over it or over the screen's
 * work area.
 */
#include "WindowPlacement.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// A QPointer becomes null when the main window is destroyed, so centring then falls back to the
// screen.
QPointer<QWidget> g_mainWindow;

} // namespace

void WindowPlacement::setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

QWidget *WindowPlacement::mainWindow()
{
    return g_mainWindow.data();
}

void WindowPlacement::centreOnMainWindow(QWidget *window)
{
    const QWidget *over = g_mainWindow.data();
    const QRect area = over ? over->frameGeometry() : window->screen()->availableGeometry();
    // Centres are matched: a 400×300 window has its rect centre at (199,149), so over an area
    // centred at (960,540) it moves to (761,391).
    window->move(area.center() - window->rect().center());
}

void WindowPlacement::coverWorkArea(QWidget *window, const QRect &workArea)
{
    if (!workArea.isValid())
        return;
    // The size is let go of while it is set, since the frame may have changed.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The frame's outer size minus the client size is the decoration's thickness.
    const QSize frame = window->frameGeometry().size() - window->size();
    window->move(workArea.topLeft());
    window->resize(workArea.size() - frame);
    window->setFixedSize(window->size());
}
