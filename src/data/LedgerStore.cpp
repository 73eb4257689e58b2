/*
 * Holds what both kinds of store share: choosing the local or server store, connecting to the
 * folder's databases with the stored settings and probing whether a ledger is open elsewhere. It
 * also counts a ledger's expenses and collections, points a company's catalogue row at another
 * ledger and brings the template's schema up to date. Each probe and count opens its own
 * Connection and Transaction and commits before returning. A refused login or an unreachable
 * engine passes through unchanged, and a file held in use gets its own answer. Other engine errors
 * become a DataError, a false answer or the caller's unreadable handler, depending on the method.
 */
#include "LedgerStore.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "LedgerSchema.h"
#include "LocalLedgerStore.h"
#include "Query.h"
#include "ServerLedgerStore.h"
#include "TableOnce.h"
#include "Transaction.h"

#include <QDir>

namespace {

// Attachments to the database other than this one: users of the server, or connections
// of this program's own engine.
int otherAttachments(Connection &connection)
{
    Transaction transaction(connection, QStringLiteral("KullanimDenetimi"));
    Query query(QStringLiteral("KullanimDenetimi"), transaction);
    // MON$SYSTEM_FLAG = 0 keeps only user attachments, leaving the engine's own out, and
    // current_connection leaves out the probe itself.
    query.setSql({QStringLiteral("select count(*) from MON$ATTACHMENTS"),
                  QStringLiteral("where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0")});
    query.execQuery();
    const int count = static_cast<int>(query.field(0).asInteger());
    query.close();
    transaction.commit();
    return count;
}

bool unreachable(const DbError &error)
{
    // A refused login, a network failure and an unavailable engine say nothing about the ledger
    // file, so callers rethrow these as they are.
    return error.hasCode(GdsCode::LoginFailed) || error.hasCode(GdsCode::NetworkError) || error.hasCode(GdsCode::Unavailable);
}

} // namespace

std::unique_ptr<LedgerStore> LedgerStore::forFolder(const DatabaseSettings &settings)
{
    // The choice rests on the folder's text alone, without contacting anything.
    if (DatabaseFiles::isServerPath(settings.folder))
        return std::make_unique<ServerLedgerStore>(settings);
    return std::make_unique<LocalLedgerStore>(settings);
}

LedgerStore::LedgerStore(DatabaseSettings settings)
    : m_settings(std::move(settings))
{
}

LedgerStore::~LedgerStore() = default;

void LedgerStore::requireFolder() const
{
    // A folder of only spaces counts as none.
    if (folder().trimmed().isEmpty())
        throw DataError(QStringLiteral("Veri tabanı klasörü ayarlarda (Db_Ayar.ini) bulunamadı."));
}

void LedgerStore::connect(Connection &connection, const QString &databaseName) const
{
    connection.useSettings(m_settings);
    connection.setDatabaseName(databaseName);
    connection.connect();
}

QString LedgerStore::ledgerFile(const QString &baseName) const
{
    return DatabaseFiles::ledgerFile(folder(), baseName);
}

QString LedgerStore::backupFolder() const
{
    return LedgerBackup::folder(folder());
}

QString LedgerStore::newLedgerName(const QDateTime &now) const
{
    // The store's own nameTaken is the test a candidate must pass, so each store decides what
    // counts as taken.
    return DatabaseFiles::newLedgerName(now, [this](const QString &candidate) { return nameTaken(candidate); });
}

bool LedgerStore::inUse(const QString &baseName) const
{
    requireFolder();
    Connection probe(QStringLiteral("KullanimDenetimi"));
    try {
        connect(probe, ledgerFile(baseName));
    } catch (const DbError &error) {
        // The embedded engine of another program holds the file.
        if (error.isDatabaseInUse())
            return true;
        if (unreachable(error))
            throw;
        // Any other failure, such as a missing file or one that is no database, means nothing can
        // have it open.
        return false;
    }
    // Only attachments besides the probe's own count, so a ledger opened by nobody else answers
    // false.
    const bool others = otherAttachments(probe) > 0;
    probe.disconnect();
    return others;
}

LedgerStore::RecordCounts LedgerStore::recordCounts(const QString &baseName) const
{
    requireFolder();
    const QString ledger = ledgerFile(baseName);
    Connection connection(QStringLiteral("KayitSayisi"));
    try {
        connect(connection, ledger);
    } catch (const DbError &error) {
        // A connection failure is split into a file held by another engine and every other cause,
        // each message naming the file with native separators.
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
        // Both counts are read together by one statement over the one-row RDB$DATABASE.
        query.setSql({QStringLiteral("select (select count(*) from TBL_HARCAMA), (select count(*) from TBL_TAHSILAT)"),
                      QStringLiteral("from RDB$DATABASE")});
        query.execQuery();
        counts.expenses = query.field(0).asInteger();
        counts.collections = query.field(1).asInteger();
        query.close();
        transaction.commit();
    } catch (const DbError &error) {
        // The transaction is rolled back before the engine's failure is reported as a DataError
        // naming the ledger.
        rollbackQuietly(transaction);
        throw DataError(QStringLiteral("Firmanın veri tabanındaki kayıtlar sayılamadı: %1").arg(QDir::toNativeSeparators(ledger)),
                        error.details());
    }
    connection.disconnect();
    return counts;
}

void LedgerStore::setCompanyLedger(Connection &catalogue, int companyId, const QString &baseName)
{
    Transaction transaction(catalogue, QStringLiteral("VeriYolu"));
    Query update(QStringLiteral("VeriYolu"), transaction);
    // The row is found by ID and the update committed at once in its own transaction.
    update.setSql({QStringLiteral("update FIRMA_TANIM set DATA_YOL = :DATA_YOL where ID = :ID")});
    update.setParam(QStringLiteral("DATA_YOL"), baseName);
    update.setParam(QStringLiteral("ID"), companyId);
    update.execQuery();
    transaction.commit();
}

QString LedgerStore::switchLedger(Connection &catalogue, int companyId, const QString &oldBaseName,
                                  const QString &newBaseName, const QDateTime &now) const
{
    requireFolder();
    // The check comes before any change, so a ledger open elsewhere leaves the catalogue and the
    // files as they were.
    if (inUse(oldBaseName))
        throw DataError(QStringLiteral("Firmanın veri tabanı başka bir programda ya da kullanıcıda açık; "
                                       "yedeğe geçmeden önce onu kapatın: %1")
                            .arg(ledgerFile(oldBaseName)));
    // The catalogue is changed before the old ledger is kept, the order the header relies on for
    // an interruption.
    setCompanyLedger(catalogue, companyId, newBaseName);
    return keepOldLedger(catalogue, companyId, oldBaseName, now);
}

// Here rather than when the catalogue opens: nothing else reads the template, and a login
// should neither wait on a file it does not use nor fail over it. (A ledger made from an old
// template would still be brought up to date when it is first opened.)
void LedgerStore::bringTemplateUpToDate(const std::function<void(const DbError &)> &unreadable) const
{
    Connection connection(QStringLiteral("Sablon"));
    try {
        connect(connection, DatabaseFiles::templateFile(folder()));
    } catch (const DbError &error) {
        // A refused login or an engine out of reach goes up unchanged; otherwise the caller's
        // handler throws its own error, and the rethrow covers a handler that returns.
        if (unreachable(error))
            throw;
        unreadable(error);
        throw;
    }
    // The subject names the template in any error the upgrade raises.
    LedgerSchema::bringUpToDate(connection, QStringLiteral("Boş veri tabanı şablonu"));
    connection.disconnect();
}
