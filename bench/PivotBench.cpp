#include "PivotBench.h"

#include "BenchLedger.h"
#include "DataSet.h"
#include "FbApi.h"
#include "PivotGrid.h"
#include "PivotView.h"
#include "RawFetch.h"
#include "TFrm_DataModule.h"
#include "TFrm_HarcamaRapor2.h"
#include "Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Firebird;

namespace {

constexpr int BenchYear = 2023;

// A year of expenses written by the database itself: a day of the year, a unit, a type
// and an amount of up to a thousand lira for each, in Turkish lira, half of them paid.
void addYearOfExpenses(TFrm_DataModule &module, int rows)
{
    const QString sql = QStringLiteral(
        "execute block as\n"
        "declare i integer = 0;\n"
        "declare d date;\n"
        "begin\n"
        "  while (i < %1) do\n"
        "  begin\n"
        "    d = dateadd(mod(i * 7919, 365) day to date '%2-01-01');\n"
        "    insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA_BIRIMI, HARCAMA_TURU, ODEME_ARACI, PARA_BIRIMI,\n"
        "      HARCAMA, TAKSIT_ID, ODEME_TARIHI, ODENDI)\n"
        "    values (gen_id(GEN_TBL_HARCAMA_ID, 1), :d, 'Ölçüm kaydı', 1 + mod(:i, 3), 1 + mod(:i, 5), 1, 'TL',\n"
        "      (mod(:i * 37, 100000) + 1) / 100.00, 0, dateadd(mod(:i, 60) day to :d), mod(:i, 2));\n"
        "    i = i + 1;\n"
        "  end\n"
        "end")
                            .arg(rows)
                            .arg(BenchYear);
    ::Transaction t(module.Database, QStringLiteral("bench"));
    module.Database.executeImmediate(t, sql);
    t.commit();
}

struct RawRow
{
    long long amount = 0;
    short month = 0;
    int date = 0;
    std::string name;
};

// The reference: the report's statement fetched through the OO API into plain vectors,
// what any program must at least do to have the year's rows in memory.
double rawFetchMs(TFrm_DataModule &module, const QString &statement, int &rowCount)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<RawRow> rows;
    FbApi::call([&] {
        RawCursor cursor(module, module.Transaction, statement);
        while (cursor.next()) {
            RawRow r;
            r.amount = cursor.number(0);
            r.month = static_cast<short>(cursor.number(1));
            r.date = static_cast<int>(cursor.number(2));
            r.name = cursor.text(3);
            rows.push_back(std::move(r));
        }
    });
    rowCount = static_cast<int>(rows.size());
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The statement with the year written in, as the raw reference runs it.
QString literalStatement(const QStringList &lines)
{
    return lines.join(u'\n').replace(QStringLiteral(":p5"), QString::number(BenchYear)).replace(QStringLiteral(":p3"), QStringLiteral("'TL'"));
}

struct ProgramRun
{
    double ms = 0;
    double maxStallMs = 0;
};

// From the click on "Listele" until the grid has painted the year's sums and totals.
ProgramRun listYear(TFrm_HarcamaRapor2 &window)
{
    PivotGrid &grid = *window.cxDBPivotGrid1;
    ProgramRun run;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    pulse.setInterval(1);
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        run.maxStallMs = std::max(run.maxStallMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.start();
    });
    QEventLoop loop;
    bool done = false;
    const auto connection = QObject::connect(&grid, &PivotGrid::busyChanged, [&](bool busy) {
        if (!busy) {
            done = true;
            loop.quit();
        }
    });
    clock.start();
    sinceTick.start();
    pulse.start();
    window.cxButton1->click();
    if (!done)
        loop.exec();
    // Shown: the cells and both headers painted with the new sums.
    grid.view()->viewport()->repaint();
    grid.view()->rowHeader()->repaint();
    grid.view()->columnHeader()->repaint();
    run.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    pulse.stop();
    QObject::disconnect(connection);
    return run;
}

} // namespace

PivotFigures benchPivot(int rows, const QString &workFolder)
{
    const QString ledgerName = makeBenchLedger(100, workFolder);
    PivotFigures figures;
    TFrm_DataModule module;
    connectBenchLedger(module, workFolder, ledgerName);
    addYearOfExpenses(module, rows);

    auto *window = new TFrm_HarcamaRapor2;
    window->resize(1280, 900);
    window->Tbl_Sorgu.edit();
    window->Tbl_Sorgu.field(QStringLiteral("YIL")).setValue(BenchYear);
    window->Tbl_Sorgu.post();
    window->show();
    listYear(*window);   // the first run warms the page cache
    const QString statement = literalStatement(module.Tbl_Rapor.selectSql());

    std::vector<double> program, raw, stalls;
    for (int i = 0; i < 3; ++i) {
        raw.push_back(rawFetchMs(module, statement, figures.rows));
        const ProgramRun run = listYear(*window);
        program.push_back(run.ms);
        stalls.push_back(run.maxStallMs);
    }
    figures.programMs = *std::min_element(program.begin(), program.end());
    figures.rawMs = *std::min_element(raw.begin(), raw.end());
    figures.maxStallMs = *std::min_element(stalls.begin(), stalls.end());
    const std::shared_ptr<const PivotResult> result = window->cxDBPivotGrid1->result();
    if (!result || result->recordCount() != figures.rows)
        fprintf(stderr, "  (the grid added up %lld records, the statement gives %d)\n",
                result ? static_cast<long long>(result->recordCount()) : 0LL, figures.rows);
    window->close();
    delete window;
    module.Database.disconnect();
    return figures;
}
