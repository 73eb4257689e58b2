#include "ExcelExport.h"

#include "Dialogs.h"
#include "ErrorGuard.h"
#include "WorkProgress.h"
#include "XlsWriter.h"

#include <QCursor>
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

bool ExcelExport::exportToExcel(QWidget *window, const TableMaker &makeTable)
{
    Dialogs::SaveRequest request;
    request.filter = QStringLiteral("Microsoft Excel Belgesi (*.xls)");
    request.defaultSuffix = QStringLiteral("xls");
    const QString chosen = Dialogs::current().saveFileName(window, request);
    if (chosen.isEmpty())
        return false;
    const QString fileName = xlsFileName(chosen);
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
