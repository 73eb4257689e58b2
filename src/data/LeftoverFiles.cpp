#include "LeftoverFiles.h"

#include "AppError.h"
#include "CompanyLedgers.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LedgerBackup.h"
#include "RestoredLedger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LeftoverFiles {
namespace {

// Set while the program is loaded, before main() runs: the earliest moment this run can
// have written anything.
const QDateTime LoadedAt = QDateTime::currentDateTimeUtc();

bool writtenBefore(const QFileInfo &file, const QDateTime &runStart)
{
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    return modified.isValid() && modified < runStart;
}

} // namespace

QDateTime runStart()
{
    return LoadedAt;
}

QStringList remove(const QString &databaseFolder, const DatabaseSettings &settings, const QDateTime &runStart)
{
    QStringList removed;
    if (databaseFolder.trimmed().isEmpty() || DatabaseFiles::isServerPath(databaseFolder))
        return removed;

    const QDir backups(LedgerBackup::folder(databaseFolder));
    for (const QFileInfo &file : backups.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (LedgerBackup::isBeingWritten(file.fileName()) && writtenBefore(file, runStart) && QFile::remove(file.filePath()))
            removed << file.filePath();
    }

    const QDir ledgers(databaseFolder);
    for (const QFileInfo &file : ledgers.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!RestoredLedger::isWaitingFile(file.fileName()) || !writtenBefore(file, runStart))
            continue;
        try {
            // A program waiting for its user's answer holds its restored ledger open.
            if (CompanyLedgers::inUse(databaseFolder, settings, file.completeBaseName()))
                continue;
        } catch (const AppError &) {
            continue;   // what cannot be asked is left alone
        }
        if (QFile::remove(file.filePath()))
            removed << file.filePath();
    }
    return removed;
}

} // namespace LeftoverFiles
