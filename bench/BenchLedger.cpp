#include "BenchLedger.h"

#include "DataGrid.h"
#include "DatabaseSettings.h"
#include "DatabaseSetup.h"
#include "TFrm_DataModule.h"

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
    list.close();
    list.clearSelectSql();
    for (const QString &line : TFrm_DataModule::expenseListSql())
        list.addSelectLine(line);
    list.addSelectLine(QStringLiteral(" where 1=1"));
    list.open();
}

void setUpBenchExpenseGrid(DataGrid &grid)
{
    const auto column = [](const char *caption, const char *field, int width) {
        return GridColumn{.caption = QString::fromUtf8(caption), .fieldName = QString::fromUtf8(field), .width = width};
    };
    QList<GridColumn> columns = {
        column("Tarih", "TARIH", 80), column("Açıklama", "ACIKLAMA", 174), column("Harcama", "HARCAMA", 85),
        column("Para Birimi", "PARA_BIRIMI", 54), column("Harcama Birimi", "HARCAMA_BIRIMI", 150),
        column("Harcama Türü", "HARCAMA_TURU", 150), column("Harcama Alt Türü", "HARCAMA_ALT_TURU", 150),
        column("Ödeme Aracı", "ODEME_ARACI", 120), column("Ödeme Tarihi", "ODEME_TARIHI", 79),
        column("Ödendi", "ODENDI", 39),
    };
    columns.last().checkBox = true;
    grid.setColumns(columns);
    grid.setSummaries({
        {.column = 2, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")},
        {.column = 0, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral(" ,0")},
    });
}
