#pragma once

#include <QString>

class DataGrid;
class TFrm_DataModule;

// A database folder with a generated ledger of `rows` expenses (and a quarter as many
// collections), and the ledger module connected to it, as after a login.
// Returns the ledger's base name.
QString makeBenchLedger(int rows, const QString &folder);
void connectBenchLedger(TFrm_DataModule &module, const QString &folder, const QString &ledgerName);

// Opens the expense list's statement in Tbl_Harcama_Listesi, as the list window does with
// no filter filled in.
void openBenchExpenseList(TFrm_DataModule &module);

// The expense list's columns and footer, as the list window sets up its grid.
void setUpBenchExpenseGrid(DataGrid &grid);
