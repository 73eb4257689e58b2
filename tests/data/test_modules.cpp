// The two data modules against a schema made by the setup code: every statement they
// carry prepares, the rights check reads the current user, and the connections behave.

#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LocalLedgerStore.h"
#include "PasswordHash.h"
#include "Statement.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Prepares every non-empty select, insert, update, delete and refresh text, with its lines joined
// by newlines, on the set's own transaction. A DbError is reported through ADD_FAILURE and the
// loop goes on, so one run lists every statement that fails to prepare.
void expectAllStatementsPrepare(const QList<DataSet *> &sets)
{
    for (DataSet *ds : sets) {
        for (const QStringList *sql : {&ds->selectSql(), &ds->insertSql(), &ds->updateSql(), &ds->deleteSql(), &ds->refreshSql()}) {
            if (sql->isEmpty())
                continue;
            Statement s;
            try {
                s.prepare(ds->transaction().connection(), ds->transaction(), sql->join(u'\n'));
            } catch (const DbError &e) {
                ADD_FAILURE() << ds->name().toStdString() << ": " << e.details().toStdString();
            }
        }
    }
}

} // namespace

// The catalogue needs only the folder, while the ledger needs the folder and the ledger name.
// Afterwards the globals Frm_DataModule and Frm_DataModule_Firma are expected to point at these
// two instances.
TEST(Modules, EveryStatementPreparesAgainstTheSchema)
{
    TestDatabase db;
    TFrm_DataModule_Firma catalogue;
    catalogue.connectCatalogue(db.folder());
    expectAllStatementsPrepare({&catalogue.Tbl_Firma_Tanim, &catalogue.Tbl_Kullanici, &catalogue.Tbl_Firmalar,
                                &catalogue.Tbl_Kullanicilar});

    TFrm_DataModule ledger;
    ledger.connectLedger(db.folder(), db.ledgerName());
    expectAllStatementsPrepare({&ledger.Tbl_HarcamaBirimi, &ledger.Tbl_HarcamaTuru, &ledger.Tbl_HarcamaAltTuru,
                                &ledger.Tbl_OdemeAraci, &ledger.Tbl_TahsilatBirimi, &ledger.Tbl_TahsilatTuru,
                                &ledger.Tbl_HarcamaKarti, &ledger.Tbl_TahsilatKarti, &ledger.Tbl_Harcama_Listesi,
                                &ledger.Tbl_Tahsilat_Listesi, &ledger.Tbl_Tanimlar});
    EXPECT_EQ(Frm_DataModule, &ledger);
    EXPECT_EQ(Frm_DataModule_Firma, &catalogue);
}

TEST(Modules, RightsCheckGrantsExactlyTheTextTrue)
{
    TestDatabase db;
    // The restricted user is written straight into the catalogue file before the module connects,
    // with one right false, one null and one true.
    execute(db.catalogueFile(), QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, EKLE, SIL, DEGISTIR) values (100, 'kısıtlı', FALSE, NULL, TRUE)"));
    TFrm_DataModule_Firma catalogue;
    catalogue.connectCatalogue(db.folder());
    EXPECT_FALSE(catalogue.hasRight(QStringLiteral("Ekle"))) << "no current user, no right";
    // Opening the users set and locating the restricted user makes it the current row that the
    // checks below read.
    catalogue.Tbl_Kullanicilar.open();
    ASSERT_TRUE(catalogue.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("kısıtlı")));
    // A boolean field reads back as the text "False". Only the text "True" grants a right, so
    // false, null and an unknown right name all deny.
    EXPECT_EQ(catalogue.Tbl_Kullanicilar.field(QStringLiteral("EKLE")).asString(), QStringLiteral("False"));
    EXPECT_FALSE(catalogue.hasRight(QStringLiteral("Ekle")));
    EXPECT_FALSE(catalogue.hasRight(QStringLiteral("Sil"))) << "null is not granted";
    EXPECT_TRUE(catalogue.hasRight(QStringLiteral("Degistir")));
    EXPECT_FALSE(catalogue.hasRight(QStringLiteral("Yok")));
}

