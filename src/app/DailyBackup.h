#pragma once

#include "Session.h"

#include <QDateTime>

class BackgroundWork;
class QWidget;

// The backup a bookkeeper never has to think about: at the first login of a day to a
// company (no backup of that day exists) the ledger is backed up in the
// background and the oldest backups beyond the number kept are removed. A failure is told
// once, as a warning, and stops nothing.
namespace DailyBackup {

// Returns the running work (a child of the window, which waits for it when it closes), or
// nullptr when none is due. On a server folder the work always starts and finds out there,
// from the catalogue, whether another workstation made the day's backup.
BackgroundWork *startIfDue(QWidget *window, const QString &databaseFolder, const DatabaseSettings &settings,
                           const Session::Company &company, const QDateTime &now);

} // namespace DailyBackup
