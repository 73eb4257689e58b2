/*
 * Times exporting the expense list's grid to one of the export's types against LibreOffice
 * converting a CSV of the same cells to that type. benchXlsExport loads every row into a grid and
 * computes its footer. It then exports once while watching memory (resident size at rest against
 * the peak after a reset), exports three more times keeping the fastest, and last asks for the
 * reference. Memory figures come from /proc/self and read as 0 where those files cannot be read.
 */
#include "XlsExportBench.h"

#include "BenchLedger.h"
#include "DataGrid.h"
#include "ExcelExport.h"
#include "FieldInfo.h"
#include "GridModel.h"
#include "GridRowSource.h"
#include "GridTableSource.h"
#include "PrintHeading.h"
#include "Money.h"
#include "TFrm_DataModule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <malloc.h>

#include <algorithm>
#include <stdexcept>

namespace {

double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// A figure of /proc/self/status in megabytes.
double statusMb(const char *key)
{
    // E.g. the line "VmRSS:   123456 kB": the text after the key, trimmed, starts with "123456",
    // giving 123456 / 1024 = 120.56 MB. The result is 0 when the file cannot be opened or no line
    // starts with the key.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// From here on the peak (VmHWM) counts from what is resident now.
void resetPeak()
{
    // Writing "5" resets the kernel's peak resident size to the current one; if the file cannot be
    // opened, the peak still counts from the process start.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString csvField(const QString &text)
{
    // A field holding a comma, quote or newline is quoted with inner quotes doubled, e.g. a"b,c
    // becomes "a""b,c".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The cells the export writes, as CSV: dates in ISO form, numbers with a point, the check
// box as 1 or 0, and the footer's figures under their columns.
void writeCsv(DataGrid &grid, const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the reference CSV");
    QTextStream text(&out);
    GridModel &model = grid.model();
    // Only shown columns, in the grid's order; rows go through sourceRow, so the CSV follows the
    // grid's sort.
    const QList<int> shown = grid.shownColumns();
    QStringList fields;
    for (const int c : shown)
        fields << csvField(grid.columns().at(c).caption);
    text << fields.join(u',') << '\n';
    for (int r = 0; r < grid.rowCount(); ++r) {
        const int source = grid.sourceRow(r);
        fields.clear();
        for (const int c : shown) {
            if (grid.columns().at(c).checkBox) {
                fields << (model.isChecked(source, c) ? QStringLiteral("1") : QStringLiteral("0"));
                continue;
            }
            const QVariant v = model.cellValue(source, c);
            // The cell's type comes from the row source's field information for the column's
            // field.
            const FieldType type = model.rowSource()->fieldInfo(model.fieldOf(c)).type;
            if (v.isNull())
                fields << QString();
            else if (type == FieldType::Date)
                fields << v.toDate().toString(Qt::ISODate);
            else if (type == FieldType::Numeric)
                fields << QString::number(v.value<Money>().toDouble(), 'f', 2);
            else
                fields << csvField(v.toString());
        }
        text << fields.join(u',') << '\n';
    }
    fields.clear();
    // Dots are dropped and the comma becomes a point, e.g. "1.234,50" becomes 1234.50.
    for (const int c : shown)
        fields << csvField(grid.footerText(c).trimmed().remove(u'.').replace(u',', u'.'));
    text << fields.join(u',') << '\n';
}

// soffice converting the CSV to the type; its profile is made by a first, untimed conversion.
std::optional<double> referenceMs(DataGrid &grid, const QString &folder, const QString &extension)
{
    // Without soffice on the path there is no reference, and the run reports it as n/a.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return std::nullopt;
    const QDir dir(folder);
    const QString csv = dir.filePath(QStringLiteral("liste.csv"));
    const QString warmUp = dir.filePath(QStringLiteral("isinma.csv"));
    writeCsv(grid, csv);
    {
        // Closed at the end of this block, before any conversion reads it.
        QFile small(warmUp);
        if (!small.open(QIODevice::WriteOnly))
            return std::nullopt;
        small.write("a,1\n");
    }
    // The profile lives in the work folder, so the warm-up conversion creates it there.
    const QString profile = QStringLiteral("-env:UserInstallation=file://%1").arg(dir.filePath(QStringLiteral("lo-profile")));
    const auto convert = [&](const QString &file) {
        QProcess soffice;
        soffice.setProcessChannelMode(QProcess::MergedChannels);
        soffice.start(QStringLiteral("soffice"), {profile, QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                                                  QStringLiteral("--convert-to"), extension, QStringLiteral("--outdir"),
                                                  dir.filePath(QStringLiteral("lo-out")), file});
        // Waits up to ten minutes; a timeout or a nonzero exit code gives no reference.
        return soffice.waitForFinished(600000) && soffice.exitCode() == 0;
    };
    if (!convert(warmUp))
        return std::nullopt;
    // Only the real conversion is timed, process start included.
    QElapsedTimer timer;
    timer.start();
    if (!convert(csv))
        return std::nullopt;
    return elapsedMs(timer);
}

// The export's writer of the type, on the grid as the button hands it over (a PDF's pages
// headed as the list heads them).
void writeAs(DataGrid &grid, const QString &file, const ExcelExport::FileType &type)
{
    GridTableSource table(grid);
    // A false result from the type's writer becomes an exception.
    if (!type.write(file, table, PrintHeading::of(QStringLiteral("Harcamalar"), QStringLiteral("Tüm tarihler")), {}))
        throw std::runtime_error("the export stopped");
}

const ExcelExport::FileType &fileType(const QString &extension)
{
    // Linear search by extension; an unknown extension throws.
    for (const ExcelExport::FileType &type : ExcelExport::fileTypes())
        if (type.extension == extension)
            return type;
    throw std::runtime_error("no export writes that type");
}

} // namespace

XlsExportFigures benchXlsExport(int rows, const QString &workFolder, const QString &keepFile, const QString &extension)
{
    // Resolved first, so an unknown type fails before any ledger is generated.
    const ExcelExport::FileType &type = fileType(extension);
    const QString ledgerName = makeBenchLedger(rows, workFolder);
    XlsExportFigures figures;
    TFrm_DataModule module;
    connectBenchLedger(module, workFolder, ledgerName);
    {
        // The list as on screen: every row read, the footer computed.
        DataGrid grid;
        setUpBenchExpenseGrid(grid);
        openBenchExpenseList(module);
        grid.setDataSet(&module.Tbl_Harcama_Listesi);
        grid.model().loadAllRows();
        grid.footerText(2);
        figures.rows = grid.rowCount();

        // Every export writes the same file, by default liste.<extension> in the work folder,
        // which goes away with the folder.
        const QString file = keepFile.isEmpty() ? QDir(workFolder).filePath(QStringLiteral("liste.") + extension) : keepFile;
        // Memory on the first export, before any earlier one has left the heap larger.
        malloc_trim(0);
        const double atRest = statusMb("VmRSS:");
        resetPeak();
        writeAs(grid, file, type);
        // The peak after the reset, less the resident size at rest, e.g. 250 MB peak over 180 MB
        // at rest gives 70 MB.
        figures.peakMb = statusMb("VmHWM:") - atRest;
        figures.fileMb = static_cast<double>(QFileInfo(file).size()) / (1024.0 * 1024.0);

        std::vector<double> times;
        // Three further exports overwrite the file; the fastest is kept.
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            writeAs(grid, file, type);
            times.push_back(elapsedMs(timer));
        }
        figures.ms = *std::min_element(times.begin(), times.end());
        // Runs after the program's exports and writes liste.csv into the work folder.
        figures.referenceMs = referenceMs(grid, workFolder, extension);
        // The list is closed here, and the grid ends with this block, both before the database
        // disconnects.
        module.Tbl_Harcama_Listesi.close();
    }
    module.Database.disconnect();
    return figures;
}
