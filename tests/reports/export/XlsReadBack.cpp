/*
 * Reads exported files back for tests through outside programs. readXls runs a Python reader
 * script under the system python3 and turns the JSON it prints into a ReadBook of sheets and
 * cells. libreOfficeSheets has headless soffice, in a Turkish locale, convert a workbook into one
 * CSV per sheet, then parses each file with csvFields. Process failures are reported with
 * ADD_FAILURE and an empty result, so the calling test fails on its own checks without crashing.
 */
#include "XlsReadBack.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

QDate ReadCell::date() const
{
    const QJsonArray parts = value.toArray();
    // The value is a [year, month, day] array. Missing entries read as 0, which gives an invalid
    // date.
    return QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
}

const ReadCell &ReadSheet::at(int row, int column) const
{
    // A missing row or an out-of-range column gets this shared empty cell, so the returned
    // reference stays valid.
    static const ReadCell none;
    const auto it = cells.constFind(row);
    if (it == cells.constEnd() || column < 0 || column >= it->size())
        return none;
    return it->at(column);
}

QStringList ReadSheet::texts(int row) const
{
    QStringList texts;
    for (const ReadCell &cell : cells.value(row))
        texts << (cell.kind == QLatin1String("number") ? QString::number(cell.number(), 'g', 15) : cell.text());
    return texts;
}

ReadBook readXls(const QString &file, int edgeRows)
{
    QProcess python;
    QStringList args{QStringLiteral(NURV_READ_XLS), file};
    // A negative edgeRows leaves out the --rows argument altogether.
    if (edgeRows >= 0)
        args << QStringLiteral("--rows") << QString::number(edgeRows);
    // The system's python has python3-xlrd; another python3 earlier on PATH may not.
    python.start(QStringLiteral("/usr/bin/python3"), args);
    ReadBook book;
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "xlrd could not read " << file.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return book;
    }
    // Standard error is kept as warnings only when the reader exited with 0.
    book.warnings = QString::fromUtf8(python.readAllStandardError());
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // A missing datemode key reads as -1.
    book.dateMode = root.value(QLatin1String("datemode")).toInt(-1);
    for (const QJsonValue &s : root.value(QLatin1String("sheets")).toArray()) {
        const QJsonObject o = s.toObject();
        ReadSheet sheet;
        sheet.name = o.value(QLatin1String("name")).toString();
        sheet.rows = o.value(QLatin1String("nrows")).toInt();
        sheet.columns = o.value(QLatin1String("ncols")).toInt();
        for (const QJsonValue &w : o.value(QLatin1String("widths")).toArray())
            sheet.widths << (w.isNull() ? -1 : w.toInt());
        // Only the first entry of the frozen array is kept. If it is absent, it reads as 0.
        sheet.frozenRows = o.value(QLatin1String("frozen")).toArray().at(0).toInt();
        const QJsonObject rows = o.value(QLatin1String("rows")).toObject();
        // The JSON keys are row numbers as strings. Rows missing from the JSON stay missing from
        // the map, and at() answers them with the empty cell.
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            QList<ReadCell> cells;
            for (const QJsonValue &c : it.value().toArray()) {
                const QJsonArray a = c.toArray();
                // Each cell is a positional array: a kind string, the raw value, then a string, a
                // bool and an int, in ReadCell's member order.
                cells.append({a.at(0).toString(), a.at(1), a.at(2).toString(), a.at(3).toBool(), a.at(4).toInt()});
            }
            sheet.cells.insert(it.key().toInt(), cells);
        }
        book.sheets.append(sheet);
    }
    return book;
}

bool hasLibreOffice()
{
    // Looks only on PATH. Without soffice the calling tests skip.
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

namespace {

// One CSV line into its fields (quotes doubled inside quoted fields).
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    // A quote opens quoting anywhere in a field, and a doubled quote inside quotes yields one
    // quote. For example, "a,""b""",c gives a,"b" and c.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always appended, so "a," gives two fields, the second empty.
    fields << field;
    return fields;
}

} // namespace

QList<QList<QStringList>> libreOfficeSheets(const QString &file)
{
    QList<QList<QStringList>> sheets;
    QTemporaryDir work;
    // A profile of its own: soffice runs of parallel tests must not share one.
    const QString profile = QStringLiteral("-env:UserInstallation=file://%1/profile").arg(work.path());
    // Comma, double quote, UTF-8, cells as shown, every sheet to a file of its own.
    const QString filter = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1");
    QProcess soffice;
    // Merging standard error into standard output lets the failure messages below show both.
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // LibreOffice shows numbers in the notation of its locale: the Turkish one, as the program.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("tr_TR.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("tr_TR.UTF-8"));
    soffice.setProcessEnvironment(environment);
    soffice.start(QStringLiteral("soffice"), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
                                              QStringLiteral("--outdir"), work.path(), file});
    if (!soffice.waitForFinished(180000) || soffice.exitCode() != 0) {
        ADD_FAILURE() << "soffice failed: " << soffice.readAll().toStdString();
        return sheets;
    }
    // completeBaseName turns "rapor.xlsx" into "rapor", so the per-sheet files "rapor-Sayfa1.csv"
    // and so on match the pattern.
    const QString base = QFileInfo(file).completeBaseName();
    QStringList csvFiles = QDir(work.path()).entryList({base + QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    // "name-Sayfa1.csv", "name-Sayfa2.csv", ... in the order of the sheets' numbers.
    std::sort(csvFiles.begin(), csvFiles.end(), [](const QString &a, const QString &b) {
        // Shorter names come first, so "Sayfa10" sorts after "Sayfa9" and not after "Sayfa1".
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const QString &name : csvFiles) {
        QFile csv(work.filePath(name));
        if (!csv.open(QIODevice::ReadOnly))
            continue;
        QList<QStringList> rows;
        // Lines are split on LF, and a trailing CR is removed for CRLF files. Blank lines are
        // skipped, so a cell holding a line break would split its row.
        for (const QString &line : QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts))
            rows << csvFields(line.endsWith(u'\r') ? line.chopped(1) : line);
        sheets << rows;
    }
    if (sheets.isEmpty())
        ADD_FAILURE() << "soffice wrote no CSV: " << soffice.readAll().toStdString();
    return sheets;
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system entries are included so that any leftover file counts. Sorting by name
    // gives stable comparisons.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
