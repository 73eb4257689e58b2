#pragma once

#include "Connection.h"
#include "DataSet.h"
#include "Query.h"
#include "Transaction.h"

#include <QObject>

struct DatabaseSettings;

// The ledger module: one connection to the chosen company's ledger and three
// transactions that keep the cards (Transaction), the lists (Transaction1) and the
// lookup lists (Transaction2) apart, with every dataset the windows read and write the
// ledger through, and the scratch query.
class TFrm_DataModule : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule(QObject *parent = nullptr);
    ~TFrm_DataModule() override;

    Connection Database;
    ::Transaction Transaction;    // cards, the shared report dataset and the scratch query
    ::Transaction Transaction1;   // the two lists
    ::Transaction Transaction2;   // the lookup lists and the ledger settings

    DataSet Tbl_HarcamaBirimi;
    DataSet Tbl_HarcamaTuru;
    DataSet Tbl_HarcamaAltTuru;
    DataSet Tbl_OdemeAraci;
    DataSet Tbl_TahsilatBirimi;
    DataSet Tbl_TahsilatTuru;
    DataSet Tbl_HarcamaKarti;
    DataSet Tbl_TahsilatKarti;
    DataSet Tbl_Harcama_Listesi;
    DataSet Tbl_Tahsilat_Listesi;
    DataSet Tbl_Rapor;
    DataSet Tbl_Tanimlar;
    Query Tbl_Tmp;

    void applySettings(const DatabaseSettings &settings);
    // Closes the ledger connection and opens the company's ledger file, whose base name
    // the catalogue keeps in DATA_YOL, bringing a ledger of an older schema up to date
    // first (LedgerSchema). A ledger that cannot be opened, brought up to date, or is newer
    // than the program throws DataError and is left closed.
    void connectLedger(const QString &databaseFolder, const QString &ledgerBaseName);

    // The statements the lists open with, shared with the benchmark.
    static QStringList expenseListSql();
    static QStringList collectionListSql();
};

extern TFrm_DataModule *Frm_DataModule;
