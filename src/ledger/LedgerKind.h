#pragma once

#include <QString>

class DataSet;
class TFrm_DataModule;

// The two kinds of ledger record, and what the windows that work on either reach them
// through: the table, the card dataset and the list dataset of the ledger module.
enum class LedgerKind { Expense, Collection };

struct LedgerTables
{
    QString table;                      // "TBL_HARCAMA"
    DataSet TFrm_DataModule::*card;     // Tbl_HarcamaKarti
    DataSet TFrm_DataModule::*list;     // Tbl_Harcama_Listesi
};

const LedgerTables &ledgerTables(LedgerKind kind);
// The datasets of the ledger module in use.
DataSet &cardDataSet(LedgerKind kind);
DataSet &listDataSet(LedgerKind kind);
