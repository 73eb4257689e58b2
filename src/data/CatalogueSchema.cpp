#include "CatalogueSchema.h"

#include "BackupRegister.h"
#include "Connection.h"
#include "DataError.h"
#include "PasswordHash.h"
#include "Query.h"
#include "SchemaVersion.h"
#include "SqlScript.h"
#include "TableOnce.h"
#include "Transaction.h"

#include <QList>
#include <QPair>

namespace CatalogueSchema {
namespace {

const QString VersionTable = QStringLiteral("KATALOG_SURUMU");

// The changes of one version's script, each committed before the next runs.
void changeSchema(Connection &connection, int version)
{
    Transaction transaction(connection, QStringLiteral("KatalogSemasi"));
    try {
        runSqlScript(connection, transaction,
                     readSqlResource(QStringLiteral(":/schema/catalogue_upgrade_%1.sql").arg(version)));
    } catch (const DbError &) {
        rollbackQuietly(transaction);
        throw;
    }
}

bool hasIndex(Transaction &transaction, const QString &indexName)
{
    Query query(QStringLiteral("DizinVarMi"), transaction);
    query.setSql({QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = :AD")});
    query.setParam(QStringLiteral("AD"), indexName);
    query.execQuery();
    const bool found = query.field(0).asInteger() > 0;
    query.close();
    return found;
}

// Two users whose names are one in the index's letter case: an older catalogue could
// keep them, as nothing refused them there.
bool namesClash(Transaction &transaction)
{
    Query query(QStringLiteral("AyniAdlar"), transaction);
    query.setSql({QStringLiteral("select count(*) from (select 1 as AYNI from KULLANICI where KULLANICI_ADI is not null"
                                 " group by LOWER(REPLACE(KULLANICI_ADI, 'I', 'ı')) having count(*) > 1)")});
    query.execQuery();
    const bool clash = query.field(0).asInteger() > 0;
    query.close();
    return clash;
}

// The unique index of user names (the text of catalogue.sql), where the names allow it.
// Where they do not, or the index cannot be made for another reason (a name longer than
// an index key holds), the catalogue goes on without it: the user window refuses a name
// that another user has in any letter case before it saves, with or without the index.
void makeNameIndexWhereNamesAllow(Connection &connection)
{
    const QString name = QStringLiteral("UQ_KULLANICI_ADI");
    {
        Transaction look(connection, QStringLiteral("KullaniciAdlari"));
        const bool leave = hasIndex(look, name) || namesClash(look);
        look.commit();
        if (leave)
            return;
    }
    Transaction transaction(connection, QStringLiteral("KullaniciAdiDizini"));
    try {
        connection.executeImmediate(transaction, QStringLiteral("CREATE UNIQUE INDEX %1 ON KULLANICI COMPUTED BY "
                                                                "(LOWER(REPLACE(KULLANICI_ADI, 'I', 'ı')))")
                                                     .arg(name));
        transaction.commit();
    } catch (const DbError &) {
        rollbackQuietly(transaction);
    }
}

// Every password the older program kept in the clear becomes its hash now, so that none
// waits for its user's next login (and none is locked out then: the column is wide enough
// by now). A CHAR column's padding was never part of the password: reading trims it, as
// the login's reading did.
void hashClearPasswords(Transaction &transaction)
{
    QList<QPair<qint64, QString>> clear;
    Query query(QStringLiteral("AcikSifreler"), transaction);
    query.setSql({QStringLiteral("select ID, SIFRE from KULLANICI where SIFRE is not null")});
    for (query.execQuery(); query.hasCurrentRecord() && !query.eof(); query.next()) {
        const QString stored = query.field(1).asString();
        if (!stored.isEmpty() && !PasswordHash::isHash(stored))
            clear.append({query.field(0).asInteger(), stored});
    }
    query.close();

    Query update(QStringLiteral("SifreOzeti"), transaction);
    update.setSql({QStringLiteral("update KULLANICI set SIFRE = :SIFRE where ID = :ID")});
    for (const auto &[id, password] : std::as_const(clear)) {
        update.setParam(QStringLiteral("SIFRE"), PasswordHash::hash(password));
        update.setParam(QStringLiteral("ID"), id);
        update.execQuery();
    }
}

void upgrade(Connection &connection, int from)
{
    BackupRegister::ensureTable(connection);
    for (int version = from + 1; version <= CurrentVersion; ++version)
        changeSchema(connection, version);
    makeNameIndexWhereNamesAllow(connection);

    Transaction transaction(connection, QStringLiteral("KatalogYukseltme"));
    try {
        hashClearPasswords(transaction);
        SchemaVersion::recordVersion(connection, transaction, VersionTable, CurrentVersion);
        transaction.commit();
    } catch (...) {
        rollbackQuietly(transaction);
        throw;
    }
}

} // namespace

int version(Connection &connection)
{
    return SchemaVersion::version(connection, VersionTable);
}

void bringUpToDate(Connection &connection)
{
    SchemaVersion::bringUpToDate(connection, QStringLiteral("Firma kataloğu (FIRMA.FDB)"),
                                 {VersionTable, CurrentVersion, &upgrade});
}

} // namespace CatalogueSchema
