/*
 * Times the posting of overdue recurring entries through the program's RecurringRun against the
 * same inserts made straight through the Firebird API. benchRecurringPosting saves the
 * definitions, collects each occurrence's entry key and encoded due date, and reads the first key
 * a posting will take. It then alternates the two ways over Runs rounds. After each run,
 * clearPostings deletes what was posted, so every run starts from no occurrence posted. The
 * program's best time and the raw best time are reported, with the worst event-loop stall seen
 * during the program's runs.
 */
#include "RecurringBench.h"

#include "BenchLedger.h"
#include "Connection.h"
#include "DatabaseSettings.h"
#include "FbApi.h"
#include "Query.h"
#include "RecurringRun.h"
#include "RecurringStore.h"
#include "TFrm_DataModule.h"
#include "Transaction.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace Firebird;

namespace {

constexpr int Runs = 3;

double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Back to no occurrence posted, for the next run.
void clearPostings(TFrm_DataModule &module, qint64 firstNewKey)
{
    // Every occurrence row goes, but only the expense records at or above the first new key, so
    // the ledger's own records stay.
    Transaction t(module.Database, QStringLiteral("Temizle"));
    module.Database.executeImmediate(t, QStringLiteral("delete from DUZENLI_KAYIT"));
    module.Database.executeImmediate(t, QStringLiteral("delete from TBL_HARCAMA where ID >= %1").arg(firstNewKey));
    t.commit();
    // The deleted versions are collected now, not inside the next timed run.
    Transaction sweep(module.Database, QStringLiteral("Topla"));
    for (const QString &table : {QStringLiteral("TBL_HARCAMA"), QStringLiteral("DUZENLI_KAYIT")}) {
        Query count(QStringLiteral("Say"), sweep);
        count.setSql({QStringLiteral("select count(*) from %1").arg(table)});
        count.execQuery();
    }
    sweep.commit();
}

struct ProgramRun
{
    double ms = 0;
    double maxStallMs = 0;
    // How many occurrences the runner reported posted; the caller checks it against the expected
    // count.
    int posted = 0;
};

// The runner as the login starts it, the interface thread's event loop watched meanwhile.
ProgramRun programPost(const QString &ledgerFile, const QDate &today)
{
    ProgramRun run;
    QWidget window;
    QEventLoop loop;
    QElapsedTimer clock, sinceTick;
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    pulse.setInterval(1);
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        // A 1 ms timer firing late means the event loop was busy, so the longest gap between two
        // ticks is the worst stall.
        run.maxStallMs = std::max(run.maxStallMs, elapsedMs(sinceTick));
        sinceTick.start();
    });
    DatabaseSettings settings;
    // The completion callback records the time and the count and ends the local loop, so
    // programPost returns only after the runner has finished.
    RecurringRun runner(&window, settings, ledgerFile, [&](const RecurringPosting::Result &result) {
        run.posted = static_cast<int>(result.posted.size());
        run.ms = elapsedMs(clock);
        loop.quit();
    });
    clock.start();
    sinceTick.start();
    pulse.start();
    runner.postNow(today);
    loop.exec();
    pulse.stop();
    return run;
}

struct Occurrence
{
    qint32 entry;
    ISC_DATE due;
};

