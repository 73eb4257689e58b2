// harcama-bench: the program's own figures beside reference figures, in one run.
//   harcama-bench list_open [--rows N]

#include "AppError.h"
#include "ListOpenBench.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        fprintf(stderr, "Kullanım: harcama-bench list_open [--rows N]\n");
        return 2;
    }
    try {
        if (args.first() == QLatin1String("list_open")) {
            QList<int> sizes{100000, 1000000};
            const qsizetype at = args.indexOf(QStringLiteral("--rows"));
            if (at >= 0 && at + 1 < args.size())
                sizes = {args.at(at + 1).toInt()};
            return runListOpen(sizes);
        }
    } catch (const AppError &e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    fprintf(stderr, "Bilinmeyen ölçüm: %s\n", qPrintable(args.first()));
    return 2;
}
