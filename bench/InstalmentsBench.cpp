/*
 * Times "Kaydet" of the instalment entry window against a bare Firebird OO API insert of the same
 * plan. `programSaveMs` hands a `ModalScript` step the dialog that `openInstalmentEntry` opens;
 * the step fills `Tbl_Taksit`, clicks `cxButton1` and times only the click. `rawSave` takes the
 * plan's keys from the generator in one statement, then runs one prepared insert per instalment
 * and commits retaining. Each side runs once untimed, then `Runs` times in alternating order, and
 * the best of each is kept. Both sides commit their records, so the ledger grows with every run.
 */
#include "InstalmentsBench.h"

#include "BenchLedger.h"
#include "FbApi.h"
#include "InstalmentSchedule.h"
#include "MemDataSet.h"
#include "TFrm_DataModule.h"
#include "TFrm_Taksit_Giris.h"
#include "WindowOpener.h"

#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

// Each run is a few milliseconds; many of them let the best of each side stand out from
// what other processes on the machine do meanwhile.
constexpr int Runs = 25;
// The date, total, first due date and day of month are shared by the window's input and
// `InstalmentSchedule::compute`, so both sides write the same plan.
const QDate TransactionDate(2026, 3, 1);
const QDate FirstDue(2026, 3, 15);
constexpr qint64 TotalCents = 3600000;   // 36.000,00
constexpr int DayOfMonth = 15;

double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The program: the window opened as the expense list opens it, the plan entered, and the
// time from pressing "Kaydet" until the window has saved and closed.
double programSaveMs(int instalments)
{
    double ms = 0;
    ModalScript script;
    script.then([&](QDialog &dialog) {
        auto &window = static_cast<TFrm_Taksit_Giris &>(dialog);
        MemDataSet &input = *window.Tbl_Taksit;
        input.edit();
        input.field(QStringLiteral("TARIH")).setValue(TransactionDate);
        input.field(QStringLiteral("TUTAR")).setValue(QVariant::fromValue(Money::fromScaled(TotalCents, 2)));
        input.field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TL"));
        input.field(QStringLiteral("ILK_TAKSIT")).setValue(FirstDue);
        input.field(QStringLiteral("HER_AYIN")).setValue(DayOfMonth);
        input.field(QStringLiteral("TAKSIT_ADET")).setValue(instalments);
        input.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Taksitli alım"));
        input.post();
        QElapsedTimer timer;
        timer.start();
        // The time covers only the save triggered by the click; filling the fields above is left
        // out.
        window.cxButton1->click();
        ms = elapsedMs(timer);
        // A window still visible after the click did not save and close, and the benchmark aborts
        // rather than report a time for nothing.
        if (window.isVisible())
            qFatal("the instalment entry did not save");
    });
    openInstalmentEntry(LedgerKind::Expense);
    return ms;
}

