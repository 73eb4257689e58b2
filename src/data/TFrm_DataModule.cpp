/*
 * Holds the ledger connection, its three transactions and every dataset the windows use, and gives
 * the datasets their SQL in the constructor. The six lookup lists are set up through setUpLookup,
 * the expense, collection and settings tables through StatementText, and the two lists through
 * setUpList with their joined selects. connectLedger swaps the open ledger file and brings its
 * schema up to date, leaving the connection closed on a failed update. The constructor publishes
 * the module in Frm_DataModule, and the destructor clears it only while it still points here.
 */
#include "TFrm_DataModule.h"

#include "DataError.h"
#include "DatabaseFiles.h"
#include "LedgerSchema.h"
#include "LedgerStore.h"
#include "StatementText.h"

// Null until a module finishes construction, and null again once that module is destroyed.
TFrm_DataModule *Frm_DataModule = nullptr;

namespace {

// ID must stay first, because StatementText::update treats the first entry as the key. Each name
// also becomes its own parameter name in the insert and update text.
const QStringList ExpenseColumns = {
    QStringLiteral("ID"), QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"), QStringLiteral("HARCAMA_BIRIMI"),
    QStringLiteral("HARCAMA_TURU"), QStringLiteral("HARCAMA_ALT_TURU"), QStringLiteral("ODEME_ARACI"),
    QStringLiteral("PARA_BIRIMI"), QStringLiteral("HARCAMA"), QStringLiteral("TAKSIT_ID"),
    QStringLiteral("ODEME_TARIHI"), QStringLiteral("ODENDI"), QStringLiteral("VGUN"), QStringLiteral("VAY"),
    QStringLiteral("VYIL"),
};

// The same rule as for the expense columns applies: ID comes first, and every name doubles as its
// parameter.
const QStringList CollectionColumns = {
    QStringLiteral("ID"), QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"), QStringLiteral("TAHSILAT_BIRIMI"),
    QStringLiteral("KIMDEN"), QStringLiteral("TAHSILAT"), QStringLiteral("PARA_BIRIMI"), QStringLiteral("ODEME_ARACI"),
    QStringLiteral("TAHSILAT_TURU"), QStringLiteral("TAKSIT_ID"), QStringLiteral("ODEME_TARIHI"),
    QStringLiteral("ODENDI"), QStringLiteral("VGUN"), QStringLiteral("VAY"), QStringLiteral("VYIL"),
};

// These are the columns of TANIMLAR, written through Tbl_Tanimlar. ID is first for the same
// reason.
const QStringList SettingsColumns = {
    QStringLiteral("ID"), QStringLiteral("PARA_ONDALIK"), QStringLiteral("MIKTAR_ONDALIK"), QStringLiteral("SALAN1"),
    QStringLiteral("SALAN2"), QStringLiteral("SALAN3"), QStringLiteral("SALAN4"), QStringLiteral("SALAN5"),
    QStringLiteral("SALAN6"), QStringLiteral("SALAN7"), QStringLiteral("BALAN1"), QStringLiteral("BALAN2"),
    QStringLiteral("BALAN3"), QStringLiteral("MESAJ"), QStringLiteral("FIRMA"), QStringLiteral("PARA_BIRIMI"),
};

// A lookup list: ID and its name column, newest key last, written back row by row.
void setUpLookup(DataSet &ds, const QString &table, const QString &column, const QString &orderBy)
{
    // The select and the refresh share this head, so both read the same two columns. The select
    // appends the order clause, and the refresh appends a WHERE on the key.
    const QStringList select = {QStringLiteral("SELECT"), QStringLiteral("    ID,"), QStringLiteral("    %1").arg(column),
                                QStringLiteral("FROM"), QStringLiteral("    %1 ").arg(table)};
    ds.setSelectSql(select + QStringList{orderBy});
    ds.setRefreshSql(select + QStringList{QStringLiteral("WHERE"), QStringLiteral("    %1.ID = :OLD_ID").arg(table)});
    ds.setInsertSql({QStringLiteral("INSERT INTO %1(").arg(table), QStringLiteral("    ID,"), QStringLiteral("    %1").arg(column),
                     QStringLiteral(")"), QStringLiteral("VALUES("), QStringLiteral("    :ID,"), QStringLiteral("    :%1").arg(column),
                     QStringLiteral(")")});
    // Only the name column is rewritten. The key stays as it was, and the row is found by its old
    // ID.
    ds.setUpdateSql({QStringLiteral("UPDATE %1").arg(table), QStringLiteral("SET "),
                     QStringLiteral("    %1 = :%1").arg(column), QStringLiteral("WHERE"), QStringLiteral("    ID = :OLD_ID")});
    ds.setDeleteSql(StatementText::deleteFrom(table));
    // New rows are keyed from a generator named after the table: TBL_ODEME_ARACI uses
    // GEN_TBL_ODEME_ARACI_ID.
    ds.setGenerator(QStringLiteral("ID"), QStringLiteral("GEN_%1_ID").arg(table));
}

// A list: reads rows with the lookup names joined in and deletes single rows.
void setUpList(DataSet &ds, const QString &table, const QStringList &select)
{
    // No insert or update statements are set, so these datasets only read and delete.
    ds.setSelectSql(select);
    // The key is qualified with the table name because the joined lookup tables carry ID columns
    // of their own.
    ds.setRefreshSql(select + QStringList{QStringLiteral(" where %1.ID = :OLD_ID").arg(table)});
    ds.setDeleteSql(StatementText::deleteFrom(table));
}

} // namespace

