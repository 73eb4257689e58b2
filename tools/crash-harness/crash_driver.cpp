// Saves instalment plans and cards into a ledger, one after another, through the same
// code the windows save with, and prints a line for each save once it is committed. It
// runs until it is killed: the crash harness kills it at random moments and then checks
// that the ledger holds every acknowledged save and nothing half-written.
//
//     harcama-crash-driver FOLDER LEDGER SEED

#include "AppError.h"
#include "CardPreparation.h"
#include "DataSet.h"
#include "InstalmentPlan.h"
#include "InstalmentSchedule.h"
#include "LedgerKind.h"
#include "RecurringPosting.h"
#include "RecurringStore.h"
#include "SaveRecord.h"
#include "TFrm_DataModule.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDate>

#include <cerrno>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

// Straight to the descriptor, one write per line: a line the harness may count on must
// not wait in a buffer that dies with the process.
void acknowledge(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            std::_Exit(3);
        done += n;
    }
}

class Saver
{
public:
    explicit Saver(quint64 seed) : m_random(seed) {}

    void saveOne()
    {
        const qint64 what = pick(0, 5);
        if (what == 0)
            postRecurring();
        else if (what <= 2)
            saveCards();
        else
            savePlan();
    }

private:
    qint64 pick(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_random); }
    LedgerKind pickKind() { return pick(0, 1) == 0 ? LedgerKind::Expense : LedgerKind::Collection; }
    static QString amountColumn(LedgerKind kind)
    {
        return kind == LedgerKind::Expense ? QStringLiteral("HARCAMA") : QStringLiteral("TAHSILAT");
    }

    // A plan as the instalment entry saves it: the schedule computed from the input, the
    // records written whole under one group number.
    void savePlan()
    {
        const LedgerKind kind = pickKind();
        InstalmentSchedule::Input input;
        // Mostly everyday plans, now and then one of the largest (thirty years monthly).
        input.count = pick(0, 9) == 0 ? 360 : pick(1, 60);
        // At least count² cents: every instalment, the last one too, comes to a cent or more,
        // so no plan is one the schedule refuses.
        const qint64 cents = pick(input.count * input.count, 100'000'000);
        input.total = Money::fromScaled(cents, 2);
        input.firstDue = QDate(2024, 1, 1).addDays(pick(0, 1500));
        if (pick(0, 1) == 0)
            input.dayOfMonth = pick(1, 31);
        else
            input.interval = pick(1, 60);
        const InstalmentSchedule::Result plan = InstalmentSchedule::compute(input);
        if (plan.stop != InstalmentSchedule::Stop::None)
            qFatal("the driver made a plan the schedule refuses");

        std::vector<QVariant> values;
        for (const QString &field : InstalmentPlan::copiedFields(kind)) {
            if (field == QLatin1String("TARIH"))
                values.emplace_back(input.firstDue);
            else if (field == QLatin1String("ACIKLAMA"))
                values.emplace_back(SaveRecord::planDescription(input.count, cents));
            else if (field == QLatin1String("PARA_BIRIMI"))
                values.emplace_back(QStringLiteral("TL"));
            else
                values.emplace_back();
        }
        const qint64 group = InstalmentPlan::save(kind, values, plan.rows);
        acknowledge(SaveRecord::planLine(ledgerTables(kind).table, group, input.count, cents));
    }

    // Cards as the card window saves them: the list's "Yeni" prepares a record, the card's
    // own "Yeni" writes it and starts another, "Kaydet" posts the last and commits them all.
    void saveCards()
    {
        const LedgerKind kind = pickKind();
        DataSet &card = cardDataSet(kind);
        const qint64 records = pick(1, 3);
        QList<QPair<qint64, qint64>> saved;
        CardPreparation::newRecord(kind);
        for (qint64 i = 0; i < records; ++i) {
            if (i > 0) {
                card.refreshCurrent();
                card.insert();
                card.post();
            }
            const qint64 cents = pick(1, 10'000'000);
            card.edit();
            card.field(QStringLiteral("ACIKLAMA")).setValue(SaveRecord::cardDescription(cents));
            card.field(amountColumn(kind)).setValue(QVariant::fromValue(Money::fromScaled(cents, 2)));
            card.post();
            saved.append(qMakePair(card.field(QStringLiteral("ID")).asInteger(), cents));
        }
        card.transaction().commitRetaining();
        acknowledge(SaveRecord::cardsLine(ledgerTables(kind).table, saved));
    }

    // A recurring entry made and committed, then posted as the login posts: every
    // occurrence up to the posting day becomes a record together with its occurrence row,
    // in one transaction that the kill may cut at any moment.
    void postRecurring()
    {
        RecurringEntry entry;
        const LedgerKind kind = pickKind();
        entry.kind = kind == LedgerKind::Expense ? RecurringEntry::Kind::Expense : RecurringEntry::Kind::Collection;
        const qint64 cents = pick(1, 10'000'000);
        entry.description = SaveRecord::postingDescription(cents);
        entry.currency = QStringLiteral("TL");
        entry.amount = Money::fromScaled(cents, 2);
        entry.rule.kind = RecurrenceRule::Kind::EveryDays;
        entry.rule.interval = static_cast<int>(pick(1, 30));
        entry.rule.start = QDate(2020, 1, 1).addDays(pick(0, 2000));
        entry.rule.count = static_cast<int>(pick(1, 400));
        {
            Transaction own(Frm_DataModule->Database, QStringLiteral("DuzenliTanim"));
            RecurringStore::save(own, entry);
            own.commit();
        }
        const RecurringPosting::Result result = RecurringPosting::post(Frm_DataModule->Database, SaveRecord::postingDay());
        qint64 posted = 0;
        for (const RecurringPosting::Posted &p : result.posted)
            posted += p.entry == entry.id;
        acknowledge(SaveRecord::postingLine(ledgerTables(kind).table, entry.id, posted, cents));
    }

    std::mt19937_64 m_random;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool seedOk = false;
    const quint64 seed = args.size() == 4 ? args.at(3).toULongLong(&seedOk) : 0;
    if (!seedOk) {
        std::fprintf(stderr, "usage: harcama-crash-driver FOLDER LEDGER SEED\n");
        return 2;
    }
    try {
        TFrm_DataModule module;
        Frm_DataModule = &module;
        module.connectLedger(args.at(1), args.at(2));
        acknowledge(QStringLiteral("hazir"));
        Saver saver(seed);
        for (;;)
            saver.saveOne();
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.details()));
        return 1;
    }
}
