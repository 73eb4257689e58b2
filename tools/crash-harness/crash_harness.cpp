// Kills the crash driver at random moments while it saves into one ledger, and after
// every kill checks the ledger: every plan whole or absent, every acknowledged save there,
// and the engine's own validation (gfix -v -full) clean. The moments come from a seed,
// printed, so that a failing run can be repeated.
//
//     harcama-crash-harness [--trials N] [--seed S] [--window MS] [--folder DIR] [--verbose]
//
// Ends with one line, crash_trials=N partial=P lost=L gfix_errors=G seed=S, and fails
// when any count is not zero.

#include "AppError.h"
#include "DatabaseSetup.h"
#include "DriverRun.h"
#include "LedgerAudit.h"
#include "LedgerValidation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <random>

namespace {

// Used when --seed is not given. The help text shows it too.
constexpr quint64 DefaultSeed = 1213;

// Flushes after each line so progress appears while trials run, even when stdout is a pipe or
// file.
void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// The text also serves as the key that reports each lost save only once across trials.
QString describe(const SaveRecord::Saved &saved)
{
    const QString kind = saved.kind == SaveRecord::Saved::Kind::Plan      ? QStringLiteral("plan")
                         : saved.kind == SaveRecord::Saved::Kind::Posting ? QStringLiteral("recurring entry")
                                                                          : QStringLiteral("card");
    return QStringLiteral("%1 %2 %3 (%4 records, %5 cents)")
        .arg(saved.table, kind)
        .arg(saved.key).arg(saved.count).arg(saved.cents);
}

struct Options
{
    int trials = 100;
    quint64 seed = DefaultSeed;
    int windowMs = 500;
    QString folder;
    bool verbose = false;
};

std::optional<Options> readOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kills the crash driver at random moments and checks the ledger."));
    parser.addHelpOption();
    const QCommandLineOption trials(QStringLiteral("trials"), QStringLiteral("Number of kills (100)."), QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the kill moments (%1).").arg(DefaultSeed),
                                  QStringLiteral("S"));
    const QCommandLineOption window(QStringLiteral("window"),
                                    QStringLiteral("Longest time the driver saves before the kill, in ms (500)."),
                                    QStringLiteral("MS"));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("Make the database folder here and keep it (a new folder)."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("One line per trial."));
    parser.addOptions({trials, seed, window, folder, verbose});
    parser.process(app);

