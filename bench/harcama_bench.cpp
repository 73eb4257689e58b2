// harcama-bench: the program's own figures beside reference figures, in one run.
//   harcama-bench list_open [--rows N]
//   harcama-bench list_window [--rows N]
//   harcama-bench startup [--runs N]
//   harcama-bench grid_scroll [--rows N]
//   harcama-bench card_copy [--rows N]
//   harcama-bench xls_export [--rows N] [--out FILE]
//   harcama-bench xlsx_export [--rows N] [--out FILE]
//   harcama-bench pdf_export [--rows N] [--out FILE]   (the list's pages to PDF, against
//                                                      LibreOffice printing the CSV to PDF)
//   harcama-bench post_recurring [--definitions N] [--months N]
//   harcama-bench instalments [--rows N] [--instalments N]
//   harcama-bench period_report [--rows N]
//   harcama-bench pivot [--rows N]
//   harcama-bench statement [--rows N]
//   harcama-bench backup [--rows N] [--runs N]

#include "AppError.h"
#include "BackupBench.h"
#include "CardCopyBench.h"
#include "GridScrollBench.h"
#include "InstalmentsBench.h"
#include "ListOpenBench.h"
#include "ListWindowBench.h"
#include "PeriodReportBench.h"
#include "PivotBench.h"
#include "StartupBench.h"
#include "SearchBench.h"
#include "StatementBench.h"
#include "RecurringBench.h"
#include "XlsExportBench.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

int runListOpen(const QList<int> &sizes)
{
    QTextStream out(stdout);
    for (int rows : sizes) {
        QTemporaryDir dir;
        const ListOpenFigures f = benchListOpen(rows, dir.path());
        out << QStringLiteral("list_open rows=%1 program_ms=%2 raw_ms=%3 ratio=%4 rss_mb=%5\n")
                   .arg(f.rows)
                   .arg(f.programMs, 0, 'f', 1)
                   .arg(f.rawMs, 0, 'f', 1)
                   .arg(f.programMs / f.rawMs, 0, 'f', 2)
                   .arg(f.rssMb, 0, 'f', 1);
        out.flush();
        fprintf(stderr, "  (%.0f bytes per row resident, %.0f held by the row storage)\n", f.bytesPerRow, f.storeBytesPerRow);
    }
    return 0;
}

// The footer's ratio is against the raw fetch of the same statement; the first paint and
// the stall have their own limits (150 ms, 100 ms).
int runListWindow(const QList<int> &sizes)
{
    QTextStream out(stdout);
    for (int rows : sizes) {
        QTemporaryDir dir;
        const ListWindowFigures f = benchListWindow(rows, dir.path());
        out << QStringLiteral("list_window rows=%1 first_paint_ms=%2 max_stall_ms=%3 footer_ms=%4 raw_ms=%5 ratio=%6\n")
                   .arg(f.rows)
                   .arg(f.firstPaintMs, 0, 'f', 1)
                   .arg(f.maxStallMs, 0, 'f', 1)
                   .arg(f.footerMs, 0, 'f', 1)
                   .arg(f.rawMs, 0, 'f', 1)
                   .arg(f.footerMs / f.rawMs, 0, 'f', 2);
        out.flush();
    }
    return 0;
}

int runStartup(int runs)
{
    QTemporaryDir dir;
    const StartupFigures f = benchStartup(QStringLiteral(NURV_PROGRAM), QStringLiteral(NURV_STARTUP_REFERENCE), dir.path(), runs);
    QTextStream(stdout) << QStringLiteral("startup program_ms=%1 reference_ms=%2 ratio=%3\n")
                               .arg(f.programMs, 0, 'f', 1)
                               .arg(f.referenceMs, 0, 'f', 1)
                               .arg(f.programMs / f.referenceMs, 0, 'f', 2);
    fprintf(stderr, "  (the reference dialog with one line of text: %.1f ms, ratio %.2f)\n", f.textReferenceMs,
            f.programMs / f.textReferenceMs);
    return 0;
}