QStringList TFrm_DataModule::expenseListSql()
{
    // Left joins keep an expense whose lookup key is null or has no match. The lookup name columns
    // of that row then come back null.
    return {
        QStringLiteral("select TBL_HARCAMA.ID, "),
        QStringLiteral(" TBL_HARCAMA.TARIH,TBL_HARCAMA.ACIKLAMA,TBL_HARCAMA.PARA_BIRIMI, "),
        QStringLiteral(" TBL_HARCAMA.HARCAMA,TBL_HARCAMA.ODEME_TARIHI,TBL_HARCAMA.ODENDI,TBL_HARCAMA.TAKSIT_ID, "),
        QStringLiteral(" TBL_HARCAMA.VGUN,TBL_HARCAMA.VAY,TBL_HARCAMA.VYIL,"),
        QStringLiteral(" tbl_harcama_birimi.harcama_birimi,"),
        QStringLiteral(" tbl_harcama_turu.harcama_turu,"),
        QStringLiteral(" tbl_harcama_alt_turu.harcama_alt_turu,"),
        QStringLiteral(" tbl_odeme_araci.odeme_araci"),
        QStringLiteral(" from TBL_HARCAMA"),
        QStringLiteral(" left join tbl_harcama_birimi on (tbl_harcama.harcama_birimi = tbl_harcama_birimi.id) "),
        QStringLiteral(" left join tbl_harcama_turu on (tbl_harcama.harcama_turu = tbl_harcama_turu.id)  "),
        QStringLiteral(" left join tbl_harcama_alt_turu on (tbl_harcama.harcama_alt_turu = tbl_harcama_alt_turu.id) "),
        QStringLiteral(" left join tbl_odeme_araci on (tbl_harcama.odeme_araci = tbl_odeme_araci.id)  "),
    };
}

