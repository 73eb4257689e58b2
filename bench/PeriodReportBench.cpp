/*
 * Times "Listele" of the period report window over the last whole month against fetching the same
 * statement through the Firebird OO API. `listOnce` clicks the button, then spins an event loop
 * until `Tbl_Rapor` is open and fully fetched, the model has stopped reading, the footer is
 * complete and the grid's viewport has been painted. A first untimed run warms the engine's page
 * cache and yields the statement and the group count. Five alternating raw and program runs
 * follow, and the fastest of each is kept.
 */
#include "PeriodReportBench.h"

#include "BenchLedger.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "FbApi.h"
#include "GridModel.h"
#include "PaintWatch.h"
#include "PeriodStatement.h"
#include "TFrm_DataModule.h"
#include "TFrm_HarcamaRapor1.h"

#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace Firebird;

namespace {

double elapsedMs(const QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// One "Listele" from the click until the rows are painted and the footer is complete.
double listOnce(TFrm_HarcamaRapor1 &report)
{
    DataGrid &grid = *report.cxGrid1;
    GridModel &model = grid.model();
    QElapsedTimer clock;
    PaintWatch paint(clock);
    QWidget *viewport = grid.bandView(GridBand::Middle)->viewport();
    // The watch is removed again before returning, so each call to `listOnce` uses a fresh
    // `PaintWatch` on the same viewport.
    viewport->installEventFilter(&paint);
    double footerMs = 0;
    clock.start();
    report.cxButton1->click();
    // The dataset is read from the global `Frm_DataModule`, not from the module passed to
    // `benchPeriodReport`.
    const DataSet &set = Frm_DataModule->Tbl_Rapor;
    // Complete means the dataset is open, every row is fetched and the grid model is no longer
    // reading.
    const auto complete = [&] { return set.isActive() && set.fetchedAll() && !model.isReading(); };
    QEventLoop loop;
    QObject::connect(&model, &GridModel::footerChanged, &loop, [&] {
        if (complete() && footerMs == 0)
            footerMs = elapsedMs(clock);
    });
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        // Polling every millisecond also catches a footer that became complete without a further
        // `footerChanged` after the data finished; a non-empty footer text in column 1 is taken as
        // the footer filled in.
        if (complete() && footerMs == 0 && !model.footerText(1).isEmpty())
            footerMs = elapsedMs(clock);
        if (footerMs > 0 && paint.paintedMs >= 0)
            loop.quit();
    });
    check.start(1);
    loop.exec();
    viewport->removeEventFilter(&paint);
    // The run ends at the later of the footer and the first paint, so both must be done for the
    // time to count.
    return std::max(footerMs, paint.paintedMs);
}

// The reference: the statement's text with "?" for its named parameters, prepared, run
// and fetched into plain vectors through the OO API.
double rawFetchMs(TFrm_DataModule &module, const QString &statement, const QString &currency)
{
    QElapsedTimer timer;
    timer.start();
    FbApi::Status st;
    IAttachment *att = module.Database.attachment();
    ITransaction *tra = module.Transaction.handle();
    // Matches names like ":p1" or ":p12", each replaced by "?"; being static, the expression is
    // built once for every call.
    static const QRegularExpression named(QStringLiteral(":p[0-9]+"));
    const QByteArray sql = QString(statement).replace(named, QStringLiteral("?")).toUtf8();
    IStatement *stmt = att->prepare(&st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);

    // The one parameter: the currency code, a VARCHAR.
    IMessageMetadata *in = stmt->getInputMetadata(&st);
    // Only parameter 0 is filled: the statement is expected to take just the currency code.
    std::vector<unsigned char> input(in->getMessageLength(&st));
    const QByteArray code = currency.toUtf8();
    const quint16 length = static_cast<quint16>(code.size());
    std::memcpy(input.data() + in->getOffset(&st, 0), &length, 2);
    std::memcpy(input.data() + in->getOffset(&st, 0) + 2, code.constData(), length);
    const qint16 notNull = 0;
    std::memcpy(input.data() + in->getNullOffset(&st, 0), &notNull, 2);

    IMessageMetadata *out = stmt->getOutputMetadata(&st);
    // Output column 0 is read as an 8-byte sum and column 1 as a VARCHAR label; any further
    // columns are ignored.
    const unsigned sumOffset = out->getOffset(&st, 0), sumNull = out->getNullOffset(&st, 0);
    const unsigned labelOffset = out->getOffset(&st, 1), labelNull = out->getNullOffset(&st, 1);
    std::vector<unsigned char> buffer(out->getMessageLength(&st));
    std::vector<std::pair<long long, std::string>> rows;
    IResultSet *rs = stmt->openCursor(&st, tra, in, input.data(), out, 0);
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
        qint16 isNull;
        long long sum = 0;
        std::memcpy(&isNull, buffer.data() + sumNull, 2);
        // A null sum stays 0 and a null label stays empty, so every row still gets a pair.
        if (!isNull)
            std::memcpy(&sum, buffer.data() + sumOffset, 8);
        std::string label;
        std::memcpy(&isNull, buffer.data() + labelNull, 2);
        if (!isNull) {
            quint16 len;
            std::memcpy(&len, buffer.data() + labelOffset, 2);
            label.assign(reinterpret_cast<const char *>(buffer.data() + labelOffset + 2), len);
        }
        rows.emplace_back(sum, std::move(label));
    }
    // The transaction is not committed, because the reference only reads.
    rs->close(&st);
    in->release();
    out->release();
    stmt->free(&st);
    return elapsedMs(timer);
}

} // namespace

PeriodReportFigures benchPeriodReport(int rows, const QString &workFolder)
{
    const QString ledgerName = makeBenchLedger(rows, workFolder);
    TFrm_DataModule module;
    connectBenchLedger(module, workFolder, ledgerName);

    PeriodReportFigures figures;
    figures.rows = rows;
    // The last whole month: the generated records reach back three years from today.
    const QDate first = QDate::currentDate().addMonths(-1);
    auto *report = new TFrm_HarcamaRapor1;
    report->show();
    report->Tbl_Sorgu.edit();
    report->Tbl_Sorgu.field(QStringLiteral("FTARIH")).setValue(QDate(first.year(), first.month(), 1));
    report->Tbl_Sorgu.field(QStringLiteral("STARIH")).setValue(QDate(first.year(), first.month(), first.daysInMonth()));
    // Posting stores the range in `Tbl_Sorgu` before the first click reads it.
    report->Tbl_Sorgu.post();
    // A first run fills the engine's page cache and gives the statement to compare with.
    listOnce(*report);
    const QString statement = module.Tbl_Rapor.selectSql().join(u'\n');
    // The group count is taken from the warm run; later runs list the same range.
    figures.groups = module.Tbl_Rapor.recordCount();

    std::vector<double> raw, program;
    for (int i = 0; i < 5; ++i) {
        raw.push_back(rawFetchMs(module, statement, QStringLiteral("TL")));
        // Trimming the heap after the raw run keeps the release of its freed vectors from being
        // charged to the window's first allocation.
        malloc_trim(0);
        program.push_back(listOnce(*report));
    }
    figures.rawMs = *std::min_element(raw.begin(), raw.end());
    figures.programMs = *std::min_element(program.begin(), program.end());
    // The report is closed and deleted before the disconnect, so it is gone before the database is
    // detached.
    report->close();
    delete report;
    module.Database.disconnect();
    return figures;
}