// The same interactions on grids of different sizes: flat figures show that scrolling and
// resizing do no work in proportion to the rows.
int runGridScroll(const QList<int> &sizes)
{
    QTextStream out(stdout);
    for (int rows : sizes) {
        QTemporaryDir dir;
        const GridScrollFigures f = benchGridScroll(rows, dir.path());
        out << QStringLiteral("grid_scroll rows=%1 ms=%2 reference_ms=%3\n")
                   .arg(f.rows)
                   .arg(f.ms, 0, 'f', 1)
                   .arg(f.referenceMs, 0, 'f', 1);
        out.flush();
        fprintf(stderr, "  (scroll %.1f ms, resize %.1f ms, ten page-downs %.1f ms; opening took %.0f ms)\n",
                f.scrollMs, f.resizeMs, f.pageDownMs, f.openMs);
    }
    return 0;
}

int runCardCopy(const QList<int> &sizes)
{
    QTextStream out(stdout);
    for (int rows : sizes) {
        QTemporaryDir dir;
        const CardCopyFigures f = benchCardCopy(rows, dir.path());
        out << QStringLiteral("card_copy rows=%1 program_ms=%2 whole_table_ms=%3\n")
                   .arg(f.rows)
                   .arg(f.programMs, 0, 'f', 1)
                   .arg(f.wholeTableMs, 0, 'f', 1);
        out.flush();
    }
    return 0;
}

// The reference is LibreOffice converting the same cells from CSV, when it is installed.
int runXlsExport(int rows, const QString &keepFile, const QString &extension)
{
    QTemporaryDir dir;
    const XlsExportFigures f = benchXlsExport(rows, dir.path(), keepFile, extension);
    const QString reference = f.referenceMs ? QString::number(*f.referenceMs, 'f', 1) : QStringLiteral("n/a");
    const QString ratio = f.referenceMs ? QString::number(*f.referenceMs / f.ms, 'f', 1) : QStringLiteral("n/a");
    QTextStream(stdout) << QStringLiteral("%1_export rows=%2 ms=%3 reference_ms=%4 ratio=%5 file_mb=%6 peak_mb=%7\n")
                               .arg(extension)
                               .arg(f.rows)
                               .arg(f.ms, 0, 'f', 1)
                               .arg(reference, ratio)
                               .arg(f.fileMb, 0, 'f', 2)
                               .arg(f.peakMb, 0, 'f', 2);
    return 0;
}

