#include "GridExport.h"

#include "DataGrid.h"
#include "ExcelExport.h"
#include "GridModel.h"
#include "GridTableSource.h"

QString GridExport::xlsFileName(const QString &chosen)
{
    return ExcelExport::xlsFileName(chosen);
}

bool GridExport::writeXls(DataGrid &grid, const QString &fileName, const XlsWriter::Progress &progress)
{
    // A list may still be reading its rows in the background: the file gets all of them.
    grid.model().loadAllRows();
    GridTableSource table(grid);
    return XlsWriter::write(fileName, table, progress);
}

ExcelExport::TableMaker GridExport::tableOf(DataGrid &grid)
{
    return [&grid]() -> std::unique_ptr<XlsTableSource> {
        // A list may still be reading its rows in the background: the file gets all of them.
        grid.model().loadAllRows();
        return std::make_unique<GridTableSource>(grid);
    };
}

bool GridExport::exportToExcel(QWidget *window, DataGrid &grid, const PrintHeading &heading)
{
    return ExcelExport::exportToExcel(window, tableOf(grid), heading);
}
