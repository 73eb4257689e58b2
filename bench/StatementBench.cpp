/*
 * Times the statement window's "Listele" for one month of a generated ledger against fetching that
 * month's records straight through a raw cursor. benchStatement builds and connects the ledger,
 * opens the window, then runs three rounds. Each round times the raw fetch with joined names, the
 * same without names, the procedure alone, and the window's listing, and the fastest of each is
 * kept. fetchInto decodes every row into a RawRow, so the raw figures include holding the values
 * in memory. Last, the window's own report statement is rewritten to read the procedure without
 * parameters and timed once.
 */
#include "StatementBench.h"

#include "BenchLedger.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "FbApi.h"
#include "Formats.h"
#include "GridModel.h"
#include "RawFetch.h"
#include "TFrm_DataModule.h"
#include "TFrm_HarcamaTahsilat.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Firebird;

namespace {

// A fetched row as plain values: numbers and dates as integers, texts as strings.
struct RawRow
{
    // Null columns add nothing to numbers or texts; bit i of nulls marks column i null, and only
    // that mask tells which positions are missing.
    std::vector<long long> numbers;
    std::vector<std::string> texts;
    unsigned nulls = 0;
};

// Fetches every row of the statement into memory, decoding each column by its type.
void fetchInto(TFrm_DataModule &module, const QString &statement, std::vector<RawRow> &rows)
{
    // Rows are appended, never cleared, so two calls on one vector collect both statements' rows,
    // as rawFetchMs does.
    FbApi::call([&] {
        RawCursor cursor(module, module.Transaction1, statement);
        while (cursor.next()) {
            RawRow r;
            for (unsigned i = 0; i < cursor.columnCount(); ++i) {
                if (cursor.isNull(i))
                    r.nulls |= 1u << i;
                else if (cursor.isText(i))
                    r.texts.push_back(cursor.text(i));
                else
                    r.numbers.push_back(cursor.number(i));
            }
            rows.push_back(std::move(r));
        }
    });
}

QString sqlDate(const QDate &date)
{
    // The form used inside the statements' quotes, e.g. 1 March 2024 becomes '01.03.2024'.
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// The reference: the month's expenses and collections by their date indexes.
double rawFetchMs(TFrm_DataModule &module, const QDate &first, const QDate &last, bool withNames)
{
    // E.g. " between '01.02.2024' and '29.02.2024'", appended after each statement's "where
    // X.TARIH" below.
    const QString period = QStringLiteral(" between '%1' and '%2'").arg(sqlDate(first), sqlDate(last));
    QString expenses = QStringLiteral("select H.TARIH, H.HARCAMA, H.PARA_BIRIMI, H.ACIKLAMA, H.ODEME_TARIHI, H.ODENDI");
    QString collections = QStringLiteral("select C.TARIH, C.TAHSILAT, C.PARA_BIRIMI, C.ACIKLAMA, C.ODEME_TARIHI, C.ODENDI");
    // With names, left joins keep records whose unit, type or instrument has no match, with null
    // names. Without names the ids are fetched instead, so each statement has the same column
    // count in both cases.
    if (withNames) {
        expenses += QStringLiteral(", B.HARCAMA_BIRIMI, T.HARCAMA_TURU, A.HARCAMA_ALT_TURU, O.ODEME_ARACI from TBL_HARCAMA H"
                                   " left join TBL_HARCAMA_BIRIMI B on B.ID = H.HARCAMA_BIRIMI"
                                   " left join TBL_HARCAMA_TURU T on T.ID = H.HARCAMA_TURU"
                                   " left join TBL_HARCAMA_ALT_TURU A on A.ID = H.HARCAMA_ALT_TURU"
                                   " left join TBL_ODEME_ARACI O on O.ID = H.ODEME_ARACI");
        collections += QStringLiteral(", B.TAHSILAT_BIRIMI, T.TAHSILAT_TURU, O.ODEME_ARACI from TBL_TAHSILAT C"
                                      " left join TBL_TAHSILAT_BIRIMI B on B.ID = C.TAHSILAT_BIRIMI"
                                      " left join TBL_TAHSILAT_TURU T on T.ID = C.TAHSILAT_TURU"
                                      " left join TBL_ODEME_ARACI O on O.ID = C.ODEME_ARACI");
    } else {
        expenses += QStringLiteral(", H.HARCAMA_BIRIMI, H.HARCAMA_TURU, H.HARCAMA_ALT_TURU, H.ODEME_ARACI from TBL_HARCAMA H");
        collections += QStringLiteral(", C.TAHSILAT_BIRIMI, C.TAHSILAT_TURU, C.ODEME_ARACI from TBL_TAHSILAT C");
    }
    expenses += QStringLiteral(" where H.TARIH") + period;
    collections += QStringLiteral(" where C.TARIH") + period;

    // Only fetching and decoding are timed, not building the statements.
    QElapsedTimer timer;
    timer.start();
    std::vector<RawRow> rows;
    fetchInto(module, expenses, rows);
    fetchInto(module, collections, rows);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double fetchMs(TFrm_DataModule &module, const QString &statement)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<RawRow> rows;
    fetchInto(module, statement, rows);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// "Listele" on the month, every currency and paid state: from the click until the grid
// holds every line and the footer is complete.
double listMonth(TFrm_HarcamaTahsilat &window, const QDate &first, const QDate &last, int &lines)
{
    // The filter record is edited and posted before the click so that the button reads this month;
    // the two null values stand for every currency and every paid state.
    RecordSet &filter = window.Tbl_Sorgu;
    filter.edit();
    filter.field(QStringLiteral("FTARIH")).setValue(first);
    filter.field(QStringLiteral("STARIH")).setValue(last);
    filter.field(QStringLiteral("TARIH")).setValue(1);
    filter.field(QStringLiteral("PARA_BIRIMI")).setValue(QVariant());
    filter.field(QStringLiteral("ODEME")).setValue(QVariant());
    filter.post();

    DataGrid &grid = *window.cxGrid1;
    DataSet &report = Frm_DataModule->Tbl_Rapor;
    QElapsedTimer clock;
    clock.start();
    window.cxButton1->click();
    // Polls events at most 5 ms at a time until the report has every row and the grid's model has
    // stopped reading.
    while (!report.fetchedAll() || grid.model().isReading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asking for a footer cell completes the footer's count and sums inside the timed span.
    grid.footerText(2);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // The line count is read after the clock stops, so it costs nothing in the figure.
    lines = grid.rowCount();
    return ms;
}

} // namespace

StatementFigures benchStatement(int rows, const QString &workFolder)
{
    const QString ledgerName = makeBenchLedger(rows, workFolder);
    TFrm_DataModule module;
    connectBenchLedger(module, workFolder, ledgerName);
    Formats::setSettings(FormatSettings{});

    // The last whole month: the generated records reach back three years from today.
    const QDate today = QDate::currentDate();
    // E.g. today 15 March 2024: first is 1 February 2024, last is 1 March minus one day, 29
    // February 2024.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate last = first.addMonths(1).addDays(-1);

    StatementFigures figures;
    figures.rows = rows;
    auto *window = new TFrm_HarcamaTahsilat;
    window->show();   // lists this month once, as on opening; that also warms the page cache
    QCoreApplication::processEvents();
    std::vector<double> program, raw, plain, procedure;
    for (int i = 0; i < 3; ++i) {
        raw.push_back(rawFetchMs(module, first, last, true));
        plain.push_back(rawFetchMs(module, first, last, false));
        procedure.push_back(fetchMs(module, QStringLiteral("select * from SP_HARCAMA_TAHSILAT('%1', '%2', 1)")
                                                .arg(sqlDate(first), sqlDate(last))));
        // Returns heap freed by the raw fetches to the system before the window's listing is
        // timed.
        malloc_trim(0);
        program.push_back(listMonth(*window, first, last, figures.lines));
    }
    // The statement as it stands, but with the procedure reading every record: once, it
    // takes seconds.
    QStringList conditionOnly = Frm_DataModule->Tbl_Rapor.selectSql();
    // Replaces the second line of the report's select, the one naming the procedure with its
    // period, by the bare procedure; the remaining lines, with their conditions, stay as they are.
    conditionOnly[1] = QStringLiteral(" from SP_HARCAMA_TAHSILAT");
    figures.conditionOnlyMs = fetchMs(module, conditionOnly.join(u'\n'));
    window->close();
    delete window;
    // Each vector holds three figures, so min_element never meets an empty range.
    figures.programMs = *std::min_element(program.begin(), program.end());
    figures.rawMs = *std::min_element(raw.begin(), raw.end());
    figures.rawWithoutNamesMs = *std::min_element(plain.begin(), plain.end());
    figures.procedureMs = *std::min_element(procedure.begin(), procedure.end());
    module.Database.disconnect();
    return figures;
}
