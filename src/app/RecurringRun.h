#pragma once

#include "DatabaseSettings.h"
#include "RecurringPosting.h"

#include <QDate>
#include <QObject>
#include <QTimer>

#include <functional>

class BackgroundWork;

// The recurring entries posted for the company logged in to: once right after the login,
// and again at every midnight while the program runs. The posting works beside the windows,
// on a thread and a connection of its own, so the main window is usable at once. What it
// posted goes to `done`; a failure is told once as a warning (nothing of that posting
// stays, and the next one posts it).
class RecurringRun : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const RecurringPosting::Result &result)>;

    RecurringRun(QWidget *window, DatabaseSettings settings, QString ledgerFile, Done done);
    ~RecurringRun() override;

    // Posts what is due up to `today` (the posting at login), then waits for midnight.
    void postNow(const QDate &today);

    // Waits for the running posting, if any (for tests and for closing).
    void waitForPosting();

private:
    void scheduleMidnight();

    QWidget *m_window;
    DatabaseSettings m_settings;
    QString m_ledgerFile;
    Done m_done;
    BackgroundWork *m_work = nullptr;
    QTimer m_midnight;
};
