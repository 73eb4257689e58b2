#include "LedgerSchema.h"

#include "Connection.h"
#include "DataError.h"
#include "SchemaVersion.h"
#include "SqlScript.h"
#include "TableOnce.h"
#include "Transaction.h"

namespace LedgerSchema {
namespace {

const QString VersionTable = QStringLiteral("SEMA_SURUMU");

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

    Transaction transaction(connection, QStringLiteral("SemaYukseltme"));
    try {
        for (const QString &statement : std::as_const(statements))
            connection.executeImmediate(transaction, statement);
        SchemaVersion::recordVersion(connection, transaction, VersionTable, CurrentVersion);
        transaction.commit();
    } catch (const DbError &) {
        rollbackQuietly(transaction);
        throw;
    }
}

} // namespace

int version(Connection &connection)
{
    return SchemaVersion::version(connection, VersionTable);
}

void bringUpToDate(Connection &connection, const QString &subject)
{
    SchemaVersion::bringUpToDate(connection, subject, {VersionTable, CurrentVersion, &upgrade});
}

} // namespace LedgerSchema