TEST(Modules, NewUserStartsWithTheCataloguesDefaultsAndConsecutiveKeys)
{
    TestDatabase db;
    TFrm_DataModule_Firma catalogue;
    catalogue.connectCatalogue(db.folder());
    DataSet &companies = catalogue.Tbl_Firma_Tanim;
    DataSet &users = catalogue.Tbl_Kullanici;
    companies.open();
    // The company row is posted before the user is inserted, so the company's key is drawn first
    // and the user's key must follow it.
    companies.insert();
    companies.post();
    users.open();
    users.insert();
    EXPECT_EQ(users.field(QStringLiteral("ID")).asInteger(), companies.field(QStringLiteral("ID")).asInteger() + 1)
        << "companies and users share one generator";
    EXPECT_EQ(users.field(QStringLiteral("EKLE")).asString(), QStringLiteral("True"));
    EXPECT_EQ(users.field(QStringLiteral("YONETICI")).asString(), QStringLiteral("False"));
    users.field(QStringLiteral("KULLANICI_ADI")).setValue(QStringLiteral("ayşe"));
    users.field(QStringLiteral("SIFRE")).setValue(PasswordHash::hash(QStringLiteral("gizli")));
    users.post();
    // Commits so that the count query on the catalogue file sees the posted user, while the
    // transaction stays open for the edit below.
    catalogue.IBTransaction.commitRetaining();
    EXPECT_EQ(scalar(db.catalogueFile(), QStringLiteral("select count(*) from KULLANICI where KULLANICI_ADI = 'ayşe' and EKLE")).toLongLong(), 1);

    // Company notes are long text.
    companies.edit();
    // 5000 non-ASCII characters check that long notes survive post and read back unchanged.
    const QString notes = QString(5000, u'ş');
    companies.field(QStringLiteral("NOTLAR")).setValue(notes);
    companies.post();
    EXPECT_EQ(companies.field(QStringLiteral("NOTLAR")).asString(), notes);
}

TEST(Modules, SetupUserLogsInWithHashedPassword)
{
    TestDatabase db;
    // The setup stored a hash, so the stored text must be recognised as one, verify against the
    // setup password and reject another password.
    const QString stored = scalar(db.catalogueFile(), QStringLiteral("select SIFRE from KULLANICI")).toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_EQ(PasswordHash::verify(TestDatabase::password(), stored), PasswordHash::Match::Yes);
    EXPECT_EQ(PasswordHash::verify(QStringLiteral("Secret"), stored), PasswordHash::Match::No);
}

TEST(Modules, LedgerFileIsFoundWhicheverExtensionSpellingItHas)
{
    TestDatabase db;
    const QString upper = db.ledgerFile();
    ASSERT_TRUE(upper.endsWith(QLatin1String(".FDB")));
    // Renames the upper-case extension the setup created to a mixed-case one. connectLedger must
    // still find the file, and databaseName must report the spelling on disk.
    const QString mixed = upper.chopped(4) + QStringLiteral(".Fdb");
    ASSERT_TRUE(QFile::rename(upper, mixed));
    TFrm_DataModule ledger;
    ledger.connectLedger(db.folder(), db.ledgerName());
    EXPECT_EQ(ledger.Database.databaseName(), mixed);
    // Disconnects first, so the failing calls below start from a closed database.
    ledger.Database.disconnect();

    // A name that climbs out of the folder is refused with DataError, while a plain name with no
    // file behind it fails with DbError.
    EXPECT_THROW(ledger.connectLedger(db.folder(), QStringLiteral("../FIRMA")), DataError);
    EXPECT_THROW(ledger.connectLedger(db.folder(), QStringLiteral("yok")), DbError);
}

TEST(Modules, SecondProgramOnTheSameLedgerGetsARecognisableError)
{
    TestDatabase db;
    // Another process holds the ledger with its own embedded engine.
    QProcess other;
    // A second process opens the ledger. Waiting up to 20 seconds for its reply ensures the file
    // is already held before this process tries to connect.
    other.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), db.ledgerFile()});
    ASSERT_TRUE(other.waitForStarted());
    other.write("select count(*) from rdb$database;\n");
    ASSERT_TRUE(other.waitForReadyRead(20000)) << "isql-fb did not open the ledger";

    TFrm_DataModule ledger;
    try {
        ledger.connectLedger(db.folder(), db.ledgerName());
        // Reached only if connectLedger returned. The error must be recognisable both through
        // isDatabaseInUse and through its user-facing message.
        ADD_FAILURE() << "the second program must not open the ledger";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isDatabaseInUse()) << e.details().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("başka bir program"))) << e.message().toStdString();
    }
    // Closing stdin ends the isql-fb session, so waitForFinished does not have to wait out its
    // timeout.
    other.closeWriteChannel();
    other.waitForFinished();
}

