#include "LedgerBackup.h"

#include "BackupRegister.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LedgerBackupRecord.h"
#include "ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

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

QString serverSidePath(const QString &name)
{
    return DatabaseFiles::splitServerPath(name).path;
}

QString slotFile(const QString &databaseFolder, const QString &companyCode, int slot)
{
    return DatabaseFiles::join(folder(databaseFolder),
                               QStringLiteral("%1_yedek_%2%3").arg(encodedCode(companyCode)).arg(slot, 3, 10, QChar(u'0')).arg(Extension));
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

namespace {

void connectCatalogue(Connection &catalogue, const QString &databaseFolder, const DatabaseSettings &settings)
{
    catalogue.useSettings(settings);
    catalogue.setDatabaseName(DatabaseFiles::catalogueFile(databaseFolder));
    catalogue.connect();
    BackupRegister::ensureTable(catalogue);
}

DataError serverBackupFailure(const QString &databaseFolder, const QString &ledger, const DbError &error)
{
    return DataError(QStringLiteral("Firmanın veri tabanı sunucuda yedeklenemedi: %1\n"
                                    "Yedekler sunucudaki \"%2\" klasörüne yazılır; klasör sunucuda bulunmalı ve "
                                    "Firebird sunucusu oraya yazabilmelidir.")
                         .arg(ledger, serverSidePath(folder(databaseFolder))),
                     error.details());
}

// The server writes the backup straight into its slot (it can rename nothing); the
// catalogue says the slot is being written until the backup is whole, so a backup cut off
// is never offered for a restore.
QString backUpOnServer(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode,
                       const QString &ledgerBaseName, const QDateTime &now, const QDate &onlyIfNoneOn)
{
    Connection catalogue(QStringLiteral("YedekKaydi"));
    connectCatalogue(catalogue, databaseFolder, settings);
    const int slot = BackupRegister::claim(catalogue, companyCode, settings.backupsKept, now, onlyIfNoneOn);
    if (slot == 0)
        return {};
    const QString ledger = DatabaseFiles::ledgerFile(databaseFolder, ledgerBaseName);
    const QString target = slotFile(databaseFolder, companyCode, slot);
    try {
        ServiceManager services(DatabaseFiles::splitServerPath(ledger).server, settings.user, settings.password,
                                settings.hasPassword);
        backUpWithRecord(services, ledger, serverSidePath(ledger), serverSidePath(target), settings, companyCode, now);
    } catch (const DbError &error) {
        try {
            BackupRegister::release(catalogue, companyCode, slot);
        } catch (const AppError &) {
            // The slot stays marked as unfinished, which no restore offers.
        }
        throw serverBackupFailure(databaseFolder, ledger, error);
    }
    BackupRegister::complete(catalogue, companyCode, slot);
    catalogue.disconnect();
    return target;
}

} // namespace

QString folder(const QString &databaseFolder)
{
    return DatabaseFiles::join(databaseFolder, FolderName);
}

QString fileName(const QString &companyCode, const QDateTime &at)
{
    return encodedCode(companyCode) + u'_' + at.toString(MomentFormat) + Extension;
}

QStringList backups(const QString &databaseFolder, const QString &companyCode)
{
    if (DatabaseFiles::isServerPath(databaseFolder))
        return {};
    const QDir dir(folder(databaseFolder));
    const QRegularExpression pattern = namePattern(companyCode);
    QList<std::pair<QString, QString>> found;   // moment, file
    for (const QString &entry : dir.entryList({QStringLiteral("*") + Extension}, QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(entry);
        if (match.hasMatch())
            found.append({match.captured(1), dir.filePath(entry)});
    }
    // The moment is written most significant part first, so text order is time order.
    std::sort(found.begin(), found.end());
    QStringList files;
    for (const auto &[moment, file] : found)
        files.append(file);
    return files;
}

bool madeOn(const QString &databaseFolder, const QString &companyCode, const QDate &day)
{
    const QString prefix = encodedCode(companyCode) + u'_' + day.toString(QStringLiteral("yyyy-MM-dd")) + u'_';
    const QStringList files = backups(databaseFolder, companyCode);
    return std::any_of(files.begin(), files.end(),
                       [&](const QString &file) { return QFileInfo(file).fileName().startsWith(prefix); });
}

namespace {

// A local backup named by nameAt(moment): written under a temporary name and renamed when whole.
QString backUpLocally(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode,
                      const QString &ledgerBaseName, const QDateTime &now,
                      const std::function<QString(const QDateTime &)> &nameAt)
{
    const QString ledger = DatabaseFiles::ledgerFile(databaseFolder, ledgerBaseName);
    if (!QFileInfo::exists(ledger))
        throw DataError(QStringLiteral("Firmanın veri tabanı dosyası bulunamadı: %1").arg(ledger));
    const QString backupFolder = folder(databaseFolder);
    if (!QDir().mkpath(backupFolder) || !QFileInfo(backupFolder).isDir())
        throw DataError(QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(QDir::toNativeSeparators(backupFolder)));

    // Two backups in one second (a "Yedekle" right after the login's) get the next second.
    QDateTime moment = now;
    while (QFileInfo::exists(QDir(backupFolder).filePath(nameAt(moment))))
        moment = moment.addSecs(1);
    const QString target = QDir(backupFolder).filePath(nameAt(moment));
    const QString part = target.left(target.size() - Extension.size()) + PartExtension;
    QFile::remove(part);
    try {
        ServiceManager services(QString(), settings.user, settings.password, settings.hasPassword);
        backUpWithRecord(services, ledger, ledger, part, settings, companyCode, moment);
    } catch (const DbError &error) {
        QFile::remove(part);
        // The embedded engine of one process at a time opens a ledger: the program that has
        // it open is the one that can back it up.
        if (error.isDatabaseInUse())
            throw DataError(QStringLiteral("Firmanın veri tabanı başka bir programda açık; yedeği o programda \"Ayarlar\" → "
                                           "\"Yedekle\" ile ya da program kapandıktan sonra alın: %1")
                                .arg(QDir::toNativeSeparators(ledger)),
                            error.details());
        const QString message = QFileInfo(backupFolder).isWritable()
                                    ? QStringLiteral("Firmanın veri tabanı yedeklenemedi: %1").arg(QDir::toNativeSeparators(ledger))
                                    : QStringLiteral("Yedek klasörüne yazılamıyor: %1").arg(QDir::toNativeSeparators(backupFolder));
        throw DataError(message, error.details());
    }
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw DataError(QStringLiteral("Yedek dosyası kaydedilemedi: %1").arg(QDir::toNativeSeparators(target)));
    }
    return target;
}

} // namespace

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

QString backUp(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode,
               const QString &ledgerBaseName, const QDateTime &now)
{
    if (databaseFolder.trimmed().isEmpty())
        throw DataError(QStringLiteral("Veri tabanı klasörü ayarlarda (Db_Ayar.ini) bulunamadı."));
    const QMutexLocker locked(&oneAtATime());
    if (DatabaseFiles::isServerPath(databaseFolder))
        return backUpOnServer(databaseFolder, settings, companyCode, ledgerBaseName, now, {});
    return backUpLocally(databaseFolder, settings, companyCode, ledgerBaseName, now,
                         [&](const QDateTime &moment) { return fileName(companyCode, moment); });
}

QString backUpBeforeDeletion(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode,
                             const QString &ledgerBaseName, const QDateTime &now)
{
    if (databaseFolder.trimmed().isEmpty())
        throw DataError(QStringLiteral("Veri tabanı klasörü ayarlarda (Db_Ayar.ini) bulunamadı."));
    const QMutexLocker locked(&oneAtATime());
    if (!DatabaseFiles::isServerPath(databaseFolder))
        return backUpLocally(databaseFolder, settings, companyCode, ledgerBaseName, now,
                             [&](const QDateTime &moment) { return keptFileName(companyCode, moment); });

    // On a server the file is written where it is named, outside the ring and the
    // catalogue's record of it: nothing overwrites it.
    const QString ledger = DatabaseFiles::ledgerFile(databaseFolder, ledgerBaseName);
    const QString target = DatabaseFiles::join(folder(databaseFolder), keptFileName(companyCode, now));
    try {
        ServiceManager services(DatabaseFiles::splitServerPath(ledger).server, settings.user, settings.password,
                                settings.hasPassword);
        backUpWithRecord(services, ledger, serverSidePath(ledger), serverSidePath(target), settings, companyCode, now);
    } catch (const DbError &error) {
        throw serverBackupFailure(databaseFolder, ledger, error);
    }
    return target;
}

QString backUpForTheDay(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode,
                        const QString &ledgerBaseName, const QDateTime &now)
{
    if (DatabaseFiles::isServerPath(databaseFolder)) {
        const QMutexLocker locked(&oneAtATime());
        return backUpOnServer(databaseFolder, settings, companyCode, ledgerBaseName, now, now.date());
    }
    if (madeOn(databaseFolder, companyCode, now.date()))
        return {};
    const QString file = backUp(databaseFolder, settings, companyCode, ledgerBaseName, now);
    prune(databaseFolder, companyCode, settings.backupsKept);
    return file;
}

QList<Backup> serverBackups(const QString &databaseFolder, const DatabaseSettings &settings, const QString &companyCode)
{
    if (!DatabaseFiles::isServerPath(databaseFolder))
        return {};
    Connection catalogue(QStringLiteral("YedekKaydi"));
    connectCatalogue(catalogue, databaseFolder, settings);
    QList<Backup> found;
    for (const BackupRegister::Entry &entry : BackupRegister::entries(catalogue, companyCode))
        if (entry.whole)
            found.append({slotFile(databaseFolder, companyCode, entry.slot), entry.at});
    catalogue.disconnect();
    return found;
}

bool isBeingWritten(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.+_\\d{4}-\\d{2}-\\d{2}_\\d{6}%1$")
                                                .arg(QRegularExpression::escape(PartExtension)));
    return pattern.match(fileName).hasMatch();
}

qint64 bytesBeingWritten(const QString &databaseFolder, const QString &companyCode)
{
    if (DatabaseFiles::isServerPath(databaseFolder))
        return 0;
    const QDir dir(folder(databaseFolder));
    qint64 bytes = 0;
    for (const QFileInfo &part : dir.entryInfoList({encodedCode(companyCode) + QStringLiteral("_*") + PartExtension}, QDir::Files))
        bytes += part.size();
    return bytes;
}

QStringList prune(const QString &databaseFolder, const QString &companyCode, int keep)
{
    QStringList files = backups(databaseFolder, companyCode);
    QStringList removed;
    keep = std::max(keep, 1);
    for (qsizetype i = 0; i + keep < files.size(); ++i)
        if (QFile::remove(files.at(i)))
            removed.append(files.at(i));
    return removed;
}

} // namespace LedgerBackup
