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

bool GridExport::exportToExcel(QWidget *window, DataGrid &grid)
{
    return ExcelExport::exportToExcel(window, [&grid]() -> std::unique_ptr<XlsTableSource> {
        // A list may still be reading its rows in the background: the file gets all of them.
        grid.model().loadAllRows();
        return std::make_unique<GridTableSource>(grid);
    });
}