    Options options;
    bool ok = true;
    if (parser.isSet(trials))
        options.trials = parser.value(trials).toInt(&ok);
    if (ok && parser.isSet(seed))
        options.seed = parser.value(seed).toULongLong(&ok);
    if (ok && parser.isSet(window))
        options.windowMs = parser.value(window).toInt(&ok);
    // An unreadable number, fewer than one trial, or a negative window prints the help text. A
    // window of 0 is allowed: every kill then comes right after ready.
    if (!ok || options.trials < 1 || options.windowMs < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return std::nullopt;
    }
    options.folder = parser.value(folder);
    options.verbose = parser.isSet(verbose);
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = readOptions(app);
    if (!options)
        return 2;
    // The driver is looked for beside the harness executable.
    const QString driver = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("harcama-crash-driver"));

    // Used only when --folder is empty. It is removed when main returns, while a given folder is
    // kept.
    QTemporaryDir temporary;
    SetupOptions setup;
    setup.folder = options->folder.isEmpty() ? temporary.path() : options->folder;
    setup.user = QStringLiteral("crash");
    SetupResult made;
    try {
        made = setUpDatabaseFolder(setup);
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.details()));
        return 2;
    }
    say(QStringLiteral("seed=%1 trials=%2 window=%3ms ledger=%4")
            .arg(options->seed).arg(options->trials).arg(options->windowMs).arg(made.ledgerFile));

    // One generator draws both the kill delay and the driver's seed for each trial, so a single
    // seed repeats the whole sequence.
    std::mt19937_64 random(options->seed);
    QList<SaveRecord::Saved> acknowledged;
    QSet<QString> partial;
    QSet<QString> lost;
    QSet<QString> indexMisses;   // "TABLE index NAME"
    int gfixErrors = 0;
    int gfixWarnings = 0;   // trials after which gfix told of warnings
    QElapsedTimer clock;
    clock.start();
    for (int trial = 1; trial <= options->trials; ++trial) {
        // Drawn uniformly from 0 to windowMs inclusive. For example, a 500 ms window gives 0 to
        // 500.
        const int killAfterMs = std::uniform_int_distribution<int>(0, options->windowMs)(random);
        const quint64 driverSeed = random();
        // Each trial runs on the same ledger, so saves accumulate across trials.
        const DriverRun run = runAndKill(driver, {made.folder, made.ledgerName, QString::number(driverSeed)}, killAfterMs);
        if (!run.failure.isEmpty()) {
            std::fprintf(stderr, "trial %d: %s\n", trial, qPrintable(run.failure));
            return 2;
        }
        // Every audit checks all saves acknowledged so far. A later trial that damages an earlier
        // save still shows.
        acknowledged += run.acknowledged;

        AuditResult audit;
        try {
            audit = auditLedger(made.ledgerFile, acknowledged);
        } catch (const AppError &error) {
            std::fprintf(stderr, "trial %d: the ledger cannot be read: %s\n%s\n", trial, qPrintable(error.message()),
                         qPrintable(error.details()));
            return 2;
        }
        // Later audits report the same broken plan again. The set prints each one only at the
        // trial where it first appeared.
        for (const QString &broken : std::as_const(audit.partial))
            if (!partial.contains(broken)) {
                partial.insert(broken);
                say(QStringLiteral("trial %1: partial: %2").arg(trial).arg(broken));
            }
        for (const SaveRecord::Saved &missing : std::as_const(audit.lost))
            if (!lost.contains(describe(missing))) {
                lost.insert(describe(missing));
                say(QStringLiteral("trial %1: lost: %2").arg(trial).arg(describe(missing)));
            }
        for (const QString &miss : std::as_const(audit.indexMisses))
            if (const QString index = miss.section(u' ', 0, 2); !indexMisses.contains(index)) {
                indexMisses.insert(index);
                say(QStringLiteral("trial %1: index: %2").arg(trial).arg(miss));
            }
        const Validation validation = validateLedger(made.ledgerFile);
        // gfixErrors counts trials with errors, not error lines.
        if (!validation.errors.isEmpty()) {
            ++gfixErrors;
            say(QStringLiteral("trial %1: gfix: %2").arg(trial).arg(validation.errors));
        }
        // Warnings are counted and shown only with --verbose. They never fail the run.
        if (!validation.warnings.isEmpty()) {
            ++gfixWarnings;
            if (options->verbose)
                say(QStringLiteral("trial %1: gfix warnings: %2").arg(trial).arg(validation.warnings));
        }
        if (options->verbose)
            say(QStringLiteral("trial %1: killed %2 ms after ready, %3 saves acknowledged in all")
                    .arg(trial).arg(killAfterMs).arg(acknowledged.size()));
    }

    // Whatever is neither a plan nor a posting is a card record.
    qint64 plans = 0, postings = 0;
    for (const SaveRecord::Saved &saved : std::as_const(acknowledged)) {
        plans += saved.kind == SaveRecord::Saved::Kind::Plan;
        postings += saved.kind == SaveRecord::Saved::Kind::Posting;
    }
    say(QStringLiteral("acknowledged: %1 plans, %2 card records, %3 postings of recurring entries; gfix warnings (what a "
                       "killed process leaves: orphan pages, pointer page bits, index pages not yet linked from above) "
                       "after %4 trials; %5 s")
            .arg(plans).arg(acknowledged.size() - plans - postings).arg(postings).arg(gfixWarnings)
            .arg(static_cast<double>(clock.elapsed()) / 1000.0, 0, 'f', 1));
    say(QStringLiteral("index_misses=%1").arg(indexMisses.size()));
    say(QStringLiteral("crash_trials=%1 partial=%2 lost=%3 gfix_errors=%4 seed=%5")
            .arg(options->trials).arg(partial.size()).arg(lost.size()).arg(gfixErrors).arg(options->seed));
    // With nothing acknowledged, zero counts prove nothing, so the run fails.
    if (acknowledged.isEmpty()) {
        std::fprintf(stderr, "no save was acknowledged: the trials tested nothing\n");
        return 1;
    }
    // Index misses also fail the run, though the final summary line leaves them out.
    return partial.isEmpty() && lost.isEmpty() && indexMisses.isEmpty() && gfixErrors == 0 ? 0 : 1;
}