TEST(Modules, ConnectionSettingsComeFromTheSettingsFile)
{
    TestDatabase db;
    const QString ini = QDir(db.folder()).filePath(QStringLiteral("Ayarlar/Db_Ayar.ini"));
    // Writes the test folder into a settings file and reads it back, so the folder and user name
    // come from the file rather than from the test.
    writeDatabaseFolder(ini, db.folder());
    const DatabaseSettings settings = readDatabaseSettings(ini);
    TFrm_DataModule_Firma catalogue;
    catalogue.applySettings(settings);
    EXPECT_EQ(catalogue.IBDatabase.userName(), QStringLiteral("SYSDBA"));
    catalogue.connectCatalogue(settings.folder);
    EXPECT_TRUE(catalogue.IBDatabase.isConnected());
    // A folder without the catalogue fails with DbError.
    EXPECT_THROW(catalogue.connectCatalogue(QDir(db.folder()).filePath(QStringLiteral("yok"))), DbError);
}

TEST(DatabaseFiles, NamesAndServerPrefixes)
{
    struct Case { const char *folder; bool server; const char *joined; };
    // In these cases a path counts as a server path when text other than a single drive letter
    // comes before its first colon. The null joined text skips the join check for "C:\\Nurv".
    // Joining keeps the folder's own separator style and does not double a trailing slash.
    const Case cases[] = {
        {"/srv/nurv", false, "/srv/nurv/FIRMA.FDB"},
        {"/srv/nurv/", false, "/srv/nurv/FIRMA.FDB"},
        {"C:\\Nurv", false, nullptr},
        {"localhost:/srv/nurv", true, "localhost:/srv/nurv/FIRMA.FDB"},
        {"sunucu/3051:C:\\Nurv\\Data", true, "sunucu/3051:C:\\Nurv\\Data\\FIRMA.FDB"},
        {"192.168.1.10:D:\\Veri", true, "192.168.1.10:D:\\Veri\\FIRMA.FDB"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DatabaseFiles::isServerPath(QString::fromLatin1(c.folder)), c.server) << c.folder;
        if (c.joined) {
            EXPECT_EQ(DatabaseFiles::catalogueFile(QString::fromLatin1(c.folder)), QString::fromLatin1(c.joined));
        }
    }
}

TEST(DatabaseFiles, NewLedgerNeverReplacesAnExistingOne)
{
    TestDatabase db;
    // From 09:05:07 in 2023 the name is the year, hour, minute and second joined by '_'. A taken
    // name gets _2, then _3, and so on.
    const QDateTime at(QDate(2023, 3, 15), QTime(9, 5, 7));
    const LocalLedgerStore store(DatabaseSettings{db.folder(), QStringLiteral("SYSDBA"), {}, false});
    const QString first = store.create(at);
    const QString second = store.create(at);
    EXPECT_EQ(first, QStringLiteral("2023_09_05_07"));
    EXPECT_EQ(second, QStringLiteral("2023_09_05_07_2"));
    EXPECT_TRUE(QFile::exists(QDir(db.folder()).filePath(QStringLiteral("2023_09_05_07.FDB"))));
    // A ledger spelt ".Fdb" by the older program also blocks the name.
    QFile::rename(QDir(db.folder()).filePath(QStringLiteral("2023_09_05_07_2.FDB")),
                  QDir(db.folder()).filePath(QStringLiteral("2023_09_05_07_2.Fdb")));
    // The _2 file now ends in ".Fdb" yet still counts as taken, so the next free name is _3.
    EXPECT_EQ(store.create(at), QStringLiteral("2023_09_05_07_3"));
}
