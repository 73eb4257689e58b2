#include "LocalLedgerStore.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "OpenFailure.h"
#include "RestoredLedger.h"
#include "ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace {

const QLatin1String LedgerExtension(".FDB");
const QString WaitingSuffix = QStringLiteral("_geri_yukleme");

// "database ... already exists": another restore took the free name in the same moment.
constexpr qint64 GbakDatabaseExists = 336330766;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool writtenBefore(const QFileInfo &file, const QDateTime &runStart)
{
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    return modified.isValid() && modified < runStart;
}

} // namespace

LocalLedgerStore::LocalLedgerStore(DatabaseSettings settings)
    : LedgerStore(std::move(settings))
{
}

QString LocalLedgerStore::waitingBaseName(const QString &ledgerBaseName)
{
    return ledgerBaseName + WaitingSuffix;
}

bool LocalLedgerStore::isWaitingFile(const QString &fileName)
{
    // A ledger's base name as newLedgerName makes it, then the suffix.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}_\\d{2}_\\d{2}_\\d{2}(_\\d+)?%1\\.fdb$").arg(WaitingSuffix),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

QString LocalLedgerStore::shown(const QString &file) const
{
    return native(QFileInfo(file).absoluteFilePath());
}

DbError LocalLedgerStore::openFailure(const DbError &error, const QString &file, const QString &subject) const
{
    return explainOpenFailure(error, file, subject);
}

// ---- Ledgers

bool LocalLedgerStore::isLedger(const QString &databaseName, const QString &baseName) const
{
    const QString ledger = ledgerFile(baseName);
    if (databaseName == ledger)
        return true;
    const QFileInfo a(databaseName);
    const QFileInfo b(ledger);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

// A ledger is taken while either its file or a restored ledger waiting under its name
// exists: the restored one takes that name when it is adopted.
bool LocalLedgerStore::nameTaken(const QString &baseName) const
{
    return DatabaseFiles::localFileExists(folder(), baseName + LedgerExtension)
        || DatabaseFiles::localFileExists(folder(), waitingBaseName(baseName) + LedgerExtension);
}

QString LocalLedgerStore::create(const QDateTime &now) const
{
    requireFolder();
    const QString file = DatabaseFiles::templateFile(folder());
    if (QFileInfo::exists(file))   // else the copy names the missing template
        bringTemplateUpToDate([&](const DbError &error) {
            throw openFailure(error, file, QStringLiteral("Boş veri tabanı şablonu (Bos_Data/DATA.FDB)"));
        });
    return copyTemplate(now);
}

QString LocalLedgerStore::copyTemplate(const QDateTime &now) const
{
    if (!QFileInfo(folder()).isDir())
        throw DataError(QStringLiteral("Veri tabanı klasörü bulunamadı: %1").arg(folder()));
    const QString source = DatabaseFiles::templateFile(folder());
    if (!QFileInfo::exists(source))
        throw DataError(QStringLiteral("Boş veri tabanı şablonu bulunamadı: %1").arg(source));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = newLedgerName(now);
        const QString target = DatabaseFiles::join(folder(), name + LedgerExtension);
        // QFile::copy never replaces an existing file, and a copy that fails half-way
        // leaves nothing behind (it writes a temporary file and renames it at the end);
        // losing a race for the name means another name.
        QFile copier(source);
        if (copier.copy(target)) {
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
            return name;
        }
        if (QFileInfo::exists(target))
            continue;
        const QString details = QStringLiteral("%1 dosyası %2 olarak kopyalanamadı: %3").arg(source, target, copier.errorString());
        if (!QFileInfo(folder()).isWritable())
            throw DataError(QStringLiteral("Veri tabanı klasörüne yazılamıyor; firma veri tabanı dosyası oluşturulamadı: %1")
                                .arg(folder()),
                            details);
        if (QStorageInfo(folder()).bytesAvailable() < QFileInfo(source).size())
            throw DataError(QStringLiteral("Diskte yeterli boş yer yok; firma veri tabanı dosyası oluşturulamadı: %1").arg(target),
                            details);
        throw DataError(QStringLiteral("Firma veri tabanı dosyası oluşturulamadı: %1").arg(target), details);
    }
    throw DataError(QStringLiteral("Firma veri tabanı dosyası için boş bir ad bulunamadı."));
}

bool LocalLedgerStore::exists(const QString &baseName) const
{
    requireFolder();
    return QFileInfo::exists(ledgerFile(baseName));
}

bool LocalLedgerStore::inUse(const QString &baseName) const
{
    requireFolder();
    if (!QFileInfo::exists(ledgerFile(baseName)))
        return false;
    return LedgerStore::inUse(baseName);
}

void LocalLedgerStore::remove(const QString &baseName) const
{
    requireFolder();
    const QString ledger = ledgerFile(baseName);
    QFile file(ledger);
    if (file.exists() && !file.remove())
        throw DataError(QStringLiteral("Firmanın veri tabanı dosyası silinemedi: %1").arg(ledger), file.errorString());
}

qint64 LocalLedgerStore::ledgerSize(const QString &baseName) const
{
    return QFileInfo(ledgerFile(baseName)).size();
}

QString LocalLedgerStore::keepOldLedger(Connection &catalogue, int companyId, const QString &oldBaseName,
                                        const QDateTime &now) const
{
    const QString oldFile = ledgerFile(oldBaseName);
    if (!QFileInfo::exists(oldFile))
        return {};
    const QFileInfo info(oldFile);
    const QString stem = oldBaseName + QStringLiteral("_eski_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString kept = stem;
    for (int n = 2; QFileInfo::exists(info.dir().filePath(kept + u'.' + info.suffix())); ++n)
        kept = QStringLiteral("%1_%2").arg(stem).arg(n);
    if (!QFile::rename(oldFile, info.dir().filePath(kept + u'.' + info.suffix()))) {
        // Back to the old ledger, which is still where the catalogue said.
        setCompanyLedger(catalogue, companyId, oldBaseName);
        throw DataError(QStringLiteral("Firmanın eski veri tabanı dosyası yeniden adlandırılamadı: %1").arg(oldFile));
    }
    return kept;
}

// ---- Backups

QString LocalLedgerStore::backUpAs(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now,
                                   const std::function<QString(const QDateTime &)> &nameAt) const
{
    requireFolder();
    const QMutexLocker locked(&LedgerBackup::oneAtATime());
    const QString ledger = ledgerFile(ledgerBaseName);
    if (!QFileInfo::exists(ledger))
        throw DataError(QStringLiteral("Firmanın veri tabanı dosyası bulunamadı: %1").arg(ledger));
    const QString backupFolder = this->backupFolder();
    if (!QDir().mkpath(backupFolder) || !QFileInfo(backupFolder).isDir())
        throw DataError(QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(native(backupFolder)));

    // Two backups in one second (a "Yedekle" right after the login's) get the next second.
    QDateTime moment = now;
    while (QFileInfo::exists(QDir(backupFolder).filePath(nameAt(moment))))
        moment = moment.addSecs(1);
    const QString target = QDir(backupFolder).filePath(nameAt(moment));
    const QString part = LedgerBackup::partFileName(target);
    QFile::remove(part);
    try {
        ServiceManager services(QString(), settings().user, settings().password, settings().hasPassword);
        LedgerBackup::backUpWithRecord(services, ledger, ledger, part, settings(), companyCode, moment);
    } catch (const DbError &error) {
        QFile::remove(part);
        // The embedded engine of one process at a time opens a ledger: the program that has
        // it open is the one that can back it up.
        if (error.isDatabaseInUse())
            throw DataError(QStringLiteral("Firmanın veri tabanı başka bir programda açık; yedeği o programda \"Ayarlar\" → "
                                           "\"Yedekle\" ile ya da program kapandıktan sonra alın: %1")
                                .arg(native(ledger)),
                            error.details());
        const QString message = QFileInfo(backupFolder).isWritable()
                                    ? QStringLiteral("Firmanın veri tabanı yedeklenemedi: %1").arg(native(ledger))
                                    : QStringLiteral("Yedek klasörüne yazılamıyor: %1").arg(native(backupFolder));
        throw DataError(message, error.details());
    }
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw DataError(QStringLiteral("Yedek dosyası kaydedilemedi: %1").arg(native(target)));
    }
    return target;
}

QString LocalLedgerStore::backUp(const QString &companyCode, const QString &ledgerBaseName, const QDateTime &now) const
{
    return backUpAs(companyCode, ledgerBaseName, now,
                    [&](const QDateTime &moment) { return LedgerBackup::fileName(companyCode, moment); });
}

QString LocalLedgerStore::backUpBeforeDeletion(const QString &companyCode, const QString &ledgerBaseName,
                                               const QDateTime &now) const
{
    return backUpAs(companyCode, ledgerBaseName, now,
                    [&](const QDateTime &moment) { return LedgerBackup::keptFileName(companyCode, moment); });
}

QString LocalLedgerStore::backUpForTheDay(const QString &companyCode, const QString &ledgerBaseName,
                                          const QDateTime &now) const
{
    if (knownToHaveBackupOn(companyCode, now.date()))
        return {};
    const QString file = backUp(companyCode, ledgerBaseName, now);
    prune(companyCode, settings().backupsKept);
    return file;
}

QList<LedgerBackup::Backup> LocalLedgerStore::backups(const QString &companyCode) const
{
    const QDir dir(backupFolder());
    QList<LedgerBackup::Backup> found;
    for (const QString &entry : dir.entryList({QStringLiteral("*.fbk")}, QDir::Files)) {
        const QDateTime at = LedgerBackup::momentOf(entry, companyCode);
        if (at.isValid())
            found.append({dir.filePath(entry), at});
    }
    // The moment is written most significant part first, so the names' order is time order.
    std::sort(found.begin(), found.end(), [](const LedgerBackup::Backup &a, const LedgerBackup::Backup &b) {
        return a.file < b.file;
    });
    return found;
}

bool LocalLedgerStore::knownToHaveBackupOn(const QString &companyCode, const QDate &day) const
{
    const QList<LedgerBackup::Backup> found = backups(companyCode);
    return std::any_of(found.begin(), found.end(), [&](const LedgerBackup::Backup &backup) { return backup.at.date() == day; });
}

QStringList LocalLedgerStore::prune(const QString &companyCode, int keep) const
{
    const QList<LedgerBackup::Backup> found = backups(companyCode);
    QStringList removed;
    keep = std::max(keep, 1);
    for (qsizetype i = 0; i + keep < found.size(); ++i)
        if (QFile::remove(found.at(i).file))
            removed.append(found.at(i).file);
    return removed;
}

qint64 LocalLedgerStore::bytesBeingWritten(const QString &companyCode) const
{
    const QDir dir(backupFolder());
    qint64 bytes = 0;
    const QString pattern = LedgerBackup::partFileName(LedgerBackup::encodedCode(companyCode) + QStringLiteral("_*.fbk"));
    for (const QFileInfo &part : dir.entryInfoList({pattern}, QDir::Files))
        bytes += part.size();
    return bytes;
}

// ---- Restores

std::unique_ptr<RestoredLedger> LocalLedgerStore::restore(const QString &backupFile, const QDateTime &now) const
{
    requireFolder();
    if (!QFileInfo(backupFile).isFile())
        throw DataError(QStringLiteral("Yedek dosyası bulunamadı: %1").arg(native(backupFile)));
    const QString name = waitingBaseName(newLedgerName(now));
    const QString ledger = ledgerFile(name);
    try {
        ServiceManager services(QString(), settings().user, settings().password, settings().hasPassword);
        // Handed to the service as it reads, so that a backup ending early is the service's
        // error, never a question on this program's console.
        QFile source(backupFile);
        if (!source.open(QIODevice::ReadOnly))
            throw DataError(QStringLiteral("Yedek dosyası okunamadı: %1").arg(native(backupFile)), source.errorString());
        services.restore(source, ledger);
    } catch (const DbError &error) {
        // The database of that name is the other restore's, not ours to remove.
        if (!error.hasCode(GbakDatabaseExists))
            QFile::remove(ledger);
        throw RestoredLedger::failure(error, backupFile);
    }
    std::unique_ptr<RestoredLedger> restored(
        new RestoredLedger(std::make_unique<LocalLedgerStore>(settings()), name, now));
    restored->check(backupFile);
    QFile::setPermissions(ledger, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return restored;
}

QString LocalLedgerStore::adoptRestored(const QString &baseName, const QDateTime &now) const
{
    const QString waiting = ledgerFile(baseName);
    const QString base = baseName.chopped(WaitingSuffix.size());
    // The name was free when the restore began; a company made since may have taken it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = attempt == 0 ? base : newLedgerName(now);
        const QString target = DatabaseFiles::join(folder(), name + LedgerExtension);
        if (DatabaseFiles::localFileExists(folder(), name + LedgerExtension))
            continue;
        // QFile::rename never replaces an existing file.
        if (QFile::rename(waiting, target))
            return name;
        if (!QFileInfo::exists(target))
            throw DataError(QStringLiteral("Geri yüklenen veri tabanı dosyası yeniden adlandırılamadı: %1").arg(native(waiting)));
    }
    throw DataError(QStringLiteral("Geri yüklenen veri tabanı dosyası için boş bir ad bulunamadı."));
}

// A file goes only when both say its run is over: it was last written before this run
// began (a backup being written grows all the time; a restore writes its ledger until it
// waits), and a restored ledger is held by no program (the one that waits for its user's
// answer keeps it open).
QStringList LocalLedgerStore::removeLeftovers(const QDateTime &runStart) const
{
    QStringList removed;
    if (folder().trimmed().isEmpty())
        return removed;

    const QDir backups(backupFolder());
    for (const QFileInfo &file : backups.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (LedgerBackup::isBeingWritten(file.fileName()) && writtenBefore(file, runStart) && QFile::remove(file.filePath()))
            removed << file.filePath();
    }

    const QDir ledgers(folder());
    for (const QFileInfo &file : ledgers.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!isWaitingFile(file.fileName()) || !writtenBefore(file, runStart))
            continue;
        try {
            if (inUse(file.completeBaseName()))
                continue;
        } catch (const AppError &) {
            continue;   // what cannot be asked is left alone
        }
        if (QFile::remove(file.filePath()))
            removed << file.filePath();
    }
    return removed;
}
