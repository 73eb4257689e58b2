/*
 * Times the search window for a set of words against one plain CONTAINING statement fetched
 * through RawCursor. searchInWindow builds and shows TFrm_Arama and runs a local event loop. A 1
 * ms pulse detects when the first rows are both in the model and painted, then records the longest
 * gap between ticks. A second timer ends the loop once the reading has finished and every row is
 * fetched. benchSearch warms both ways once, then runs three raw-then-window pairs, keeping the
 * best times, the worst stall, and the first run's count.
 */
#include "SearchBench.h"

#include "BenchLedger.h"
#include "DataGrid.h"
#include "GridModel.h"
#include "GridRowSource.h"
#include "PaintWatch.h"
#include "RawFetch.h"
#include "TFrm_Arama.h"
#include "TFrm_DataModule.h"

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
    // A negative value means no rows have been seen painted yet; the pulse and the completion
    // check both test for it.
    double firstRowsMs = -1;
    double maxStallMs = 0;
    double completeMs = 0;
    int found = 0;
};

// From the Enter in a search box: the window made and shown on the words, until its
// footer has counted every result.
WindowRun searchInWindow(const QString &words)
{
    WindowRun run;
    QElapsedTimer clock;
    clock.start();
    auto *window = new TFrm_Arama(words);
    window->show();
    GridModel &model = window->cxGrid1->model();
    PaintWatch paint(clock);
    // Only the middle band's viewport is watched for paints.
    window->cxGrid1->bandView(GridBand::Middle)->viewport()->installEventFilter(&paint);

    // The event loop's pulse: a tick every millisecond, the first one that finds rows on
    // the screen, and from then on the longest gap between two (as the list window's
    // figure: the wait while the rest is read).
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    pulse.setInterval(1);
    qint64 lastTick = clock.nsecsElapsed();
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (run.firstRowsMs >= 0)
            run.maxStallMs = std::max(run.maxStallMs, static_cast<double>(now - lastTick) / 1e6);
        lastTick = now;
        if (run.firstRowsMs < 0 && model.rowCount() > 0 && paint.paintedMs >= 0)
            run.firstRowsMs = static_cast<double>(now) / 1e6;
    });
    pulse.start();

    QEventLoop loop;
    QTimer check;
    // Completion also requires the first rows to have been seen, so completeMs is never earlier
    // than firstRowsMs.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!model.isReading() && window->cxGrid1->rowSource()->fetchedAll() && run.firstRowsMs >= 0) {
            run.completeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    check.start(1);
    loop.exec();
    run.found = window->cxGrid1->rowCount();
    window->close();
    delete window;
    return run;
}

// The plain statement a program without our folding would run: every word CONTAINING in
// any of the searched columns, the names joined in.
QString containingStatement(const QStringList &words)
{
    // Each word must appear in at least one of the columns. For example, the words a and b over X
    // and Y give (X containing 'a' or Y containing 'a') and (X containing 'b' or Y containing
    // 'b').
    const auto anyOf = [&](const QStringList &columns) {
        QStringList all;
        for (const QString &word : words) {
            QStringList one;
            for (const QString &column : columns)
                one << QStringLiteral("%1 containing '%2'").arg(column, word);
            all << u'(' + one.join(QStringLiteral(" or ")) + u')';
        }
        return all.join(QStringLiteral(" and "));
    };
    return QStringLiteral(
               "select 'Harcama', h.ID, h.TARIH, h.ACIKLAMA, h.HARCAMA, h.PARA_BIRIMI, h.ODENDI from TBL_HARCAMA h"
               " left join TBL_HARCAMA_TURU t on h.HARCAMA_TURU = t.ID"
               " left join TBL_HARCAMA_ALT_TURU a on h.HARCAMA_ALT_TURU = a.ID"
               " left join TBL_ODEME_ARACI o on h.ODEME_ARACI = o.ID where %1"
               " union all"
               " select 'Tahsilat', c.ID, c.TARIH, c.ACIKLAMA, c.TAHSILAT, c.PARA_BIRIMI, c.ODENDI from TBL_TAHSILAT c"
               " left join TBL_TAHSILAT_TURU t on c.TAHSILAT_TURU = t.ID"
               " left join TBL_ODEME_ARACI o on c.ODEME_ARACI = o.ID where %2")
        .arg(anyOf({QStringLiteral("h.ACIKLAMA"), QStringLiteral("t.HARCAMA_TURU"), QStringLiteral("a.HARCAMA_ALT_TURU"),
                    QStringLiteral("o.ODEME_ARACI")}),
             anyOf({QStringLiteral("c.ACIKLAMA"), QStringLiteral("c.KIMDEN"), QStringLiteral("t.TAHSILAT_TURU"),
                    QStringLiteral("o.ODEME_ARACI")}));
}

double rawContainingMs(TFrm_DataModule &module, const QString &statement, int &found)
{
    QElapsedTimer clock;
    clock.start();
    RawCursor cursor(module, module.Transaction1, statement);
    found = 0;
    while (cursor.next()) {
        (void)cursor.text(3);
        ++found;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

SearchFigures benchSearch(int rows, const QString &words, const QString &workFolder)
{
    const QString ledgerName = makeBenchLedger(rows, workFolder);
    TFrm_DataModule module;
    connectBenchLedger(module, workFolder, ledgerName);

    SearchFigures figures;
    figures.rows = rows;
    figures.words = words;
    // Runs of spaces produce no empty words.
    const QString statement = containingStatement(words.split(u' ', Qt::SkipEmptyParts));
    // A first run of each fills the engine's page cache.
    searchInWindow(words);
    rawContainingMs(module, statement, figures.rawFound);
    std::vector<WindowRun> runs;
    std::vector<double> raw;
    for (int i = 0; i < 3; ++i) {
        raw.push_back(rawContainingMs(module, statement, figures.rawFound));
        // Frees the heap the previous run released back to the system before the window is timed.
        malloc_trim(0);
        runs.push_back(searchInWindow(words));
    }
    figures.rawMs = *std::min_element(raw.begin(), raw.end());
    // The minimums start from the first run, so its found count is the one reported, while
    // rawFound comes from the last raw run.
    figures.firstRowsMs = runs.front().firstRowsMs;
    figures.completeMs = runs.front().completeMs;
    figures.found = runs.front().found;
    for (const WindowRun &run : runs) {
        figures.firstRowsMs = std::min(figures.firstRowsMs, run.firstRowsMs);
        figures.completeMs = std::min(figures.completeMs, run.completeMs);
        figures.maxStallMs = std::max(figures.maxStallMs, run.maxStallMs);
    }
    module.Database.disconnect();
    return figures;
}
