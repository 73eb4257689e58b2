#include "SchemaVersion.h"

#include "Connection.h"
#include "DataError.h"
#include "ProgramRole.h"
#include "Query.h"
#include "TableOnce.h"
#include "Transaction.h"

namespace SchemaVersion {
namespace {

DataError newerThanProgram(const Connection &connection, const QString &subject, int found, int current)
{
    return DataError(QStringLiteral("%1 bu programdan daha yeni bir sürümle oluşturulmuş; açılmadı:\n%2\n"
                                    "Veri tabanının sürümü %3, bu programın tanıdığı en yeni sürüm %4. "
                                    "Programın yeni sürümünü kurun.")
                         .arg(subject, connection.databaseName())
                         .arg(found)
                         .arg(current));
}

} // namespace

int version(Connection &connection, const QString &versionTable)
{
    Transaction transaction(connection, QStringLiteral("SemaSurumu"));
    int found = FirstVersion;
    if (hasTable(transaction, versionTable)) {
        Query query(QStringLiteral("SemaSurumu"), transaction);
        query.setSql({QStringLiteral("select SURUM from %1 where ID = 1").arg(versionTable)});
        query.execQuery();
        if (query.hasCurrentRecord())
            found = static_cast<int>(query.field(0).asInteger());
        query.close();
    }
    transaction.commit();
    return found;
}

void makeVersionTable(Connection &connection, const QString &versionTable)
{
    createTableOnce(connection, versionTable,
                    QStringLiteral("CREATE TABLE %1 ("
                                   " ID SMALLINT NOT NULL,"
                                   " SURUM INTEGER NOT NULL,"
                                   " CONSTRAINT PK_%1 PRIMARY KEY (ID),"
                                   " CONSTRAINT CK_%1_TEK_SATIR CHECK (ID = 1))")
                        .arg(versionTable));
}

void recordVersion(Connection &connection, Transaction &transaction, const QString &versionTable, int version)
{
    connection.executeImmediate(transaction, QStringLiteral("UPDATE OR INSERT INTO %1 (ID, SURUM) VALUES (1, %2) MATCHING (ID)")
                                                 .arg(versionTable)
                                                 .arg(version));
}

void bringUpToDate(Connection &connection, const QString &subject, const Schema &schema)
{
    const int found = version(connection, schema.versionTable);
    if (found > schema.currentVersion)
        throw newerThanProgram(connection, subject, found, schema.currentVersion);
    if (found == schema.currentVersion)
        return;
    try {
        makeVersionTable(connection, schema.versionTable);
        schema.upgrade(connection, found);
    } catch (const DbError &error) {
        // Two programs opening an old database together both try; one of them succeeds.
        int now = found;
        try {
            now = version(connection, schema.versionTable);
        } catch (const DbError &) {
            // The connection went; the upgrade's own error is the one to tell.
        }
        if (now >= schema.currentVersion) {
            if (now > schema.currentVersion)
                throw newerThanProgram(connection, subject, now, schema.currentVersion);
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
                            .arg(schema.currentVersion)
                            .arg(byAdministrator),
                        error.message() + u'\n' + error.details());
    }
    // What the upgrade added is granted to the program's role, where the database has it;
    // outside the upgrade's error handling, so that a grant that failed is told rather
    // than passed over as another program's finished upgrade.
    ProgramRole::grantIfPresent(connection);
}

} // namespace SchemaVersion
