/*
 * Builds a new database folder from nothing. It checks every option first, then makes the folders,
 * the empty ledger template, the catalogue and the company's ledger. It fills the catalogue with
 * one company and one user, can fill the ledger with demo rows, and writes the INI file last.
 * Every folder and file made along the way is noted in a MadeHere; if any step throws or a stop is
 * asked for, its destructor removes them newest first, and only keep() at the very end makes them
 * stay. The check helpers throw DataError with a Turkish message before anything on disk is
 * changed.
 */
#include "DatabaseSetup.h"

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LedgerBackup.h"
#include "LedgerStore.h"
#include "PasswordHash.h"
#include "Query.h"
#include "SqlScript.h"
#include "Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// What this run has made, in the order it was made. Unless the run finishes, it is
// removed again, newest first: a file this run did not make is never removed, and a
// folder only when it is empty again.
class MadeHere
{
public:
    MadeHere() = default;
    MadeHere(const MadeHere &) = delete;
    MadeHere &operator=(const MadeHere &) = delete;
    // Runs during stack unwinding too, so a throw anywhere in setUpDatabaseFolder starts the
    // cleanup; after keep() nothing is removed.
    ~MadeHere()
    {
        if (m_kept)
            return;
        // Newest first, so files and inner folders go before the folders that hold them; rmdir
        // fails on a folder that still has content, which leaves such a folder in place.
        for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
            if (it->folder)
                QDir().rmdir(it->path);
            else
                QFile::remove(it->path);
        }
    }

    void file(const QString &path) { m_items.append({path, false}); }
    void folder(const QString &path) { m_items.append({path, true}); }
    void keep() { m_kept = true; }

private:
    struct Item
    {
        QString path;
        bool folder;
    };
    QList<Item> m_items;
    bool m_kept = false;
};

// The nearest level of the path that exists (the path itself when it does).
QString nearestExisting(const QString &path)
{
    // Climbs one level at a time; QFileInfo::path of a root returns the root itself, which ends
    // the loop when no level exists.
    QString at = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo::exists(at)) {
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    return at;
}

// A file standing where a folder of the path should be ("/x/rapor.txt/klasör").
QString fileInTheWay(const QString &folder)
{
    // Example: for /x/rapor.txt/klasör with /x/rapor.txt a file, the nearest existing level is
    // that file and it is returned; an existing folder gives an empty string.
    const QString at = nearestExisting(folder);
    return QFileInfo(at).isDir() ? QString() : at;
}

