/*
 * Shared setup for the benchmarks: `makeBenchLedger` creates a database folder with demo rows
 * through `setUpDatabaseFolder`, and `connectBenchLedger` then attaches a data module to it as
 * SYSDBA with an empty password. Only after that can `openBenchExpenseList` run the expense list
 * statement on the module's `Tbl_Harcama_Listesi`.
 */
#include "BenchLedger.h"

#include "DataGrid.h"
#include "DatabaseSettings.h"
#include "DatabaseSetup.h"
#include "TFrm_DataModule.h"
#include "TFrm_Harcama_Liste.h"

#include <QDir>

QString makeBenchLedger(int rows, const QString &folder)
{
    SetupOptions options;
    options.folder = folder;
    options.user = QStringLiteral("bench");
    options.password = QStringLiteral("bench-password");
    options.demoRows = rows;
    return setUpDatabaseFolder(options).ledgerName;
}

void connectBenchLedger(TFrm_DataModule &module, const QString &folder, const QString &ledgerName)
{
    module.applySettings(DatabaseSettings{folder, QStringLiteral("SYSDBA"), {}, false});
    module.connectLedger(QDir(folder).absolutePath(), ledgerName);
}

void openBenchExpenseList(TFrm_DataModule &module)
{
    DataSet &list = module.Tbl_Harcama_Listesi;
    // Closing and clearing first stops the lines added below from being appended to a previous
    // statement.
    list.close();
    list.clearSelectSql();
    for (const QString &line : TFrm_DataModule::expenseListSql())
        list.addSelectLine(line);
    // A condition that holds for every row, placed where the list window's filter clauses would
    // follow.
    list.addSelectLine(QStringLiteral(" where 1=1"));
    list.open();
}

void setUpBenchExpenseGrid(DataGrid &grid)
{
    RecordList::setUpGrid(grid, expenseListDescription());
}