// The reference: the records and their occurrence rows, one prepared insert each, keys
// from the generator in one step, one commit.
double rawPost(TFrm_DataModule &module, const std::vector<Occurrence> &occurrences)
{
    QElapsedTimer timer;
    timer.start();
    FbApi::Status st;
    IAttachment *att = module.Database.attachment();
    ITransaction *tra = module.Transaction.handle();

    const QByteArray keys =
        QStringLiteral("select gen_id(GEN_TBL_HARCAMA_ID, %1) from rdb$database").arg(occurrences.size()).toUtf8();
    IStatement *keyStmt = att->prepare(&st, tra, 0, keys.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *keyOut = keyStmt->getOutputMetadata(&st);
    std::vector<unsigned char> keyOutBuf(keyOut->getMessageLength(&st));
    keyStmt->execute(&st, tra, nullptr, nullptr, keyOut, keyOutBuf.data());
    qint64 last;
    // gen_id yields a 64-bit value; the keys are then written as 32-bit integers.
    std::memcpy(&last, keyOutBuf.data() + keyOut->getOffset(&st, 0), sizeof last);
    const qint32 first = static_cast<qint32>(last - static_cast<qint64>(occurrences.size()) + 1);
    keyOut->release();
    keyStmt->free(&st);

    IStatement *record = att->prepare(&st, tra, 0,
                                      "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, PARA_BIRIMI, HARCAMA, ODEME_TARIHI) "
                                      "values (?, ?, ?, ?, ?, ?)",
                                      3, IStatement::PREPARE_PREFETCH_METADATA);
    IStatement *posted = att->prepare(&st, tra, 0, "insert into DUZENLI_KAYIT (DUZENLI_ID, VADE, KAYIT_ID) values (?, ?, ?)", 3,
                                      IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *recIn = record->getInputMetadata(&st);
    IMessageMetadata *postIn = posted->getInputMetadata(&st);
    // The buffers start zeroed, so every null indicator reads 0 and no parameter is sent as null.
    std::vector<unsigned char> rec(recIn->getMessageLength(&st), 0), post(postIn->getMessageLength(&st), 0);
    const auto at = [&](std::vector<unsigned char> &msg, IMessageMetadata *meta, unsigned i) {
        return msg.data() + meta->getOffset(&st, i);
    };
    // The description and the currency are the same for every row, so they are written once as
    // varying texts: a 2-byte length, then the bytes.
    const QByteArray text = QByteArrayLiteral("Kira");
    const quint16 len = static_cast<quint16>(text.size());
    std::memcpy(at(rec, recIn, 2), &len, 2);
    std::memcpy(at(rec, recIn, 2) + 2, text.constData(), text.size());
    const quint16 two = 2;
    std::memcpy(at(rec, recIn, 3), &two, 2);
    std::memcpy(at(rec, recIn, 3) + 2, "TL", 2);
    // This is 150000 unscaled, the same amount the program stores as Money::fromScaled(150000, 2).
    const qint64 amount = 150000;
    std::memcpy(at(rec, recIn, 4), &amount, sizeof amount);
    qint32 key = first;
    for (const Occurrence &o : occurrences) {
        std::memcpy(at(rec, recIn, 0), &key, sizeof key);
        std::memcpy(at(rec, recIn, 1), &o.due, sizeof o.due);
        // The due date also serves as the payment date.
        std::memcpy(at(rec, recIn, 5), &o.due, sizeof o.due);
        record->execute(&st, tra, recIn, rec.data(), nullptr, nullptr);
        std::memcpy(at(post, postIn, 0), &o.entry, sizeof o.entry);
        std::memcpy(at(post, postIn, 1), &o.due, sizeof o.due);
        std::memcpy(at(post, postIn, 2), &key, sizeof key);
        posted->execute(&st, tra, postIn, post.data(), nullptr, nullptr);
        ++key;
    }
    recIn->release();
    postIn->release();
    record->free(&st);
    posted->free(&st);
    // commitRetaining keeps the module's transaction handle open for the next run, and the commit
    // falls within the measured time.
    tra->commitRetaining(&st);
    return elapsedMs(timer);
}

} // namespace

RecurringFigures benchRecurringPosting(int definitions, int months, const QString &scratchFolder)
{
    // The ledger starts with no expenses, so only the postings add records.
    const QString ledgerName = makeBenchLedger(0, scratchFolder);
    TFrm_DataModule module;
    connectBenchLedger(module, scratchFolder, ledgerName);
    const QDate today = QDate::currentDate();
    // Started `months` months ago on today's day: `months` occurrences due, today's included.
    const QDate start = today.addMonths(-(months - 1));
    std::vector<Occurrence> occurrences;
    {
        Transaction t(module.Database, QStringLiteral("Tanimla"));
        for (int i = 0; i < definitions; ++i) {
            RecurringEntry e;
            e.description = QStringLiteral("Kira");
            e.currency = QStringLiteral("TL");
            e.amount = Money::fromScaled(150000, 2);
            e.rule.day = today.day();
            e.rule.start = start;
            RecurringStore::save(t, e);
            for (const RecurrenceRule::Occurrence &o : RecurrenceRule::occurrencesUpTo(e.rule, today))
                occurrences.push_back({static_cast<qint32>(e.id), FbApi::util()->encodeDate(o.due.year(), o.due.month(), o.due.day())});
        }
        t.commit();
    }
    // gen_id with a step of 0 reads the generator without moving it; the value plus one is the
    // first key any posting takes. The generator is never reset, so later runs' keys climb past it
    // and clearPostings still catches them.
    Query next(QStringLiteral("Anahtar"), module.Transaction);
    next.setSql({QStringLiteral("select gen_id(GEN_TBL_HARCAMA_ID, 0) + 1 from rdb$database")});
    next.execQuery();
    const qint64 firstNewKey = next.field(0).asInteger();
    next.close();

    RecurringFigures f;
    f.definitions = definitions;
    f.occurrences = static_cast<int>(occurrences.size());
    std::vector<double> program, raw, stalls;
    for (int i = 0; i < Runs; ++i) {
        const auto runProgram = [&] {
            const ProgramRun run = programPost(module.Database.databaseName(), today);
            // A run that posted a different count is rejected rather than timed.
            if (run.posted != f.occurrences)
                throw std::runtime_error("the posting did not post every occurrence");
            program.push_back(run.ms);
            stalls.push_back(run.maxStallMs);
            clearPostings(module, firstNewKey);
        };
        const auto runRaw = [&] {
            raw.push_back(FbApi::call([&] { return rawPost(module, occurrences); }));
            clearPostings(module, firstNewKey);
        };
        // The order flips each round, so neither way always runs first on the caches the other
        // left behind.
        if (i % 2 == 0) {
            runProgram();
            runRaw();
        } else {
            runRaw();
            runProgram();
        }
    }
    f.programMs = *std::min_element(program.begin(), program.end());
    f.rawMs = *std::min_element(raw.begin(), raw.end());
    // Times take the best run, but the stall takes the worst one.
    f.maxStallMs = *std::max_element(stalls.begin(), stalls.end());
    module.Database.disconnect();
    return f;
}
