#include "ListOpenBench.h"

#include "BenchLedger.h"
#include "RawFetch.h"
#include "Statement.h"
#include "TFrm_DataModule.h"

#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <vector>

namespace {

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

QString listStatement()
{
    return (TFrm_DataModule::expenseListSql() << QStringLiteral(" where 1=1")).join(u'\n');
}

// Reads every row once without keeping any, so that the engine's page cache is as full
// before the memory is measured as it is after.
void warmPageCache(TFrm_DataModule &module)
{
    Statement statement;
    statement.prepare(module.Database, module.Transaction1, listStatement());
    statement.bind(module.Transaction1, [](const QString &) { return QVariant(); });
    statement.openCursor(module.Transaction1);
    while (statement.fetch()) {
    }
}

double programOpenMs(TFrm_DataModule &module)
{
    QElapsedTimer timer;
    timer.start();
    openBenchExpenseList(module);
    module.Tbl_Harcama_Listesi.fetchAll();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

ListOpenFigures benchListOpen(int rows, const QString &workFolder)
{
    const QString ledgerName = makeBenchLedger(rows, workFolder);

    ListOpenFigures figures;
    figures.rows = rows;
    TFrm_DataModule module;
    connectBenchLedger(module, workFolder, ledgerName);

    // Memory first, before the reference's vectors have touched the heap.
    warmPageCache(module);
    malloc_trim(0);
    const double before = residentMb();
    programOpenMs(module);
    const double after = residentMb();
    figures.rssMb = after - before;
    const int count = std::max(1, module.Tbl_Harcama_Listesi.recordCount());
    figures.bytesPerRow = figures.rssMb * 1024.0 * 1024.0 / count;
    figures.storeBytesPerRow = static_cast<double>(module.Tbl_Harcama_Listesi.memoryUsed()) / count;
    module.Tbl_Harcama_Listesi.close();
    malloc_trim(0);

    // Times: the best of several alternating runs, both on a warm page cache.
    std::vector<double> program, raw;
    for (int i = 0; i < 3; ++i) {
        raw.push_back(rawFetchMs(module, listStatement()));
        program.push_back(programOpenMs(module));
        module.Tbl_Harcama_Listesi.close();
    }
    figures.programMs = *std::min_element(program.begin(), program.end());
    figures.rawMs = *std::min_element(raw.begin(), raw.end());
    module.Database.disconnect();
    return figures;
}