QStringList TFrm_DataModule::collectionListSql()
{
    // Joined the same way as the expense list: a collection without a type, payment means or unit
    // still appears, with null names.
    return {
        QStringLiteral("select TBL_TAHSILAT.ID, "),
        QStringLiteral(" TBL_TAHSILAT.TARIH,TBL_TAHSILAT.ACIKLAMA,TBL_TAHSILAT.PARA_BIRIMI, "),
        QStringLiteral(" TBL_TAHSILAT_BIRIMI.TAHSILAT_BIRIMI,"),
        QStringLiteral(" TBL_TAHSILAT.TAHSILAT,TBL_TAHSILAT.ODEME_TARIHI,TBL_TAHSILAT.ODENDI,TBL_TAHSILAT.TAKSIT_ID, "),
        QStringLiteral(" TBL_TAHSILAT.KIMDEN,TBL_TAHSILAT.VGUN,TBL_TAHSILAT.VAY,TBL_TAHSILAT.VYIL, "),
        QStringLiteral(" TBL_TAHSILAT_TURU.TAHSILAT_TURU,"),
        QStringLiteral(" tbl_odeme_araci.odeme_araci"),
        QStringLiteral(" from TBL_TAHSILAT"),
        QStringLiteral(" left join TBL_TAHSILAT_TURU on (TBL_TAHSILAT.TAHSILAT_TURU = TBL_TAHSILAT_TURU.id)  "),
        QStringLiteral(" left join tbl_odeme_araci on (TBL_TAHSILAT.odeme_araci = tbl_odeme_araci.id)  "),
        QStringLiteral(" left join TBL_TAHSILAT_BIRIMI on (TBL_TAHSILAT.TAHSILAT_BIRIMI = TBL_TAHSILAT_BIRIMI.id)  "),
    };
}

// Lookups and Tbl_Tanimlar are bound to Transaction2; the cards, Tbl_Rapor and Tbl_Tmp to
// Transaction; the lists to Transaction1. Members are declared with the connection and
// transactions first, so these are built before any dataset that uses them.
TFrm_DataModule::TFrm_DataModule(QObject *parent)
    : QObject(parent),
      Database(QStringLiteral("Database")),
      Transaction(Database, QStringLiteral("Transaction")),
      Transaction1(Database, QStringLiteral("Transaction1")),
      Transaction2(Database, QStringLiteral("Transaction2")),
      Tbl_HarcamaBirimi(QStringLiteral("Tbl_HarcamaBirimi"), Transaction2, this),
      Tbl_HarcamaTuru(QStringLiteral("Tbl_HarcamaTuru"), Transaction2, this),
      Tbl_HarcamaAltTuru(QStringLiteral("Tbl_HarcamaAltTuru"), Transaction2, this),
      Tbl_OdemeAraci(QStringLiteral("Tbl_OdemeAraci"), Transaction2, this),
      Tbl_TahsilatBirimi(QStringLiteral("Tbl_TahsilatBirimi"), Transaction2, this),
      Tbl_TahsilatTuru(QStringLiteral("Tbl_TahsilatTuru"), Transaction2, this),
      Tbl_HarcamaKarti(QStringLiteral("Tbl_HarcamaKarti"), Transaction, this),
      Tbl_TahsilatKarti(QStringLiteral("Tbl_TahsilatKarti"), Transaction, this),
      Tbl_Harcama_Listesi(QStringLiteral("Tbl_Harcama_Listesi"), Transaction1, this),
      Tbl_Tahsilat_Listesi(QStringLiteral("Tbl_Tahsilat_Listesi"), Transaction1, this),
      Tbl_Rapor(QStringLiteral("Tbl_Rapor"), Transaction, this),
      Tbl_Tanimlar(QStringLiteral("Tbl_Tanimlar"), Transaction2, this),
      Tbl_Tmp(QStringLiteral("Tbl_Tmp"), Transaction, this)
{
    setObjectName(QStringLiteral("Frm_DataModule"));
    // The two sides spell the order clause differently. SQL keywords ignore letter case, so both
    // sort by key in ascending order.
    const QString expenseSide = QStringLiteral("ORDER BY ID");
    const QString collectionSide = QStringLiteral("order by id");
    setUpLookup(Tbl_HarcamaBirimi, QStringLiteral("TBL_HARCAMA_BIRIMI"), QStringLiteral("HARCAMA_BIRIMI"), expenseSide);
    setUpLookup(Tbl_HarcamaTuru, QStringLiteral("TBL_HARCAMA_TURU"), QStringLiteral("HARCAMA_TURU"), expenseSide);
    setUpLookup(Tbl_HarcamaAltTuru, QStringLiteral("TBL_HARCAMA_ALT_TURU"), QStringLiteral("HARCAMA_ALT_TURU"), expenseSide);
    setUpLookup(Tbl_OdemeAraci, QStringLiteral("TBL_ODEME_ARACI"), QStringLiteral("ODEME_ARACI"), expenseSide);
    setUpLookup(Tbl_TahsilatBirimi, QStringLiteral("TBL_TAHSILAT_BIRIMI"), QStringLiteral("TAHSILAT_BIRIMI"), collectionSide);
    setUpLookup(Tbl_TahsilatTuru, QStringLiteral("TBL_TAHSILAT_TURU"), QStringLiteral("TAHSILAT_TURU"), collectionSide);
    using StatementText::configureTableDataSet;
    configureTableDataSet(Tbl_HarcamaKarti, QStringLiteral("SELECT * FROM TBL_HARCAMA"), QStringLiteral("TBL_HARCAMA"),
                          ExpenseColumns, QStringLiteral("GEN_TBL_HARCAMA_ID"));
    configureTableDataSet(Tbl_TahsilatKarti, QStringLiteral("SELECT * FROM TBL_TAHSILAT"), QStringLiteral("TBL_TAHSILAT"),
                          CollectionColumns, QStringLiteral("GEN_TBL_TAHSILAT_ID"));
    configureTableDataSet(Tbl_Tanimlar, QStringLiteral("SELECT * FROM TANIMLAR"), QStringLiteral("TANIMLAR"),
                          SettingsColumns, QStringLiteral("GEN_TANIMLAR_ID"));
    setUpList(Tbl_Harcama_Listesi, QStringLiteral("TBL_HARCAMA"), expenseListSql());
    setUpList(Tbl_Tahsilat_Listesi, QStringLiteral("TBL_TAHSILAT"), collectionListSql());
    // The module is published only after every dataset has its statements. Tbl_Rapor and Tbl_Tmp
    // get no SQL here.
    Frm_DataModule = this;
}

