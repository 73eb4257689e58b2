/*
 * Gives the primary screen's available geometry, or an empty rectangle without one.
 */
#include "ScreenDesktop.h"

#include <QGuiApplication>
#include <QScreen>

QRect ScreenDesktop::workArea() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