int optionValue(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

// A plan of 360 instalments (thirty years, monthly) saved into a ledger of a hundred
// thousand records unless told otherwise.
int runInstalments(const QStringList &args)
{
    QTemporaryDir dir;
    const InstalmentsFigures f = benchInstalments(optionValue(args, QStringLiteral("--rows"), 100000),
                                                  optionValue(args, QStringLiteral("--instalments"), 360), dir.path());
    QTextStream(stdout) << QStringLiteral("instalments rows=%1 instalments=%2 program_ms=%3 raw_ms=%4 ratio=%5\n")
                               .arg(f.rows)
                               .arg(f.instalments)
                               .arg(f.programMs, 0, 'f', 2)
                               .arg(f.rawMs, 0, 'f', 2)
                               .arg(f.programMs / f.rawMs, 0, 'f', 2);
    return 0;
}

// The recurring entries posted at login: 1,000 monthly entries two years overdue unless
// told otherwise, against the same inserts and one commit through the raw API.
int runPostRecurring(const QStringList &args)
{
    QTemporaryDir dir;
    const RecurringFigures f = benchRecurringPosting(optionValue(args, QStringLiteral("--definitions"), 1000),
                                                     optionValue(args, QStringLiteral("--months"), 24), dir.path());
    QTextStream(stdout) << QStringLiteral("post_recurring definitions=%1 occurrences=%2 program_ms=%3 raw_ms=%4 ratio=%5 "
                                          "max_stall_ms=%6\n")
                               .arg(f.definitions)
                               .arg(f.occurrences)
                               .arg(f.programMs, 0, 'f', 1)
                               .arg(f.rawMs, 0, 'f', 1)
                               .arg(f.programMs / f.rawMs, 0, 'f', 2)
                               .arg(f.maxStallMs, 0, 'f', 1);
    return 0;
}

// "Listele" of the expense pivot report on a year of 300,000 expenses unless told
// otherwise, against the raw fetch of its statement.
int runPivot(const QStringList &args)
{
    QTemporaryDir dir;
    const PivotFigures f = benchPivot(optionValue(args, QStringLiteral("--rows"), 300000), dir.path());
    QTextStream(stdout) << QStringLiteral("pivot rows=%1 program_ms=%2 raw_ms=%3 ratio=%4\n")
                               .arg(f.rows)
                               .arg(f.programMs, 0, 'f', 1)
                               .arg(f.rawMs, 0, 'f', 1)
                               .arg(f.programMs / f.rawMs, 0, 'f', 2);
    fprintf(stderr, "  (the window's event loop waited at most %.1f ms at a time)\n", f.maxStallMs);
    return 0;
}

// The expense period report's "Listele" for one month, against the raw fetch of its
// statement.
int runPeriodReport(const QList<int> &sizes)
{
    QTextStream out(stdout);
    for (int rows : sizes) {
        QTemporaryDir dir;
        const PeriodReportFigures f = benchPeriodReport(rows, dir.path());
        out << QStringLiteral("period_report rows=%1 program_ms=%2 raw_ms=%3 ratio=%4\n")
                   .arg(f.rows)
                   .arg(f.programMs, 0, 'f', 1)
                   .arg(f.rawMs, 0, 'f', 1)
                   .arg(f.programMs / f.rawMs, 0, 'f', 2);
        out.flush();
        fprintf(stderr, "  (%d rows in the report)\n", f.groups);
    }
    return 0;
}

// One month of the statement window in a ledger of a million expenses unless told
// otherwise.
int runStatement(const QStringList &args)
{
    QTemporaryDir dir;
    const StatementFigures f = benchStatement(optionValue(args, QStringLiteral("--rows"), 1000000), dir.path());
    QTextStream(stdout) << QStringLiteral("statement rows=%1 lines=%2 program_ms=%3 raw_ms=%4 ratio=%5\n")
                               .arg(f.rows)
                               .arg(f.lines)
                               .arg(f.programMs, 0, 'f', 1)
                               .arg(f.rawMs, 0, 'f', 1)
                               .arg(f.programMs / f.rawMs, 0, 'f', 2);
    fflush(stdout);
    fprintf(stderr,
            "  (the same records without their names: %.1f ms; the procedure's lines of the month alone: %.1f ms, ratio %.2f;\n"
            "   the statement with the period only as its condition, the procedure reading every record: %.1f ms, ratio %.2f)\n",
            f.rawWithoutNamesMs, f.procedureMs, f.procedureMs / f.rawMs, f.conditionOnlyMs, f.conditionOnlyMs / f.rawMs);
    return 0;
}

// "Yedekle" on a ledger of a million expenses unless told otherwise, against gbak -b of
// the same file, in turns.
int runBackup(const QStringList &args)
{
    QTemporaryDir dir;
    const BackupFigures f = benchBackup(optionValue(args, QStringLiteral("--rows"), 1000000), dir.path(),
                                        qMax(1, optionValue(args, QStringLiteral("--runs"), 3)));
    QTextStream(stdout) << QStringLiteral("backup rows=%1 program_ms=%2 gbak_ms=%3 ratio=%4\n")
                               .arg(f.rows)
                               .arg(f.programMs, 0, 'f', 1)
                               .arg(f.gbakMs, 0, 'f', 1)
                               .arg(f.programMs / f.gbakMs, 0, 'f', 2);
    fflush(stdout);
    fprintf(stderr, "  (backup files: program %.1f MB, gbak %.1f MB)\n", f.programMb, f.gbakMb);
    return 0;
}

// "Ara" for two words over a million expenses and a quarter million collections unless
// told otherwise.
int runSearch(const QStringList &args)
{
    QTemporaryDir dir;
    const qsizetype at = args.indexOf(QStringLiteral("--words"));
    const QString words = at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QStringLiteral("kira nakit");
    const SearchFigures f = benchSearch(optionValue(args, QStringLiteral("--rows"), 1000000), words, dir.path());
    QTextStream(stdout) << QStringLiteral("search rows=%1 collections=%2 found=%3 first_ms=%4 max_stall_ms=%5 "
                                          "program_ms=%6 containing_ms=%7 ratio=%8\n")
                               .arg(f.rows)
                               .arg(f.rows / 4)
                               .arg(f.found)
                               .arg(f.firstRowsMs, 0, 'f', 1)
                               .arg(f.maxStallMs, 0, 'f', 1)
                               .arg(f.completeMs, 0, 'f', 1)
                               .arg(f.rawMs, 0, 'f', 1)
                               .arg(f.completeMs / f.rawMs, 0, 'f', 2);
    fflush(stdout);
    fprintf(stderr, "  (\"%s\"; the CONTAINING statement gave %d rows)\n", qPrintable(f.words), f.rawFound);
    return 0;
}

// The ledger sizes to measure: the one --rows names, or a hundred thousand and a million.
QList<int> ledgerSizes(const QStringList &args)
{
    const int rows = optionValue(args, QStringLiteral("--rows"), 0);
    return rows > 0 ? QList<int>{rows} : QList<int>{100000, 1000000};
}

} // namespace