TFrm_DataModule::~TFrm_DataModule()
{
    // The check keeps the destruction of an older module from unsetting a newer one.
    if (Frm_DataModule == this)
        Frm_DataModule = nullptr;
}

void TFrm_DataModule::applySettings(const DatabaseSettings &settings)
{
    Database.useSettings(settings);
}

void TFrm_DataModule::connectLedger(const QString &databaseFolder, const QString &ledgerBaseName)
{
    // Closing first lets one module move from one company's ledger to another. The file name is
    // then built from the folder and the base name.
    Database.disconnect();
    Database.setDatabaseName(DatabaseFiles::ledgerFile(databaseFolder, ledgerBaseName));
    try {
        Database.connect();
    } catch (const DbError &error) {
        // A failed open is rethrown as LedgerStore's error for this folder, naming the file. Only
        // the folder is filled in the settings passed here.
        throw LedgerStore::forFolder(DatabaseSettings{databaseFolder, {}, {}, false})
            ->openFailure(error, Database.databaseName(), QStringLiteral("Firmanın veri tabanı dosyası"));
    }
    // Before any window reads it: a ledger of an older version is brought up to date, one
    // newer than the program is refused. Either way a ledger the windows cannot use is
    // not left open.
    try {
        LedgerSchema::bringUpToDate(Database, QStringLiteral("Firmanın veri tabanı"));
    } catch (...) {
        // Any failure of the schema step, DbError or not, closes the connection and is rethrown
        // unchanged. A failing close is swallowed, so the caller sees the schema error.
        try {
            Database.disconnect();
        } catch (const DbError &) {
            // The refusal is the error to tell.
        }
        throw;
    }
}
