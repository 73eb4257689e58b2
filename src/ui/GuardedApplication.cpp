#include "GuardedApplication.h"

#include "ErrorGuard.h"

#include <QWidget>

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ErrorGuard::show(QApplication::activeWindow(), error);
    }
    return false;
}
