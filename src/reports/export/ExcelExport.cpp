#include "ExcelExport.h"

#include "CsvWriter.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "ExportChoice.h"
#include "PdfExport.h"
#include "WaitCursor.h"
#include "WorkProgress.h"
#include "XlsWriter.h"
#include "XlsxWriter.h"

#include <QFileInfo>
#include <QWidget>

#include <algorithm>

const QList<ExcelExport::FileType> &ExcelExport::fileTypes()
{
    static const QList<FileType> types = {
        {QStringLiteral("Microsoft Excel Belgesi (*.xls)"), QStringLiteral("xls"),
         QStringLiteral("Excel dosyası yazılıyor..."),
         [](const QString &file, XlsTableSource &table, const PrintHeading &, const XlsWriter::Progress &progress) {
             return XlsWriter::write(file, table, progress);
         }},
        {QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"), QStringLiteral("xlsx"),
         QStringLiteral("Excel dosyası yazılıyor..."),
         [](const QString &file, XlsTableSource &table, const PrintHeading &, const XlsWriter::Progress &progress) {
             return XlsxWriter::write(file, table, progress);
         }},
        {QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"), QStringLiteral("CSV dosyası yazılıyor..."),
         [](const QString &file, XlsTableSource &table, const PrintHeading &, const XlsWriter::Progress &progress) {
             return CsvWriter::write(file, table, progress);
         }},
        {QStringLiteral("PDF Belgesi (*.pdf)"), QStringLiteral("pdf"), QStringLiteral("PDF dosyası yazılıyor..."),
         [](const QString &file, XlsTableSource &table, const PrintHeading &heading, const XlsWriter::Progress &progress) {
             return PdfExport::write(file, table, heading, progress, PrintOptions::lastChosen());
         }},
    };
    return types;
}

QString ExcelExport::fileNameWith(const QString &chosen, const QString &extension)
{
    // Only the last part of the path is the name; a leading dot starts a name, not an extension.
    const qsizetype nameStart = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = chosen.lastIndexOf(u'.');
    if (dot <= nameStart)
        return chosen + u'.' + extension;
    // A name already ending in ".XLS" is the file the user chose, on any file system.
    if (chosen.mid(dot + 1).compare(extension, Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen.left(dot) + u'.' + extension;
}

QString ExcelExport::xlsFileName(const QString &chosen)
{
    return fileNameWith(chosen, QStringLiteral("xls"));
}

bool ExcelExport::mayReplace(QWidget *window, const QString &fileName)
{
    const QFileInfo file(fileName);
    // A folder of that name is no file to replace: the writer says why it cannot write.
    if (!file.exists() || file.isDir())
        return true;
    return Dialogs::ask(window,
                        QStringLiteral("\"%1\" dosyası zaten var.\nDeğiştirmek istiyor musunuz?").arg(file.fileName()),
                        QStringLiteral("Onay"), Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No)
           == Dialogs::Yes;
}

ExcelExport::Choice ExcelExport::chooseFile(QWidget *window)
{
    const QList<FileType> &types = fileTypes();
    const auto typeOfExtension = [&types](const QString &extension) -> const FileType * {
        for (const FileType &type : types)
            if (type.extension == extension)
                return &type;
        return nullptr;
    };
    const FileType *offered = typeOfExtension(ExportChoice::lastFormat());
    if (!offered)
        offered = &types.first();
    Dialogs::SaveRequest request;
    for (const FileType &type : types)
        request.filters << type.filter;
    request.selectedFilter = offered->filter;
    request.defaultSuffix = offered->extension;
    // The dialog would ask about the name as typed, but the file is saved under the name
    // with the type's extension in its place: "Rapor.csv" would pass its question and then
    // replace "Rapor.xls". The question is asked here instead, once, about the file replaced.
    request.askBeforeReplacing = false;
    for (;;) {
        const Dialogs::SaveAnswer chosen = Dialogs::current().saveFileName(window, request);
        if (chosen.fileName.isEmpty())
            return {};
        const FileType *type = offered;
        for (const FileType &candidate : types)
            if (candidate.filter == chosen.filter)
                type = &candidate;
        const QString fileName = fileNameWith(chosen.fileName, type->extension);
        if (mayReplace(window, fileName)) {
            ExportChoice::rememberFormat(type->extension);
            return {fileName, type};
        }
        // "Hayır": back to the dialog, as its own question does, for another name.
        request.fileName = chosen.fileName;
        request.selectedFilter = type->filter;
        request.defaultSuffix = type->extension;
    }
}

bool ExcelExport::exportToExcel(QWidget *window, const TableMaker &makeTable, const PrintHeading &heading)
{
    PrintHeading pages = heading;
    if (pages.title.isEmpty())
        pages = PrintHeading::of(window ? window->window()->windowTitle() : QString(), heading.filter);
    const Choice choice = chooseFile(window);
    if (choice.fileName.isEmpty())
        return false;
    bool written = false;
    ErrorGuard::run(window, [&] {
        WaitCursor wait;
        const std::unique_ptr<XlsTableSource> table = makeTable();
        WorkProgress progress(window, choice.type->progressText);
        written = choice.type->write(choice.fileName, *table, pages,
                                     [&progress](qint64 done, qint64 total) { return progress.advance(done, total); });
    });
    return written;
}
