#include "ListWindowBench.h"

#include "BenchLedger.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "GridModel.h"
#include "PaintWatch.h"
#include "RawFetch.h"
#include "TFrm_DataModule.h"
#include "TFrm_Harcama_Liste.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <vector>

namespace {

struct WindowRun
{
    double firstPaintMs = 0;
    double maxStallMs = 0;
    double footerMs = 0;
    QString statement;
};

// From the click: the window made and shown on the current month, as the main window's
// button does, then at once on every date, as a bookkeeper widening the range does.
WindowRun openWindowOnEveryRow()
{
    WindowRun run;
    QElapsedTimer clock;
    clock.start();
    auto *window = new TFrm_Harcama_Liste;
    window->show();
    window->Tbl_Sorgu.edit();
    window->Tbl_Sorgu.field(QStringLiteral("FTARIH")).setValue(QDate(1900, 1, 1));
    window->Tbl_Sorgu.field(QStringLiteral("STARIH")).setValue(QDate(2100, 12, 31));
    window->cxButton1Click();
    run.statement = window->list().selectSql().join(u'\n');

    GridModel &model = window->cxGrid1->model();
    PaintWatch paint(clock);
    window->cxGrid1->bandView(GridBand::Middle)->viewport()->installEventFilter(&paint);

    // The event loop's pulse: a tick every millisecond, and the longest gap between two
    // once the first rows are on the screen.
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    pulse.setInterval(1);
    qint64 lastTick = clock.nsecsElapsed();
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (paint.paintedMs >= 0)
            run.maxStallMs = std::max(run.maxStallMs, static_cast<double>(now - lastTick) / 1e6);
        lastTick = now;
    });
    pulse.start();

    QEventLoop loop;
    const auto complete = [&] { return !model.isReading() && window->list().fetchedAll() && paint.paintedMs >= 0; };
    QObject::connect(&model, &GridModel::footerChanged, &loop, [&] {
        if (complete() && run.footerMs == 0)
            run.footerMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (complete() && run.footerMs > 0)
            loop.quit();
    });
    check.start(5);
    loop.exec();
    run.firstPaintMs = paint.paintedMs;
    window->close();
    delete window;
    return run;
}

} // namespace

ListWindowFigures benchListWindow(int rows, const QString &workFolder)
{
    const QString ledgerName = makeBenchLedger(rows, workFolder);
    TFrm_DataModule module;
    connectBenchLedger(module, workFolder, ledgerName);

    ListWindowFigures figures;
    figures.rows = rows;
    // A first run fills the engine's page cache and gives the statement to compare with.
    const WindowRun warm = openWindowOnEveryRow();
    std::vector<WindowRun> runs;
    std::vector<double> raw;
    for (int i = 0; i < 3; ++i) {
        raw.push_back(rawFetchMs(module, warm.statement));
        // The reference leaves a million freed strings behind; glibc would sort them out
        // at the window's first allocation and charge it to the window.
        malloc_trim(0);
        runs.push_back(openWindowOnEveryRow());
    }
    figures.rawMs = *std::min_element(raw.begin(), raw.end());
    figures.firstPaintMs = runs.front().firstPaintMs;
    figures.footerMs = runs.front().footerMs;
    for (const WindowRun &run : runs) {
        figures.firstPaintMs = std::min(figures.firstPaintMs, run.firstPaintMs);
        figures.footerMs = std::min(figures.footerMs, run.footerMs);
        // The stall is the worst seen, not the best.
        figures.maxStallMs = std::max(figures.maxStallMs, run.maxStallMs);
    }
    module.Database.disconnect();
    return figures;
}
