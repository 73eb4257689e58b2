#pragma once

#include <QApplication>

// The program's application object. Handlers run inside ErrorGuard already; this is the
// last line behind them, so that an error escaping any event handler is shown in the
// standard error box instead of ending the process. It also makes the system's requests to
// end the process (SIGTERM, SIGINT, SIGHUP) roll back and close every connection first.
class GuardedApplication : public QApplication
{
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