// Creates the folder and every missing level above it, each of them noted as made here.
void makeFolders(const QString &folder, MadeHere &made, const QString &what)
{
    QStringList missing;
    // Collects the missing levels from the deepest up, prepending each one, so mkdir later runs
    // from the top down, each parent before its child.
    for (QString at = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    // Checked before any mkdir, so a blocked path fails without leaving new folders behind.
    if (const QString file = fileInTheWay(folder); !file.isEmpty())
        throw DataError(QStringLiteral("%1 oluşturulamadı: yolundaki %2 bir dosya, klasör değil.").arg(what, native(file)));
    for (const QString &level : std::as_const(missing)) {
        // The note about write permission is added only when the parent is not writable; otherwise
        // the error has no second part.
        if (!QDir().mkdir(level)) {
            const QString parent = QFileInfo(level).path();
            throw DataError(QStringLiteral("%1 oluşturulamadı: %2").arg(what, native(level)),
                            QFileInfo(parent).isWritable()
                                ? QString()
                                : QStringLiteral("%1 klasörüne yazma izniniz yok.").arg(native(parent)));
        }
        // Noted only after mkdir succeeds, so the cleanup never removes a folder that was there
        // before.
        made.folder(level);
    }
}

// The backups go into "Yedek" beside the catalogue. The program makes it when it backs
// up on this computer, but a Firebird server can write files and cannot make folders: a
// folder later served by one needs it from the start.
void makeBackupFolder(const QString &folder, MadeHere &made)
{
    makeFolders(LedgerBackup::folder(folder), made, QStringLiteral("Yedek klasörü"));
}

// Creates the database file and runs the schema script from the Qt resource on it. made is null
// when createCatalogue or createLedger call this, so nothing is noted for removal then.
void createFromScript(const QString &file, const QString &resource, MadeHere *made = nullptr)
{
    Connection connection(QStringLiteral("setup"));
    connection.setDatabaseName(file);
    // The engine refuses to create over an existing file, so what exists from here on is
    // this run's own.
    connection.createDatabase();
    // Noted straight after creation, so a failing script still leaves the file to be removed.
    if (made)
        made->file(file);
    Transaction transaction(connection);
    runSqlScript(connection, transaction, readSqlResource(resource));
    connection.disconnect();
}

bool hasControlCharacter(const QString &text)
{
    // Other_Control covers line breaks, tabs and the other C0 and C1 control characters.
    for (const QChar ch : text)
        if (ch.category() == QChar::Other_Control)
            return true;
    return false;
}

// Company codes and user names are typed at login and compared whole: a blank one, or
// one with blanks at its ends, could never be typed back.
void checkName(const QString &value, const QString &what, const QString &option, int limit)
{
    if (value.trimmed().isEmpty())
        throw DataError(QStringLiteral("%1 boş olamaz (%2).").arg(what, option));
    // Example: " DEMO" passes the blank check but fails here, since trimmed() differs from it.
    if (value != value.trimmed())
        throw DataError(QStringLiteral("%1 boşlukla başlayamaz ya da bitemez (%2): \"%3\"").arg(what, option, value));
    if (hasControlCharacter(value))
        throw DataError(QStringLiteral("%1 satır sonu, sekme ya da başka bir denetim karakteri içeremez (%2).").arg(what, option));
    // The catalogue counts characters, not UTF-16 units.
    const qsizetype length = value.toUcs4().size();
    // Example: 30 characters that each lie outside the Basic Multilingual Plane take 60 UTF-16
    // units but count as 30 here, so they pass the company code limit of 30.
    if (length > limit)
        throw DataError(QStringLiteral("%1 en çok %2 karakter olabilir; verilen %3 karakter (%4): \"%5\"")
                            .arg(what)
                            .arg(limit)
                            .arg(length)
                            .arg(option, value));
}

// Each check throws on the first problem, in this order: blank, not a local folder, a file at the
// path, a file above it, an existing catalogue, Bos_Data being a file, an existing template.
void checkFolder(const QString &given)
{
    if (given.trimmed().isEmpty())
        throw DataError(QStringLiteral("Veri tabanı klasörü belirtilmedi (--folder)."));
    // Only the folder is filled in; the folder is refused whenever the store for it answers that
    // it cannot be made here.
    if (!LedgerStore::forFolder(DatabaseSettings{given, {}, {}, false})->canBeMadeHere())
        throw DataError(QStringLiteral("Kurulum yerel bir klasöre yapılır; sunucu adresi verilemez (--folder): %1").arg(given));
    const QString folder = QDir(given).absolutePath();
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        throw DataError(QStringLiteral("Veri tabanı klasörü olarak verilen yol bir dosya (--folder): %1").arg(native(folder)));
    if (const QString file = fileInTheWay(folder); !file.isEmpty())
        throw DataError(QStringLiteral("Veri tabanı klasörü oluşturulamaz: yolundaki %1 bir dosya, klasör değil (--folder).")
                            .arg(native(file)));
    // Refuses rather than overwrites, so running again on a finished folder fails before anything
    // is touched.
    if (DatabaseFiles::localFileExists(folder, QStringLiteral("FIRMA.FDB")))
        throw DataError(QStringLiteral("Bu klasörde zaten bir firma kataloğu (FIRMA.FDB) var; üzerine kurulum yapılmaz: %1")
                            .arg(native(folder)));
    const QString templateFolder = QDir(folder).filePath(QStringLiteral("Bos_Data"));
    if (QFileInfo::exists(templateFolder) && !QFileInfo(templateFolder).isDir())
        throw DataError(QStringLiteral("Şablon klasörü oluşturulamaz: %1 bir dosya, klasör değil.").arg(native(templateFolder)));
    if (DatabaseFiles::localFileExists(templateFolder, QStringLiteral("DATA.FDB")))
        throw DataError(QStringLiteral("Bu klasörde zaten bir boş veri tabanı şablonu var: %1\n"
                                       "Kurulum var olan dosyaların üzerine yazmaz ve onları silmez; boş ya da yeni bir klasör verin.")
                            .arg(native(DatabaseFiles::templateFile(folder))));
}

void checkIniPath(const QString &iniPath)
{
    // An empty path means no INI file is written, so there is nothing to check.
    if (iniPath.isEmpty())
        return;
    const QFileInfo info(iniPath);
    if (info.isDir())
        throw DataError(QStringLiteral("Ayar dosyası olarak bir klasör verildi (--ini): %1\nDosyanın kendisini verin, örneğin %2")
                            .arg(native(info.absoluteFilePath()),
                                 native(QDir(info.absoluteFilePath()).filePath(QStringLiteral("Db_Ayar.ini")))));
    // Writing keeps the rest of an existing file; a file that is no INI file (a mistyped
    // path) must not be changed at all.
    if (!info.fileName().endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        throw DataError(QStringLiteral("Ayar dosyasının adı .ini ile bitmeli, örneğin Db_Ayar.ini (--ini): %1")
                            .arg(native(info.absoluteFilePath())));
    if (const QString file = fileInTheWay(info.absolutePath()); !file.isEmpty())
        throw DataError(QStringLiteral("Ayar dosyası yazılamaz: yolundaki %1 bir dosya, klasör değil (--ini).").arg(native(file)));
    // An existing file that cannot be read is refused here, before any database is created, rather
    // than at the very end.
    if (info.exists() && !info.isReadable())
        throw DataError(QStringLiteral("Ayar dosyası okunamadı (--ini): %1").arg(native(info.absoluteFilePath())));
}

void checkStop(const SetupOptions &options)
{
    // An empty stopRequested is never called. The message can say the files were removed because
    // this throw unwinds through the MadeHere in setUpDatabaseFolder.
    if (options.stopRequested && options.stopRequested())
        throw DataError(QStringLiteral("Kurulum durduruldu; bu çalıştırmada oluşturulan dosyalar silindi."));
}

// Both inserts share one transaction and are committed together, so the catalogue gets either the
// company and its user or neither. The company's title is set to its code, its ledger path to the
// ledger name, and the user gets all five rights.
void fillCatalogue(const SetupOptions &options, const SetupResult &result)
{
    Connection catalogue(QStringLiteral("catalogue"));
    catalogue.setDatabaseName(DatabaseFiles::catalogueFile(result.folder));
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
    // Only a hash of the password is stored; the plain one stays in the result for the caller.
    query.setParam(QStringLiteral("SIFRE"), PasswordHash::hash(result.password));
    query.execQuery();
    transaction.commit();
    catalogue.disconnect();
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
    // bounded(57) gives an index from 0 to 56, so each of the 16 characters is drawn evenly from
    // the alphabet.
    for (int i = 0; i < 16; ++i)
        password += alphabet.at(static_cast<int>(QRandomGenerator::system()->bounded(alphabet.size())));
    return password;
}

void checkSetupOptions(const SetupOptions &options)
{
    checkFolder(options.folder);
    checkName(options.company, QStringLiteral("Firma kodu"), QStringLiteral("--company"), SetupLimits::CompanyCodeLength);
    checkName(options.user, QStringLiteral("Kullanıcı adı"), QStringLiteral("--user"), SetupLimits::UserNameLength);
    // The login's password field takes neither line breaks nor tabs.
    if (hasControlCharacter(options.password))
        throw DataError(QStringLiteral("Şifre satır sonu, sekme ya da başka bir denetim karakteri içeremez; "
                                       "giriş penceresinde yazılamaz (--password)."));
    // The limit is printed in the Turkish format, so it appears as 10.000.000.
    if (options.demoRows < 0 || options.demoRows > SetupLimits::DemoRows)
        throw DataError(QStringLiteral("Örnek harcama sayısı 0 ile %1 arasında olmalı (--demo-rows); verilen: %2")
                            .arg(QLocale(QLocale::Turkish).toString(SetupLimits::DemoRows))
                            .arg(options.demoRows));
    checkIniPath(options.iniPath);
}

// Any step below may throw; the MadeHere declared before the first change on disk then removes
// what this run made.
SetupResult setUpDatabaseFolder(const SetupOptions &options)
{
    checkSetupOptions(options);

    SetupResult result;
    // Made absolute once, so every later path and the INI entry name the same folder whatever the
    // working directory is.
    result.folder = QDir(options.folder).absolutePath();
    result.password = options.password;
    // An empty password means a generated one, and passwordGenerated records that it was
    // generated.
    if (result.password.isEmpty()) {
        result.password = generatePassword();
        result.passwordGenerated = true;
    }

    MadeHere made;
    // The database folder, Bos_Data and Yedek are made in turn; levels that already exist are left
    // alone and are not noted.
    makeFolders(result.folder, made, QStringLiteral("Veri tabanı klasörü"));
    makeFolders(QDir(result.folder).filePath(QStringLiteral("Bos_Data")), made, QStringLiteral("Şablon klasörü"));
    makeBackupFolder(result.folder, made);
    // A stop is acted on only at these points and during the demo filling, never in the middle of
    // creating a database.
    checkStop(options);
    // The template comes before the catalogue, and the catalogue gets its company row only after
    // the ledger exists.
    createFromScript(DatabaseFiles::templateFile(result.folder), QStringLiteral(":/schema/ledger.sql"), &made);
    checkStop(options);
    createFromScript(DatabaseFiles::catalogueFile(result.folder), QStringLiteral(":/schema/catalogue.sql"), &made);
    checkStop(options);
    // The company's ledger is created with SYSDBA as user and no password, given options.now; its
    // file is noted only after create returns.
    result.ledgerName = LedgerStore::forFolder(DatabaseSettings{result.folder, QStringLiteral("SYSDBA"), {}, false})->create(options.now);
    result.ledgerFile = DatabaseFiles::ledgerFile(result.folder, result.ledgerName);
    made.file(result.ledgerFile);
    // Runs after the ledger file is noted, so a failing insert also gets the ledger removed.
    fillCatalogue(options, result);
    checkStop(options);

    if (options.demoRows > 0) {
        Connection ledger(QStringLiteral("ledger"));
        ledger.setDatabaseName(result.ledgerFile);
        ledger.connect();
        // fillDemoLedger calls this every 4096 records and at the end, so a stop is noticed at
        // most 4096 records late; the throw from checkStop ends the filling and unwinds into
        // MadeHere.
        fillDemoLedger(ledger, static_cast<int>(options.demoRows), options.now.date(), [&](qint64 done, qint64 total) {
            checkStop(options);
            if (options.demoProgress)
                options.demoProgress(done, total);
        });
        ledger.disconnect();
        checkStop(options);
    }

    // The INI file's folders are made only when the file was asked for, and they are noted so that
    // a failing write removes them.
    if (!options.iniPath.isEmpty()) {
        const QFileInfo ini(options.iniPath);
        makeFolders(ini.absolutePath(), made, QStringLiteral("Ayar dosyasının klasörü"));
        // The last step: an existing file is changed in one key, atomically, or not at all.
        writeDatabaseFolder(ini.absoluteFilePath(), result.folder);
    }
    // Reached only when every step has succeeded; from here the destructor leaves everything in
    // place.
    made.keep();
    return result;
}
