#include "LedgerBackup.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LedgerBackupRecord.h"
#include "ServiceManager.h"

#include <QMutex>
#include <QRegularExpression>

namespace LedgerBackup {
namespace {

const QString FolderName = QStringLiteral("Yedek");
const QString Extension = QStringLiteral(".fbk");
const QString PartExtension = QStringLiteral(".fbk.yaziliyor");
const QString MomentFormat = QStringLiteral("yyyy-MM-dd_HHmmss");

} // namespace

QString encodedCode(const QString &companyCode)
{
    QString name;
    for (const QChar c : companyCode) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_') {
            name += c;
            continue;
        }
        for (const char byte : QString(c).toUtf8())
            name += QStringLiteral("%%1").arg(static_cast<unsigned char>(byte), 2, 16, QChar(u'0')).toUpper();
    }
    return name;
}

namespace {

// Anchored at both ends: "DEMO" never matches a backup of "DEMO_2" (the moment must follow
// the code at once and end the name).
QRegularExpression namePattern(const QString &companyCode)
{
    return QRegularExpression(QStringLiteral("^%1_(\\d{4}-\\d{2}-\\d{2}_\\d{6})%2$")
                                  .arg(QRegularExpression::escape(encodedCode(companyCode)),
                                       QRegularExpression::escape(Extension)));
}

// A backup made while nothing else writes is made once; each record saved by another
// program between the count and the moment the backup service starts reading costs one
// more, and after these the backup is made without saying what it holds.
constexpr int AttemptsWithRecord = 3;

} // namespace

QMutex &oneAtATime()
{
    static QMutex mutex;
    return mutex;
}

void backUpWithRecord(ServiceManager &services, const QString &ledger, const QString &ledgerOnEngine,
                      const QString &backupOnEngine, const DatabaseSettings &settings, const QString &companyCode,
                      const QDateTime &at)
{
    Connection connection(QStringLiteral("YedekBilgisi"));
    connection.useSettings(settings);
    connection.setDatabaseName(ledger);
    connection.connect();
    const auto clearRecord = [&] {
        try {
            LedgerBackupRecord::clear(connection);
        } catch (const AppError &) {
            // The next backup writes the record anew; the backup's own outcome is what counts.
        }
    };
    try {
        for (int attempt = 1;; ++attempt) {
            BackupRecord record;
            if (attempt <= AttemptsWithRecord)
                record = LedgerBackupRecord::write(connection, companyCode, at);
            else
                LedgerBackupRecord::clear(connection);
            const QMap<QString, qint64> written = ServiceManager::recordsWritten(services.backupToFile(ledgerOnEngine, backupOnEngine));
            if (record.isEmpty() || LedgerBackupRecord::matchesWritten(record, written))
                break;
            // A report that names no table cannot confirm any record: the last attempt at once.
            if (written.isEmpty())
                attempt = AttemptsWithRecord;
        }
    } catch (...) {
        clearRecord();
        throw;
    }
    clearRecord();
    connection.disconnect();
}

QString folder(const QString &databaseFolder)
{
    return DatabaseFiles::join(databaseFolder, FolderName);
}

QString fileName(const QString &companyCode, const QDateTime &at)
{
    return encodedCode(companyCode) + u'_' + at.toString(MomentFormat) + Extension;
}

// A '.' follows the code: no encoded code holds one, so no company's series (its code, '_',
// the moment) ever counts this file among its own, whatever codes companies are given later.
QString keptFileName(const QString &companyCode, const QDateTime &at)
{
    return encodedCode(companyCode) + QStringLiteral(".silinmeden-once_") + at.toString(MomentFormat) + Extension;
}

QString partFileName(const QString &fileName)
{
    return fileName.left(fileName.size() - Extension.size()) + PartExtension;
}

QDateTime momentOf(const QString &fileName, const QString &companyCode)
{
    const QRegularExpressionMatch match = namePattern(companyCode).match(fileName);
    if (!match.hasMatch())
        return {};
    // Date and time apart: a moment the clock skipped (a summer-time change) is still a moment.
    const QString moment = match.captured(1);
    return QDateTime(QDate::fromString(moment.left(10), QStringLiteral("yyyy-MM-dd")),
                     QTime::fromString(moment.mid(11), QStringLiteral("HHmmss")));
}

bool isBeingWritten(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.+_\\d{4}-\\d{2}-\\d{2}_\\d{6}%1$")
                                                .arg(QRegularExpression::escape(PartExtension)));
    return pattern.match(fileName).hasMatch();
}

} // namespace LedgerBackup
