/*
 * Backs up and restores a company's ledger from the command line. findCompany and findIn look the
 * company up by code in the catalogue. backUp writes a backup through LedgerStore and then prunes
 * old ones down to the count in the settings. restore unpacks a backup and refuses one made for
 * another company unless told otherwise. It then adopts the ledger under a new name and switches
 * the catalogue to it, removing the adopted ledger again if the switch fails.
 */
#include "BackupCommands.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "LedgerBackupRecord.h"
#include "LedgerStore.h"
#include "Query.h"
#include "RestoredLedger.h"
#include "Transaction.h"

namespace BackupCommands {
namespace {

void connectCatalogue(Connection &catalogue, const DatabaseSettings &settings)
{
    catalogue.useSettings(settings);
    catalogue.setDatabaseName(DatabaseFiles::catalogueFile(settings.folder));
    catalogue.connect();
}

Company findIn(Connection &catalogue, const QString &companyCode)
{
    Transaction transaction(catalogue, QStringLiteral("FirmaBul"));
    Query query(QStringLiteral("FirmaBul"), transaction);
    // When several companies share a code, order by ID makes the lowest ID the one taken.
    query.setSql({QStringLiteral("select ID, FIRMA_KODU, DATA_YOL from FIRMA_TANIM where FIRMA_KODU = :KOD order by ID")});
    query.setParam(QStringLiteral("KOD"), companyCode);
    query.execQuery();
    // No match: the query is closed and the transaction committed before DataError is thrown, as
    // on the normal path.
    if (query.eof()) {
        query.close();
        transaction.commit();
        throw DataError(QStringLiteral("Firma bulunamadı: %1").arg(companyCode));
    }
    // Fields are read by position: ID, FIRMA_KODU, DATA_YOL.
    const Company company{static_cast<int>(query.field(0).asInteger()), query.field(1).asString(), query.field(2).asString()};
    query.close();
    transaction.commit();
    return company;
}

// The records of the ledger the company has now, to show beside the backup's; none when
// it cannot be read (another program holds it: the switch then says so).
QMap<QString, qint64> currentRecords(const LedgerStore &store, const Company &company)
{
    // Any AppError while opening or counting gives an empty map, so the summary is still made
    // without current counts.
    try {
        Connection ledger(QStringLiteral("SimdikiDefter"));
        ledger.useSettings(store.settings());
        ledger.setDatabaseName(store.ledgerFile(company.ledgerName));
        ledger.connect();
        const QMap<QString, qint64> counts = LedgerBackupRecord::countRecords(ledger);
        ledger.disconnect();
        return counts;
    } catch (const AppError &) {
        return {};
    }
}

} // namespace

Company findCompany(const DatabaseSettings &settings, const QString &companyCode)
{
    Connection catalogue(QStringLiteral("Katalog"));
    connectCatalogue(catalogue, settings);
    const Company company = findIn(catalogue, companyCode);
    catalogue.disconnect();
    return company;
}

BackedUp backUp(const DatabaseSettings &settings, const QString &companyCode, const QDateTime &now)
{
    const Company company = findCompany(settings, companyCode);
    const std::unique_ptr<LedgerStore> store = LedgerStore::forFolder(settings);
    BackedUp result;
    // Pruning runs only after the new backup is written; a backup that throws removes nothing.
    result.file = store->backUp(company.code, company.ledgerName, now);
    result.removed = store->prune(company.code, settings.backupsKept);
    return result;
}

Restored restore(const DatabaseSettings &settings, const QString &companyCode, const QString &backupFile,
                 const QDateTime &now, bool otherCompany)
{
    // The catalogue stays connected through the whole restore, because switchLedger writes through
    // it.
    Connection catalogue(QStringLiteral("Katalog"));
    connectCatalogue(catalogue, settings);
    const Company company = findIn(catalogue, companyCode);
    const std::unique_ptr<LedgerStore> store = LedgerStore::forFolder(settings);
    const std::unique_ptr<RestoredLedger> restored = store->restore(backupFile, now);
    Restored result;
    result.summary = LedgerBackupRecord::describe(restored->record(), restored->arrived(), currentRecords(*store, company));
    const QString backupCompany = restored->record().companyCode;
    // A backup whose record is empty skips the company check. Otherwise a different company code
    // is refused unless otherCompany is set, and the summary goes into the message.
    if (!restored->record().isEmpty() && backupCompany != company.code && !otherCompany)
        throw DataError(QStringLiteral("Bu yedek %1 firmasının değil, %2 firmasının yedeği; geri yüklenmedi.\n%3\n"
                                       "Yine de %1 firmasına geri yüklemek için --other-company seçeneğini ekleyin.")
                            .arg(company.code, backupCompany, result.summary.join(u'\n')));
    // adopt() gives the name of the ledger the backup now lives in; the switch below points the
    // company at it.
    result.ledgerName = restored->adopt();
    try {
        result.keptName = store->switchLedger(catalogue, company.id, company.ledgerName, result.ledgerName, now);
    } catch (const AppError &) {
        // The adopted ledger is removed, so a failed switch leaves it behind only if its removal
        // fails too; throw; then rethrows the switch's error unchanged.
        try {
            store->remove(result.ledgerName);
        } catch (const AppError &) {
            // The switch's own error is the one to tell.
        }
        throw;
    }
    catalogue.disconnect();
    return result;
}

} // namespace BackupCommands