int main(int argc, char *argv[])
{
    // The grid benchmark shows widgets; without a display they go to the offscreen platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        fprintf(stderr, "Kullanım: harcama-bench list_open [--rows N] | list_window [--rows N] | startup [--runs N] | grid_scroll [--rows N] | card_copy [--rows N] | xls_export [--rows N] [--out FILE] | xlsx_export [--rows N] [--out FILE] | pdf_export [--rows N] [--out FILE] | instalments [--rows N] [--instalments N] | period_report [--rows N] | pivot [--rows N] | statement [--rows N] | backup [--rows N] [--runs N] | post_recurring [--definitions N] [--months N] | search [--rows N] [--words \"KELİME KELİME\"]\n");
        return 2;
    }
    try {
        if (args.first() == QLatin1String("list_open"))
            return runListOpen(ledgerSizes(args));
        if (args.first() == QLatin1String("list_window"))
            return runListWindow(ledgerSizes(args));
        if (args.first() == QLatin1String("grid_scroll"))
            return runGridScroll(ledgerSizes(args));
        if (args.first() == QLatin1String("card_copy"))
            return runCardCopy(ledgerSizes(args));
        if (args.first() == QLatin1String("xls_export") || args.first() == QLatin1String("xlsx_export")
            || args.first() == QLatin1String("pdf_export")) {
            const qsizetype out = args.indexOf(QStringLiteral("--out"));
            const QString extension = args.first().section(u'_', 0, 0);
            const int rows = extension == QLatin1String("xls") ? 65536 : extension == QLatin1String("pdf") ? 100000 : 1000000;
            return runXlsExport(optionValue(args, QStringLiteral("--rows"), rows),
                                out >= 0 && out + 1 < args.size() ? args.at(out + 1) : QString(), extension);
        }
        if (args.first() == QLatin1String("period_report"))
            return runPeriodReport(ledgerSizes(args));
        if (args.first() == QLatin1String("instalments"))
            return runInstalments(args);
        if (args.first() == QLatin1String("pivot"))
            return runPivot(args);
        if (args.first() == QLatin1String("post_recurring"))
            return runPostRecurring(args);
        if (args.first() == QLatin1String("statement"))
            return runStatement(args);
        if (args.first() == QLatin1String("search"))
            return runSearch(args);
        if (args.first() == QLatin1String("backup"))
            return runBackup(args);
        if (args.first() == QLatin1String("startup"))
            return runStartup(qMax(1, optionValue(args, QStringLiteral("--runs"), 7)));
    } catch (const AppError &e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    fprintf(stderr, "Bilinmeyen ölçüm: %s\n", qPrintable(args.first()));
    return 2;
}
