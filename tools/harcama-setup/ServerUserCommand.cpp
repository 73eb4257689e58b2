#include "ServerUserCommand.h"

#include "BackupRegister.h"
#include "CatalogueSchema.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LedgerSchema.h"
#include "ProgramRole.h"
#include "Query.h"
#include "ServerAdministrator.h"
#include "Transaction.h"

#include <QRandomGenerator>

namespace ServerUserCommand {
namespace {

QStringList ledgerNames(Connection &catalogue)
{
    Transaction transaction(catalogue, QStringLiteral("Defterler"));
    Query query(QStringLiteral("Defterler"), transaction);
    query.setSql({QStringLiteral("select distinct DATA_YOL from FIRMA_TANIM where DATA_YOL is not null")});
    query.execQuery();
    QStringList names;
    while (!query.eof()) {
        if (const QString name = query.field(0).asString().trimmed(); !name.isEmpty())
            names << name;
        query.next();
    }
    query.close();
    transaction.commit();
    return names;
}

// A ledger of an older version is brought up to date first: the program's user could not.
void grantInLedger(const DatabaseSettings &administrator, const QString &file, const QString &subject, const QString &user)
{
    Connection connection(QStringLiteral("Yetkiler"));
    connection.useSettings(administrator);
    connection.setDatabaseName(file);
    connection.connect();
    LedgerSchema::bringUpToDate(connection, subject);
    ProgramRole::grantAll(connection, user);
    connection.disconnect();
}

} // namespace

QString generatePassword()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 32; ++i)
        password += alphabet.at(static_cast<int>(QRandomGenerator::system()->bounded(alphabet.size())));
    return password;
}

void checkFolder(const QString &folder)
{
    if (!DatabaseFiles::isServerPath(folder))
        throw DataError(QStringLiteral("--server-user bir Firebird sunucusundaki klasör içindir (sunucu:/klasör); "
                                       "verilen klasör yerel: %1\nYerel bir klasörü programın kendi gömülü motoru açar; "
                                       "sunucu kullanıcısı gerekmez.")
                            .arg(folder));
}

Result run(const Options &options)
{
    checkFolder(options.folder);
    if (options.iniPath.isEmpty())
        throw DataError(QStringLiteral("Programın sunucu kullanıcısının yazılacağı ayar dosyası verilmedi (--ini)."));
    Result result;
    result.user = (options.user.isEmpty() ? ProgramRole::DefaultUser : options.user).toUpper();
    const DatabaseSettings administrator{options.folder, ServerAdministrator::User, options.administratorPassword, true};

    Connection catalogue(QStringLiteral("Katalog"));
    catalogue.useSettings(administrator);
    catalogue.setDatabaseName(DatabaseFiles::catalogueFile(options.folder));
    catalogue.connect();
    // A catalogue of an older version (an older installation's) is brought up to date
    // first, so that the grants cover what the upgrade makes: the program's user could not.
    CatalogueSchema::bringUpToDate(catalogue);
    // The register of the server's backups is made now, by the administrator, so that the
    // program's user never has to make it.
    BackupRegister::ensureTable(catalogue);
    ProgramRole::grantAll(catalogue, result.user);
    result.databases << catalogue.databaseName();
    const QStringList ledgers = ledgerNames(catalogue);

    const QString templateFile = DatabaseFiles::templateFile(options.folder);
    grantInLedger(administrator, templateFile, QStringLiteral("Boş veri tabanı şablonu"), result.user);
    result.databases << templateFile;
    for (const QString &name : ledgers) {
        const QString file = DatabaseFiles::ledgerFile(options.folder, name);
        try {
            grantInLedger(administrator, file, QStringLiteral("Firmanın veri tabanı"), result.user);
            result.databases << file;
        } catch (const DbError &error) {
            // A company whose ledger is gone is the company window's to tell; the others
            // must not go without their user for it.
            if (error.hasCode(GdsCode::LoginFailed) || error.hasCode(GdsCode::NetworkError))
                throw;
            result.missingLedgers << file;
        }
    }

    // The user and its new password come after the grants (the server takes grants to a
    // user it does not know yet), and the file right after them: a run that fails half-way
    // leaves the workstations of an existing user connecting as before.
    const QString password = generatePassword();
    ProgramRole::createOrRenewUser(catalogue, result.user, password);
    catalogue.disconnect();

    // The last step: until it, the workstations go on with what the file said.
    writeServerUser(options.iniPath, result.user, ProgramRole::Role, password);
    writeDatabaseFolder(options.iniPath, options.folder);
    return result;
}

} // namespace ServerUserCommand
