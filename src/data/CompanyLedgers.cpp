/*
 * Makes, finds, probes, counts, switches and removes a company's ledger database in a folder that
 * is either local or on a server. Each function that takes a folder first refuses an empty one,
 * then branches on DatabaseFiles::isServerPath. Local ledgers are handled as files; server ones
 * only through attachments and the service manager, where the new ledger is a restored backup of
 * the template and removal is a drop. Login failures, network errors and an unavailable server are
 * rethrown as they are, so they are never mistaken for a missing or idle database.
 */
#include "CompanyLedgers.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LedgerSchema.h"
#include "OpenFailure.h"
#include "Query.h"
#include "ServiceManager.h"
#include "TableOnce.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CompanyLedgers {
namespace {

// An empty folder would put ledgers at the root of the disk.
void requireFolder(const QString &folder)
{
    // Trimmed, so a folder of blanks only is refused as well.
    if (folder.trimmed().isEmpty())
        throw DataError(QStringLiteral("Veri tabanı klasörü ayarlarda (Db_Ayar.ini) bulunamadı."));
}

void connectTo(Connection &connection, const QString &databaseName, const DatabaseSettings &settings)
{
    connection.useSettings(settings);
    connection.setDatabaseName(databaseName);
    connection.connect();
}

// Attachments to the database other than this one: users of the server, or connections
// of this program's own engine.
int otherAttachments(Connection &connection)
{
    Transaction transaction(connection, QStringLiteral("KullanimDenetimi"));
    Query query(QStringLiteral("KullanimDenetimi"), transaction);
    // current_connection leaves out the probe's own attachment, and MON$SYSTEM_FLAG = 0 leaves out
    // the engine's system attachments, so a count of 0 means nobody but the probe.
    query.setSql({QStringLiteral("select count(*) from MON$ATTACHMENTS"),
                  QStringLiteral("where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0")});
    query.execQuery();
    const int count = static_cast<int>(query.field(0).asInteger());
    query.close();
    transaction.commit();
    return count;
}

// A database folder made by an older harcama-setup holds a template of an older schema. It
// is brought up to date before it is copied, so that a new company's ledger starts at the
// current version and the template stays current for the next one. Here rather than when
// the catalogue opens: nothing else reads the template, and a login should neither wait
// on a file it does not use nor fail over it. (A ledger copied from an old template would
// still be brought up to date when it is first opened.)
void bringTemplateUpToDate(const QString &folder, const DatabaseSettings &settings)
{
    const QString file = DatabaseFiles::templateFile(folder);
    const bool onServer = DatabaseFiles::isServerPath(folder);
    // On a server the file cannot be looked for, so only the attempt to connect can tell whether
    // it is there.
    if (!onServer && !QFileInfo::exists(file))
        return;   // the copy names the missing template
    Connection connection(QStringLiteral("Sablon"));
    try {
        connectTo(connection, file, settings);
    } catch (const DbError &error) {
        if (error.hasCode(GdsCode::LoginFailed) || error.hasCode(GdsCode::NetworkError)
            || error.hasCode(GdsCode::Unavailable))
            throw;
        // On a server the plain message and the engine's details are all there is; a local file
        // goes through explainOpenFailure, which words the error for that file.
        if (onServer)
            throw DataError(QStringLiteral("Sunucudaki boş veri tabanı şablonu okunamadı: %1").arg(file), error.details());
        throw explainOpenFailure(error, file, QStringLiteral("Boş veri tabanı şablonu (Bos_Data/DATA.FDB)"));
    }
    LedgerSchema::bringUpToDate(connection, QStringLiteral("Boş veri tabanı şablonu"));
    // The template is disconnected before create goes on to copy it.
    connection.disconnect();
}

QString createOnServer(const QString &folder, const DatabaseSettings &settings, const QDateTime &now)
{
    // The service manager is attached to the template's server with the settings' credentials, and
    // the template is backed up whole into memory.
    const DatabaseFiles::ServerPath templatePath = DatabaseFiles::splitServerPath(DatabaseFiles::templateFile(folder));
    ServiceManager services(templatePath.server, settings.user, settings.password, settings.hasPassword);
    QByteArray backup;
    try {
        backup = services.backup(templatePath.path);
    } catch (const DbError &error) {
        throw DataError(QStringLiteral("Sunucudaki boş veri tabanı şablonu okunamadı: %1").arg(DatabaseFiles::templateFile(folder)),
                        error.details());
    }
    // The name is built from now; each candidate is tried by attaching on the server, so a name
    // already taken there is not reused.
    const QString name = DatabaseFiles::newLedgerName(now, [&](const QString &candidate) {
        return existsOnServer(DatabaseFiles::ledgerFile(folder, candidate), settings);
    });
    const QString ledger = DatabaseFiles::ledgerFile(folder, name);
    try {
        // Only the path part of the ledger's server path is used: the restore runs through the
        // template's service manager, so the new ledger lands on the template's server.
        services.restore(backup, DatabaseFiles::splitServerPath(ledger).path);
    } catch (const DbError &error) {
        // A restore that failed half-way may have left a database behind.
        try {
            remove(folder, settings, name);
        } catch (const AppError &) {
            // The restore's own error is the one to tell.
        }
        throw DataError(QStringLiteral("Sunucuda firma veri tabanı oluşturulamadı: %1").arg(ledger), error.details());
    }
    return name;
}

// Runs in a transaction of its own and commits at once, so the catalogue records the new path
// whatever other transactions the caller has open.
void setCompanyLedger(Connection &catalogue, int companyId, const QString &baseName)
{
    Transaction transaction(catalogue, QStringLiteral("VeriYolu"));
    Query update(QStringLiteral("VeriYolu"), transaction);
    update.setSql({QStringLiteral("update FIRMA_TANIM set DATA_YOL = :DATA_YOL where ID = :ID")});
    update.setParam(QStringLiteral("DATA_YOL"), baseName);
    update.setParam(QStringLiteral("ID"), companyId);
    update.execQuery();
    transaction.commit();
}

} // namespace

