#pragma once

#include "DatabaseSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// "harcama-setup --backup" and "--restore FILE": the main window's "Yedekle" and
// "Yedekten Geri Yükle…" for a company of a database folder, from the command line (the
// command itself is the user's confirmation). Throw AppError with a Turkish message.
namespace BackupCommands {

struct Company
{
    int id = 0;
    QString code;
    QString ledgerName;
};

// The company of that code in the folder's catalogue.
Company findCompany(const DatabaseSettings &settings, const QString &companyCode);

// Backs the company's ledger up into the folder's "Yedek" and removes its oldest backups
// beyond settings.backupsKept.
struct BackedUp
{
    QString file;         // the backup
    QStringList removed;  // the old backups removed
};
BackedUp backUp(const DatabaseSettings &settings, const QString &companyCode, const QDateTime &now);

struct Restored
{
    QString ledgerName;   // the company's ledger from now on
    QString keptName;     // the ledger it had, kept under this base name
    QStringList summary;  // what the backup held beside the ledger it replaced
};
// Restores the backup into a new ledger, checks it and switches the company to it, keeping
// the old ledger renamed. A ledger in use elsewhere is left alone (AppError). A backup that
// says it is another company's is refused, naming both and what each holds, unless
// `otherCompany` says that is meant.
Restored restore(const DatabaseSettings &settings, const QString &companyCode, const QString &backupFile,
                 const QDateTime &now, bool otherCompany = false);

} // namespace BackupCommands
