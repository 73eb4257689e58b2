#include "GuardedApplication.h"

#include "ErrorGuard.h"
#include "FbApi.h"
#include "OpenConnections.h"
#include "StopSignals.h"

#include <QWidget>

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The system asking the program to end (a shutdown, `kill`, Ctrl+C, a closed terminal)
    // is not the user closing it: what the windows have not saved is rolled back, never
    // committed, and the engine lets go of the database files before the process ends.
    StopSignals::install([] {
        OpenConnections::rollbackAndCloseAll();
        // Work in the background (the day's backup) keeps its attachments until the process
        // ends right after this: the engine shut down under it crashed the process, and
        // what it has not committed is rolled back all the same.
        if (!FbApi::inBackgroundUse())
            FbApi::shutdown();
    });
    FbApi::setAfterAttach(&StopSignals::reclaim);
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
