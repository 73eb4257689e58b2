#include "DatabaseSetup.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "DemoLedger.h"
#include "PasswordHash.h"
#include "Query.h"
#include "SqlScript.h"
#include "Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

void createFromScript(const QString &file, const QString &resource)
{
    Connection connection(QStringLiteral("setup"));
    connection.setDatabaseName(file);
    connection.createDatabase();
    Transaction transaction(connection);
    runSqlScript(connection, transaction, readSqlResource(resource));
    connection.disconnect();
}

} // namespace

void createCatalogue(const QString &file)
{
    createFromScript(file, QStringLiteral(":/schema/catalogue.sql"));
}

void createLedger(const QString &file)
{
    createFromScript(file, QStringLiteral(":/schema/ledger.sql"));
}

QString generatePassword()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 16; ++i)
        password += alphabet.at(static_cast<int>(QRandomGenerator::system()->bounded(alphabet.size())));
    return password;
}

namespace {

SetupResult setUp(const SetupOptions &options, const QString &folder);
void fillCatalogue(const SetupOptions &options, const QString &folder, const SetupResult &result);

} // namespace

SetupResult setUpDatabaseFolder(const SetupOptions &options)
{
    if (options.folder.isEmpty())
        throw DataError(QStringLiteral("Veri tabanı klasörü belirtilmedi."), QStringLiteral("--folder is required"));
    if (options.user.isEmpty())
        throw DataError(QStringLiteral("Kullanıcı adı belirtilmedi."), QStringLiteral("--user is required"));
    if (DatabaseFiles::isServerPath(options.folder))
        throw DataError(QStringLiteral("Kurulum yerel bir klasöre yapılır; sunucu adresi verilemez."),
                        QStringLiteral("folder must be local"));
    const QString folder = QDir(options.folder).absolutePath();
    if (DatabaseFiles::localFileExists(folder, QStringLiteral("FIRMA.FDB")))
        throw DataError(QStringLiteral("Bu klasörde zaten bir firma kataloğu (FIRMA.FDB) var; üzerine kurulum yapılmaz: %1").arg(folder),
                        QStringLiteral("catalogue exists"));
    const bool folderExisted = QFileInfo::exists(folder);
    const bool templateFolderExisted = QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Bos_Data")));
    if (!QDir().mkpath(folder) || !QDir().mkpath(QDir(folder).filePath(QStringLiteral("Bos_Data"))))
        throw DataError(QStringLiteral("Veri tabanı klasörü oluşturulamadı: %1").arg(folder), QStringLiteral("mkpath failed"));
    try {
        return setUp(options, folder);
    } catch (...) {
        // Nothing half-made stays behind: a later run must find the folder as it was.
        QFile::remove(DatabaseFiles::templateFile(folder));
        QFile::remove(DatabaseFiles::catalogueFile(folder));
        if (!templateFolderExisted)
            QDir(folder).rmdir(QStringLiteral("Bos_Data"));
        if (!folderExisted)
            QDir().rmdir(folder);
        throw;
    }
}

namespace {

SetupResult setUp(const SetupOptions &options, const QString &folder)
{

    SetupResult result;
    result.password = options.password;
    if (result.password.isEmpty()) {
        result.password = generatePassword();
        result.passwordGenerated = true;
    }

    createLedger(DatabaseFiles::templateFile(folder));
    createCatalogue(DatabaseFiles::catalogueFile(folder));
    result.ledgerName = DatabaseFiles::createLedgerFile(folder, options.now);
    result.ledgerFile = DatabaseFiles::ledgerFile(folder, result.ledgerName);
    try {
        fillCatalogue(options, folder, result);
    } catch (...) {
        QFile::remove(result.ledgerFile);
        throw;
    }
    return result;
}

void fillCatalogue(const SetupOptions &options, const QString &folder, const SetupResult &result)
{

    Connection catalogue(QStringLiteral("catalogue"));
    catalogue.setDatabaseName(DatabaseFiles::catalogueFile(folder));
    catalogue.connect();
    Transaction transaction(catalogue);
    Query query(QStringLiteral("setup"), transaction);
    query.setSql({QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL)"),
                  QStringLiteral("values (gen_id(GEN_FIRMA_TANIM_ID, 1), :KOD, :UNVAN, :YOL)")});
    query.setParam(QStringLiteral("KOD"), options.company);
    query.setParam(QStringLiteral("UNVAN"), options.company);
    query.setParam(QStringLiteral("YOL"), result.ledgerName);
    query.execQuery();
    query.setSql({QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, SIFRE, EKLE, SIL, DEGISTIR, INCELE, YONETICI)"),
                  QStringLiteral("values (gen_id(GEN_FIRMA_TANIM_ID, 1), :AD, :SIFRE, TRUE, TRUE, TRUE, TRUE, TRUE)")});
    query.setParam(QStringLiteral("AD"), options.user);
    query.setParam(QStringLiteral("SIFRE"), PasswordHash::hash(result.password));
    query.execQuery();
    transaction.commit();
    catalogue.disconnect();

    if (options.demoRows > 0) {
        Connection ledger(QStringLiteral("ledger"));
        ledger.setDatabaseName(result.ledgerFile);
        ledger.connect();
        fillDemoLedger(ledger, options.demoRows, options.now.date());
        ledger.disconnect();
    }
    if (!options.iniPath.isEmpty())
        writeDatabaseFolder(options.iniPath, folder);
}

} // namespace
