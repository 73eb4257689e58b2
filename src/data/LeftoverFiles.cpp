#include "LeftoverFiles.h"

#include "DatabaseSettings.h"
#include "LedgerStore.h"

namespace LeftoverFiles {
namespace {

// Set while the program is loaded, before main() runs: the earliest moment this run can
// have written anything.
const QDateTime LoadedAt = QDateTime::currentDateTimeUtc();

} // namespace

QDateTime runStart()
{
    return LoadedAt;
}

QStringList remove(const QString &databaseFolder, const DatabaseSettings &settings, const QDateTime &runStart)
{
    DatabaseSettings inFolder = settings;
    inFolder.folder = databaseFolder;
    return LedgerStore::forFolder(inFolder)->removeLeftovers(runStart);
}

} // namespace LeftoverFiles
