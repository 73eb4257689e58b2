#include "LedgerSchema.h"

#include "Connection.h"
#include "DataError.h"
#include "ProgramRole.h"
#include "Query.h"
#include "SqlScript.h"
#include "TableOnce.h"
#include "Transaction.h"

namespace LedgerSchema {
namespace {

// An empty table changes nothing: the ledger is still version 1 until the upgrade writes
// its row.
void makeVersionTable(Connection &connection)
{
    createTableOnce(connection, QStringLiteral("SEMA_SURUMU"),
                    QStringLiteral("CREATE TABLE SEMA_SURUMU ("
                                   " ID SMALLINT NOT NULL,"
                                   " SURUM INTEGER NOT NULL,"
                                   " CONSTRAINT PK_SEMA_SURUMU PRIMARY KEY (ID),"
                                   " CONSTRAINT CK_SEMA_SURUMU_TEK_SATIR CHECK (ID = 1))"));
}

QString upgradeScript(int version)
{
    return readSqlResource(QStringLiteral(":/schema/ledger_upgrade_%1.sql").arg(version));
}

// Every upgrade script from `from` on and the new version, in one transaction. Each
// script's statements run one after the other without a commit between them, so a later
// statement may not use an object an earlier one of the same run created.
void upgrade(Connection &connection, int from)
{
    QStringList statements;
    for (int version = from + 1; version <= CurrentVersion; ++version)
        statements << splitSqlScript(upgradeScript(version));
    statements << QStringLiteral("UPDATE OR INSERT INTO SEMA_SURUMU (ID, SURUM) VALUES (1, %1) MATCHING (ID)").arg(CurrentVersion);

    Transaction transaction(connection, QStringLiteral("SemaYukseltme"));
    try {
        for (const QString &statement : std::as_const(statements))
            connection.executeImmediate(transaction, statement);
        transaction.commit();
    } catch (const DbError &) {
        rollbackQuietly(transaction);
        throw;
    }
    // What the upgrade added is granted to the program's role, where the ledger has it.
    ProgramRole::grantIfPresent(connection);
}

DataError newerThanProgram(const Connection &connection, const QString &subject, int found)
{
    return DataError(QStringLiteral("%1 bu programdan daha yeni bir sürümle oluşturulmuş; açılmadı:\n%2\n"
                                    "Veri tabanının sürümü %3, bu programın tanıdığı en yeni sürüm %4. "
                                    "Programın yeni sürümünü kurun.")
                         .arg(subject, connection.databaseName())
                         .arg(found)
                         .arg(CurrentVersion));
}

} // namespace

int version(Connection &connection)
{
    Transaction transaction(connection, QStringLiteral("SemaSurumu"));
    int found = FirstVersion;
    if (hasTable(transaction, QStringLiteral("SEMA_SURUMU"))) {
        Query query(QStringLiteral("SemaSurumu"), transaction);
        query.setSql({QStringLiteral("select SURUM from SEMA_SURUMU where ID = 1")});
        query.execQuery();
        if (query.hasCurrentRecord())
            found = static_cast<int>(query.field(0).asInteger());
        query.close();
    }
    transaction.commit();
    return found;
}

void bringUpToDate(Connection &connection, const QString &subject)
{
    const int found = version(connection);
    if (found > CurrentVersion)
        throw newerThanProgram(connection, subject, found);
    if (found == CurrentVersion)
        return;
    try {
        makeVersionTable(connection);
        upgrade(connection, found);
    } catch (const DbError &error) {
        // Two programs opening an old ledger together both try; one of them succeeds.
        int now = found;
        try {
            now = version(connection);
        } catch (const DbError &) {
            // The connection went; the upgrade's own error is the one to tell.
        }
        if (now >= CurrentVersion) {
            if (now > CurrentVersion)
                throw newerThanProgram(connection, subject, now);
            return;
        }
        // The program's own user on a server owns no table and may change none.
        const QString byAdministrator = connection.role().isEmpty()
                                            ? QString()
                                            : QStringLiteral("\nSunucudaki veri tabanlarını sunucu yöneticisi "
                                                             "harcama-setup --server-user ile yükseltir.");
        throw DataError(QStringLiteral("%1 bu programın sürümüne yükseltilemedi; açılmadı:\n%2\n"
                                       "Veri tabanının sürümü %3, gereken sürüm %4; veri tabanı eski sürümünde kaldı.%5")
                            .arg(subject, connection.databaseName())
                            .arg(found)
                            .arg(CurrentVersion)
                            .arg(byAdministrator),
                        error.message() + u'\n' + error.details());
    }
}

} // namespace LedgerSchema
