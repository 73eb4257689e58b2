#include "ExcelExport.h"

#include "Dialogs.h"
#include "ErrorGuard.h"
#include "WorkProgress.h"
#include "XlsWriter.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace {

// The wait cursor for the time the rows are read and the file is written.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

QString ExcelExport::xlsFileName(const QString &chosen)
{
    // Only the last part of the path is the name; a leading dot starts a name, not an extension.
    const qsizetype nameStart = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = chosen.lastIndexOf(u'.');
    if (dot <= nameStart)
        return chosen + QStringLiteral(".xls");
    // A name already ending in ".XLS" is the file the user chose, on any file system.
    if (chosen.mid(dot + 1).compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen.left(dot) + QStringLiteral(".xls");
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

QString ExcelExport::chooseFileName(QWidget *window)
{
    Dialogs::SaveRequest request;
    request.filter = QStringLiteral("Microsoft Excel Belgesi (*.xls)");
    request.defaultSuffix = QStringLiteral("xls");
    // The dialog would ask about the name as typed, but the file is saved under the name
    // with ".xls" in its place: "Rapor.csv" would pass its question and then replace
    // "Rapor.xls". The question is asked here instead, once, about the file replaced.
    request.askBeforeReplacing = false;
    for (;;) {
        const QString chosen = Dialogs::current().saveFileName(window, request);
        if (chosen.isEmpty())
            return {};
        const QString fileName = xlsFileName(chosen);
        if (mayReplace(window, fileName))
            return fileName;
        // "Hayır": back to the dialog, as its own question does, for another name.
        request.fileName = chosen;
    }
}

bool ExcelExport::exportToExcel(QWidget *window, const TableMaker &makeTable)
{
    const QString fileName = chooseFileName(window);
    if (fileName.isEmpty())
        return false;
    bool written = false;
    ErrorGuard::run(window, [&] {
        WaitCursor wait;
        const std::unique_ptr<XlsTableSource> table = makeTable();
        WorkProgress progress(window, QStringLiteral("Excel dosyası yazılıyor..."));
        written = XlsWriter::write(fileName, *table,
                                   [&progress](qint64 done, qint64 total) { return progress.advance(done, total); });
    });
    return written;
}
