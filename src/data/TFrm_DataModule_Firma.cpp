/*
 * Holds the connection to the company and user catalogue, its one transaction and four datasets
 * over FIRMA_TANIM and KULLANICI, all on that transaction. connectCatalogue reopens the catalogue
 * file and updates its schema, closing it again when the update fails. Both actForCurrentUser and
 * hasRight read the current row of Tbl_Kullanicilar, so the login must leave that dataset on the
 * user's row before either is called.
 */
#include "TFrm_DataModule_Firma.h"

#include "CatalogueSchema.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "LedgerStore.h"
#include "StatementText.h"
#include "UserAccounts.h"
#include "UserRights.h"

// Set when the constructor finishes, and cleared by the destructor only while it still names that
// module.
TFrm_DataModule_Firma *Frm_DataModule_Firma = nullptr;

namespace {

const QStringList CompanyColumns = {
    QStringLiteral("ID"), QStringLiteral("FIRMA_KODU"), QStringLiteral("UNVANI"), QStringLiteral("ADRES_1"),
    QStringLiteral("ADRES_2"), QStringLiteral("POSTA_KODU"), QStringLiteral("ILCE"), QStringLiteral("IL"),
    QStringLiteral("TELEFON_1"), QStringLiteral("TELEFON_2"), QStringLiteral("FAKS"), QStringLiteral("GSM"),
    QStringLiteral("VERGI_DAIRESI"), QStringLiteral("VERGI_NO"), QStringLiteral("WEB_ADRESI"),
    QStringLiteral("EMAIL_ADRESI"), QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"),
    QStringLiteral("OZEL_ALAN_3"), QStringLiteral("OZEL_ALAN_4"), QStringLiteral("DATA_YOL"), QStringLiteral("NOTLAR"),
};

// ID is first because the update statement sets every column but the first.
const QStringList UserColumns = {
    QStringLiteral("ID"), QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"), QStringLiteral("EKLE"),
    QStringLiteral("SIL"), QStringLiteral("DEGISTIR"), QStringLiteral("INCELE"), QStringLiteral("YONETICI"),
};

} // namespace

TFrm_DataModule_Firma::TFrm_DataModule_Firma(QObject *parent)
    : QObject(parent),
      IBDatabase(QStringLiteral("IBDatabase")),
      IBTransaction(IBDatabase, QStringLiteral("IBTransaction")),
      Tbl_Firma_Tanim(QStringLiteral("Tbl_Firma_Tanim"), IBTransaction, this),
      Tbl_Kullanici(QStringLiteral("Tbl_Kullanici"), IBTransaction, this),
      Tbl_Firmalar(QStringLiteral("Tbl_Firmalar"), IBTransaction, this),
      Tbl_Kullanicilar(QStringLiteral("Tbl_Kullanicilar"), IBTransaction, this)
{
    setObjectName(QStringLiteral("Frm_DataModule_Firma"));
    const QString companies = QStringLiteral("SELECT * FROM FIRMA_TANIM");
    const QString users = QStringLiteral("select * from kullanici");
    const QString generator = QStringLiteral("GEN_FIRMA_TANIM_ID");
    using StatementText::configureTableDataSet;
    configureTableDataSet(Tbl_Firma_Tanim, companies, QStringLiteral("FIRMA_TANIM"), CompanyColumns, generator);
    // The users' dataset keys new rows from GEN_FIRMA_TANIM_ID as well, the same generator as the
    // companies.
    configureTableDataSet(Tbl_Kullanici, users, QStringLiteral("KULLANICI"), UserColumns, generator);
    // The login's read-only twins carry the same statements but start no records.
    configureTableDataSet(Tbl_Firmalar, companies, QStringLiteral("FIRMA_TANIM"), CompanyColumns, {});
    configureTableDataSet(Tbl_Kullanicilar, users, QStringLiteral("KULLANICI"), UserColumns, {});
    Frm_DataModule_Firma = this;
}

TFrm_DataModule_Firma::~TFrm_DataModule_Firma()
{
    if (Frm_DataModule_Firma == this)
        Frm_DataModule_Firma = nullptr;
}

void TFrm_DataModule_Firma::applySettings(const DatabaseSettings &settings)
{
    IBDatabase.useSettings(settings);
}

void TFrm_DataModule_Firma::connectCatalogue(const QString &databaseFolder)
{
    IBDatabase.disconnect();
    IBDatabase.setDatabaseName(DatabaseFiles::catalogueFile(databaseFolder));
    try {
        IBDatabase.connect();
    } catch (const DbError &error) {
        // A failed open becomes LedgerStore's open-failure error for this folder, labelled as the
        // catalogue file.
        throw LedgerStore::forFolder(DatabaseSettings{databaseFolder, {}, {}, false})
            ->openFailure(error, IBDatabase.databaseName(), QStringLiteral("Firma kataloğu (FIRMA.FDB)"));
    }
    // Before anything reads the users: an older catalogue (a narrow password column, clear
    // passwords, no version) is brought up to date, one newer than the program refused.
    // Either way a catalogue the windows cannot use is not left open.
    try {
        CatalogueSchema::bringUpToDate(IBDatabase);
    } catch (...) {
        // Any failure of the update closes the connection and is rethrown. A failing close is
        // swallowed, so the schema error is what reaches the caller.
        try {
            IBDatabase.disconnect();
        } catch (const DbError &) {
            // The refusal is the error to tell.
        }
        throw;
    }
}

void TFrm_DataModule_Firma::actForCurrentUser()
{
    // The ID is read from the current row of Tbl_Kullanicilar, so the dataset must be on a record
    // when this is called.
    UserAccounts::actFor(IBDatabase, Tbl_Kullanicilar.field(QStringLiteral("ID")).asInteger());
}

bool TFrm_DataModule_Firma::hasRight(const QString &flag)
{
    // With no current user row, or no column named by the flag, the answer is false rather than an
    // error.
    if (!Tbl_Kullanicilar.hasCurrentRecord() || Tbl_Kullanicilar.fieldIndex(flag) < 0)
        return false;
    return UserRights::isGranted(Tbl_Kullanicilar.field(flag).asString());
}