// The reference: the least any program must do to write the same records. One prepared
// insert, keys from the generator in one step, one message filled per record, one commit.
double rawSave(TFrm_DataModule &module, const QList<InstalmentSchedule::Instalment> &plan)
{
    QElapsedTimer timer;
    timer.start();
    FbApi::Status st;
    IAttachment *att = module.Database.attachment();
    ITransaction *tra = module.Transaction.handle();
    IUtil *util = FbApi::util();

    // Passing the plan's size as `gen_id`'s step advances the generator past every key at once and
    // returns the last.
    const QByteArray keys = QStringLiteral("select gen_id(GEN_TBL_HARCAMA_ID, %1) from rdb$database").arg(plan.size()).toUtf8();
    IStatement *keyStmt = att->prepare(&st, tra, 0, keys.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *keyOut = keyStmt->getOutputMetadata(&st);
    std::vector<unsigned char> keyOutBuf(keyOut->getMessageLength(&st));
    keyStmt->execute(&st, tra, nullptr, nullptr, keyOut, keyOutBuf.data());
    qint64 last;
    // The generator's value is read as a 64-bit integer from the offset of output column 0.
    std::memcpy(&last, keyOutBuf.data() + keyOut->getOffset(&st, 0), sizeof last);
    // The first key is the last minus the count plus one, e.g. 12 instalments with last 112 give
    // keys 101 to 112.
    const qint32 first = static_cast<qint32>(last - plan.size() + 1);
    keyOut->release();
    keyStmt->free(&st);

    const char *sql = "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA_BIRIMI, HARCAMA_TURU, HARCAMA_ALT_TURU, "
                      "ODEME_ARACI, PARA_BIRIMI, TAKSIT_ID, ODEME_TARIHI, HARCAMA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    IStatement *stmt = att->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *in = stmt->getInputMetadata(&st);
    std::vector<unsigned char> msg(in->getMessageLength(&st), 0);
    // `at(i)` is where parameter i's value sits in the message buffer.
    auto at = [&](unsigned i) { return msg.data() + in->getOffset(&st, i); };
    auto setNull = [&](unsigned i, bool isNull) {
        // A null indicator of -1 marks the parameter null and 0 marks it set.
        const qint16 flag = isNull ? -1 : 0;
        std::memcpy(msg.data() + in->getNullOffset(&st, i), &flag, sizeof flag);
    };
    auto setText = [&](unsigned i, const QByteArray &text) {
        // A VARCHAR in a message is a two-byte length followed by the bytes.
        const quint16 len = static_cast<quint16>(text.size());
        std::memcpy(at(i), &len, 2);
        std::memcpy(at(i) + 2, text.constData(), text.size());
        setNull(i, false);
    };
    auto encodeDate = [&](const QDate &d) {
        return util->encodeDate(static_cast<unsigned>(d.year()), static_cast<unsigned>(d.month()),
                                static_cast<unsigned>(d.day()));
    };
    // What every record shares.
    const ISC_DATE date = encodeDate(TransactionDate);
    std::memcpy(at(1), &date, sizeof date);
    setNull(1, false);
    setText(2, QByteArrayLiteral("Taksitli alım"));
    // Parameters 3 to 6 (`HARCAMA_BIRIMI` to `ODEME_ARACI`) are sent as null.
    for (unsigned i = 3; i <= 6; ++i)
        setNull(i, true);
    setText(7, QByteArrayLiteral("TL"));
    // `TAKSIT_ID` holds the plan's first key in every record, tying the instalments together.
    std::memcpy(at(8), &first, sizeof first);
    setNull(8, false);
    // `ID`, due date and amount are marked set once; their values are written per record in the
    // loop.
    for (unsigned i : {0u, 9u, 10u})
        setNull(i, false);
    for (qsizetype r = 0; r < plan.size(); ++r) {
        const qint32 id = first + static_cast<qint32>(r);
        std::memcpy(at(0), &id, sizeof id);
        const ISC_DATE due = encodeDate(plan[r].due);
        std::memcpy(at(9), &due, sizeof due);
        // `toScaled(2)` gives the amount as an integer count of hundredths.
        const qint64 amount = plan[r].amount.toScaled(2);
        std::memcpy(at(10), &amount, sizeof amount);
        stmt->execute(&st, tra, in, msg.data(), nullptr, nullptr);
    }
    in->release();
    stmt->free(&st);
    // `commitRetaining` commits but keeps the transaction handle open for the module's next use.
    tra->commitRetaining(&st);
    return elapsedMs(timer);
}

double rawSaveMs(TFrm_DataModule &module, const QList<InstalmentSchedule::Instalment> &plan)
{
    return FbApi::call([&] { return rawSave(module, plan); });
}

} // namespace

InstalmentsFigures benchInstalments(int rows, int instalments, const QString &scratchFolder)
{
    const QString ledgerName = makeBenchLedger(rows, scratchFolder);
    TFrm_DataModule module;
    connectBenchLedger(module, scratchFolder, ledgerName);
    const QList<InstalmentSchedule::Instalment> plan =
        InstalmentSchedule::compute({Money::fromScaled(TotalCents, 2), instalments, FirstDue, DayOfMonth, 30}).rows;

    InstalmentsFigures f;
    f.rows = rows;
    f.instalments = instalments;
    // Once each before timing, so that both find the engine's caches as warm.
    programSaveMs(instalments);
    rawSaveMs(module, plan);
    std::vector<double> program, raw;
    for (int i = 0; i < Runs; ++i) {
        // Alternating which side runs first keeps either one from always finding what the other
        // left behind.
        if (i % 2 == 0) {
            program.push_back(programSaveMs(instalments));
            raw.push_back(rawSaveMs(module, plan));
        } else {
            raw.push_back(rawSaveMs(module, plan));
            program.push_back(programSaveMs(instalments));
        }
    }
    f.programMs = *std::min_element(program.begin(), program.end());
    f.rawMs = *std::min_element(raw.begin(), raw.end());
    module.Database.disconnect();
    return f;
}