QString switchLedger(Connection &catalogue, int companyId, const QString &folder, const DatabaseSettings &settings,
                     const QString &oldBaseName, const QString &newBaseName, const QDateTime &now)
{
    requireFolder(folder);
    // A ledger that anyone else has open is not switched away from.
    if (inUse(folder, settings, oldBaseName))
        throw DataError(QStringLiteral("Firmanın veri tabanı başka bir programda ya da kullanıcıda açık; "
                                       "yedeğe geçmeden önce onu kapatın: %1")
                            .arg(DatabaseFiles::ledgerFile(folder, oldBaseName)));
    // The catalogue is changed before the old file is renamed; if the rename fails, it is set back
    // to the old name.
    setCompanyLedger(catalogue, companyId, newBaseName);
    // On a server the old database stays where it is, and its base name is returned as the one
    // kept.
    if (DatabaseFiles::isServerPath(folder))
        return oldBaseName;
    const QString oldFile = DatabaseFiles::ledgerFile(folder, oldBaseName);
    // With no old file there is nothing to keep, and the empty string says so.
    if (!QFileInfo::exists(oldFile))
        return {};
    const QFileInfo info(oldFile);
    const QString stem = oldBaseName + QStringLiteral("_eski_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString kept = stem;
    // For a stem like "F1_eski_<stamp>" whose file already exists with the old suffix, the names
    // "F1_eski_<stamp>_2", then "_3" and so on are tried until one is free.
    for (int n = 2; QFileInfo::exists(info.dir().filePath(kept + u'.' + info.suffix())); ++n)
        kept = QStringLiteral("%1_%2").arg(stem).arg(n);
    if (!QFile::rename(oldFile, info.dir().filePath(kept + u'.' + info.suffix()))) {
        // Back to the old ledger, which is still where the catalogue said.
        setCompanyLedger(catalogue, companyId, oldBaseName);
        throw DataError(QStringLiteral("Firmanın eski veri tabanı dosyası yeniden adlandırılamadı: %1").arg(oldFile));
    }
    return kept;
}

// Existence is proved by attaching. Any error other than the three connection ones, such as no
// database at that path, counts as absence. This function takes a full database name, not a
// folder, and does not check for one.
bool existsOnServer(const QString &databaseName, const DatabaseSettings &settings)
{
    Connection probe(QStringLiteral("VarMi"));
    try {
        connectTo(probe, databaseName, settings);
    } catch (const DbError &error) {
        if (error.hasCode(GdsCode::LoginFailed) || error.hasCode(GdsCode::NetworkError)
            || error.hasCode(GdsCode::Unavailable))
            throw;
        return false;
    }
    probe.disconnect();
    return true;
}

QString create(const QString &folder, const DatabaseSettings &settings, const QDateTime &now)
{
    requireFolder(folder);
    bringTemplateUpToDate(folder, settings);
    if (DatabaseFiles::isServerPath(folder))
        return createOnServer(folder, settings, now);
    return DatabaseFiles::createLedgerFile(folder, now);
}

bool inUse(const QString &folder, const DatabaseSettings &settings, const QString &baseName)
{
    requireFolder(folder);
    const QString ledger = DatabaseFiles::ledgerFile(folder, baseName);
    // A missing local file cannot be in use, so no connection is tried.
    if (!DatabaseFiles::isServerPath(folder) && !QFileInfo::exists(ledger))
        return false;
    Connection probe(QStringLiteral("KullanimDenetimi"));
    try {
        connectTo(probe, ledger, settings);
    } catch (const DbError &error) {
        // The embedded engine of another program holds the file.
        if (error.isDatabaseInUse())
            return true;
        if (error.hasCode(GdsCode::LoginFailed) || error.hasCode(GdsCode::NetworkError)
            || error.hasCode(GdsCode::Unavailable))
            throw;
        // Any other failure to attach is taken to mean nobody has the ledger open.
        return false;
    }
    const bool others = otherAttachments(probe) > 0;
    probe.disconnect();
    return others;
}

bool exists(const QString &folder, const DatabaseSettings &settings, const QString &baseName)
{
    requireFolder(folder);
    const QString ledger = DatabaseFiles::ledgerFile(folder, baseName);
    if (DatabaseFiles::isServerPath(folder))
        return existsOnServer(ledger, settings);
    return QFileInfo::exists(ledger);
}

// Opens its own connection and transaction; any failure, whether in attaching or in counting,
// becomes a DataError naming the file with native separators, and the transaction is rolled back.
RecordCounts recordCounts(const QString &folder, const DatabaseSettings &settings, const QString &baseName)
{
    requireFolder(folder);
    const QString ledger = DatabaseFiles::ledgerFile(folder, baseName);
    Connection connection(QStringLiteral("KayitSayisi"));
    try {
        connectTo(connection, ledger, settings);
    } catch (const DbError &error) {
        if (error.isDatabaseInUse())
            throw DataError(QStringLiteral("Firmanın veri tabanı şu anda başka bir program tarafından kullanılıyor: %1")
                                .arg(QDir::toNativeSeparators(ledger)),
                            error.details());
        throw DataError(QStringLiteral("Firmanın veri tabanı açılamadı: %1").arg(QDir::toNativeSeparators(ledger)),
                        error.details());
    }
    RecordCounts counts;
    Transaction transaction(connection, QStringLiteral("KayitSayisi"));
    try {
        Query query(QStringLiteral("KayitSayisi"), transaction);
        // RDB$DATABASE has one row, so both counts come back in one record.
        query.setSql({QStringLiteral("select (select count(*) from TBL_HARCAMA), (select count(*) from TBL_TAHSILAT)"),
                      QStringLiteral("from RDB$DATABASE")});
        query.execQuery();
        counts.expenses = query.field(0).asInteger();
        counts.collections = query.field(1).asInteger();
        query.close();
        transaction.commit();
    } catch (const DbError &error) {
        rollbackQuietly(transaction);
        throw DataError(QStringLiteral("Firmanın veri tabanındaki kayıtlar sayılamadı: %1")
                            .arg(QDir::toNativeSeparators(ledger)),
                        error.details());
    }
    connection.disconnect();
    return counts;
}

void remove(const QString &folder, const DatabaseSettings &settings, const QString &baseName)
{
    requireFolder(folder);
    const QString ledger = DatabaseFiles::ledgerFile(folder, baseName);
    // Locally a missing file is not an error: there is nothing to remove.
    if (!DatabaseFiles::isServerPath(folder)) {
        QFile file(ledger);
        if (file.exists() && !file.remove())
            throw DataError(QStringLiteral("Firmanın veri tabanı dosyası silinemedi: %1").arg(ledger), file.errorString());
        return;
    }
    Connection connection(QStringLiteral("Silme"));
    try {
        connectTo(connection, ledger, settings);
    } catch (const DbError &error) {
        // On a server an I/O error while attaching is taken to mean there is no such database, so
        // there is nothing to remove.
        if (error.hasCode(GdsCode::IoError))
            return;   // no such database on the server
        throw DataError(QStringLiteral("Firmanın sunucudaki veri tabanı silinemedi: %1").arg(ledger), error.details());
    }
    try {
        connection.dropDatabase();
    } catch (const DbError &error) {
        throw DataError(QStringLiteral("Firmanın sunucudaki veri tabanı silinemedi: %1").arg(ledger), error.details());
    }
}

bool sameDatabase(const QString &first, const QString &second)
{
    // A server path matches only the identical string: it cannot be resolved here.
    if (first == second)
        return true;
    if (DatabaseFiles::isServerPath(first) || DatabaseFiles::isServerPath(second))
        return false;
    const QFileInfo a(first);
    const QFileInfo b(second);
    // When both files exist, their canonical paths decide, with links and "." or ".." resolved.
    // Otherwise the cleaned absolute paths are compared, so "ledgers/./A" and "ledgers/A" count as
    // one.
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

} // namespace CompanyLedgers
