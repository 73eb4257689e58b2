#pragma once

#include "SaveRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// One run of the crash driver: started on the ledger, left to save for `killAfterMs` once
// it reports that it is ready, then killed with SIGKILL. Everything it acknowledged before
// it died is collected, including lines still in the pipe at the moment of the kill.
struct DriverRun
{
    QList<SaveRecord::Saved> acknowledged;
    // Empty when the driver was killed as planned; otherwise what went wrong (it would not
    // start, it ended on its own, it wrote a line that is no acknowledgement).
    QString failure;
};

DriverRun runAndKill(const QString &driver, const QStringList &arguments, int killAfterMs);
