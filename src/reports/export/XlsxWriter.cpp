/*
 * Writes a table into an .xlsx workbook through the XlsxLibrary function table, with one XlsxFile
 * for each call. write() asks the progress callback first and opens a StagedFile. It then creates
 * the workbook in constant-memory mode under the temporary name and makes one format for each
 * table format. Next it writes each sheet SheetPlans lays out, reading each row into one reused
 * cell buffer. Progress after each row can throw Cancelled, which write() turns into false, while
 * an XlsError goes on to the caller. The workbook is closed and the staged file committed only
 * after every sheet is written.
 */
#include "XlsxWriter.h"

#include "SheetPlan.h"
#include "StagedFile.h"
#include "XlsError.h"
#include "XlsxLibrary.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// This also spaces the checkRows probes of the temporary file.
constexpr int ProgressEvery = 256;          // rows between two progress reports
constexpr double FontPoints = 8;            // the program's own font, as in the .xls
constexpr double RowPoints = 11.25;         // Excel's row for an 8-point Tahoma
const char *const FontName = "Tahoma";
// %1 is the 1-based sheet number: the first sheet, index 0, is "Sayfa1".
const QString SheetName = QStringLiteral("Sayfa%1");

// The progress callback asked to stop.
struct Cancelled
{
};

// The state of one export: the library table, the workbook handle while it is open, the formats in
// the table's order, and the buffers reused for each row and each text cell.
class XlsxFile
{
public:
    // m_lib is the first member, so a library that cannot be loaded throws here, before any file
    // is staged.
    XlsxFile(const QString &fileName, XlsTableSource &table, const XlsWriter::Progress &progress, int sheetRows)
        : m_lib(XlsxLibrary::get()), m_fileName(fileName), m_table(table), m_progress(progress), m_plans(table, sheetRows),
          m_widths(table.columnWidths())
    {
        // With 16,384 columns the table passes; with 16,385 it throws before any file is made.
        if (m_widths.size() > XlsxWriter::MaxColumns)
            throw XlsError(QStringLiteral("Tablonun %1 sütunu var; Excel çalışma kitabı en çok %2 sütun alır.")
                               .arg(m_widths.size())
                               .arg(XlsxWriter::MaxColumns));
        // One XlsCell for each column. writeSheet resizes the buffer again around each readRow.
        m_cells.resize(static_cast<size_t>(m_widths.size()));
    }

    // m_book is still set only when write() threw after creating the workbook and before handing
    // it to workbook_close.
    ~XlsxFile()
    {
        // Not closed: the workbook goes without a file (the temporary one goes with m_staged).
        if (m_book)
            m_lib.workbookFree(m_book);
    }

    XlsxFile(const XlsxFile &) = delete;
    XlsxFile &operator=(const XlsxFile &) = delete;

    bool write()
    {
        try {
            // Progress is reported at 0 of the total before anything is staged, so a stop here
            // creates no file.
            if (m_progress && !m_progress(0, m_plans.totalRows()))
                return false;
            // commit() is reached only at the end of the try. A Cancelled or an XlsError thrown
            // before then leaves the block without it.
            StagedFile staged(m_fileName);
            // The library keeps each sheet in a temporary file of its own until the end:
            // beside the target, on the disk that will hold the file anyway.
            const QByteArray folder = QFile::encodeName(QFileInfo(m_fileName).absolutePath());
            // The zero-initialised options keep the library's defaults for every field not set
            // below.
            lxw_workbook_options options{};
            options.constant_memory = LXW_TRUE;
            // The pointer is into folder, which stays in scope until after workbook_close, the
            // last call that can use the directory.
            options.tmpdir = const_cast<char *>(folder.constData());
            m_book = m_lib.workbookNewOpt(QFile::encodeName(staged.temporaryName()).constData(), &options);
            if (!m_book)
                throw XlsError::notWritten(m_fileName, QStringLiteral("libxlsxwriter: workbook_new_opt"));
            makeFormats();
            // A writable array, because the properties field takes a non-const char pointer.
            static char author[] = "Nurv Harcama";
            lxw_doc_properties properties{};
            properties.author = author;
            check(m_lib.workbookSetProperties(m_book, &properties));
            const std::vector<SheetPlan> &sheets = m_plans.sheets();
            for (size_t sheet = 0; sheet < sheets.size(); ++sheet)
                writeSheet(static_cast<int>(sheet), sheets[sheet]);
            // The handle leaves the member before the close. If check then throws, the destructor
            // does not free a workbook that closing has already freed.
            lxw_workbook *book = m_book;
            m_book = nullptr;   // closing frees it, whatever it returns
            check(m_lib.workbookClose(book));
            staged.commit();
            return true;
        } catch (const Cancelled &) {
            return false;
        }
    }

private:
    // Any code other than LXW_NO_ERROR becomes an XlsError naming the file, with the library's own
    // text for the code.
    void check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            throw XlsError::notWritten(m_fileName, QString::fromUtf8(m_lib.strerror(error)));
    }

    // Formats are appended in the table's order, so a cell's format index is also its index into
    // m_formats. Every format gets the 8-point Tahoma font.
    void makeFormats()
    {
        for (const XlsCellFormat &look : m_table.formats()) {
            lxw_format *format = m_lib.workbookAddFormat(m_book);
            if (!format)
                throw XlsError::notWritten(m_fileName, QStringLiteral("libxlsxwriter: workbook_add_format"));
            m_lib.formatSetFontName(format, FontName);
            m_lib.formatSetFontSize(format, FontPoints);
            if (look.bold)
                m_lib.formatSetBold(format);
            if (!look.numberFormat.isEmpty())
                m_lib.formatSetNumFormat(format, look.numberFormat.toUtf8().constData());
            switch (look.align) {
            case XlsCellFormat::Align::Left: m_lib.formatSetAlign(format, LXW_ALIGN_LEFT); break;
            case XlsCellFormat::Align::Center: m_lib.formatSetAlign(format, LXW_ALIGN_CENTER); break;
            case XlsCellFormat::Align::Right: m_lib.formatSetAlign(format, LXW_ALIGN_RIGHT); break;
            case XlsCellFormat::Align::General: break;
            }
            if (look.lineAbove)
                m_lib.formatSetTop(format, LXW_BORDER_THIN);
            if (look.lineBelow)
                m_lib.formatSetBottom(format, LXW_BORDER_THIN);
            // The library takes 0 for "no colour" and writes black as its own constant.
            const auto colour = [](quint32 rgb) { return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb); };
            if (look.textColour)
                m_lib.formatSetFontColor(format, colour(*look.textColour));
            if (look.fillColour) {
                // The solid pattern is set together with the colour, so the fill colour shows as
                // the cell's background.
                m_lib.formatSetPattern(format, LXW_PATTERN_SOLID);
                m_lib.formatSetBgColor(format, colour(*look.fillColour));
            }
            m_formats.push_back(format);
        }
    }

    // In constant-memory mode the library writes the rows through stdio into a temporary
    // file and never looks whether the writes landed: a full disk would give a workbook
    // with rows missing and no error. The file's error flag tells; a flush tells at once.
    void checkRows(lxw_worksheet *ws, bool flush) const
    {
        // The two stdio streams the worksheet writes through. A null one is skipped.
        for (FILE *file : {ws->optimize_tmpfile, ws->file}) {
            if (!file)
                continue;
            // errno is cleared first so that a stale value is not reported. When ferror alone
            // tells, errno may stay 0, and the fixed message is used then.
            errno = 0;
            if ((flush && std::fflush(file) != 0) || std::ferror(file)) {
                const int error = errno;
                throw XlsError::notWritten(m_fileName, error ? QString::fromLocal8Bit(std::strerror(error))
                                                             : QStringLiteral("Geçici dosyaya yazılamadı."));
            }
        }
    }

    // An index outside the list, such as -1, or 5 when there are 5 formats, falls back to the
    // first format. With no formats at all it gives null.
    lxw_format *formatOf(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_formats.size()) ? m_formats[static_cast<size_t>(index)]
                                                                         : (m_formats.empty() ? nullptr : m_formats.front());
    }

    void writeSheet(int sheet, const SheetPlan &plan)
    {
        const QByteArray name = SheetName.arg(sheet + 1).toUtf8();
        lxw_worksheet *ws = m_lib.workbookAddWorksheet(m_book, name.constData());
        if (!ws)
            throw XlsError::notWritten(m_fileName, QStringLiteral("libxlsxwriter: workbook_add_worksheet"));
        const auto columns = static_cast<lxw_col_t>(m_widths.size());
        // The default row is 11.25 points high, and unused rows stay visible.
        m_lib.worksheetSetDefaultRow(ws, RowPoints, LXW_FALSE);
        // The screen's pixels, which the library turns into widths of the workbook's font.
        for (lxw_col_t c = 0; c < columns; ++c)
            check(m_lib.worksheetSetColumnPixels(ws, c, c, static_cast<uint32_t>(std::clamp(m_widths.at(c), 0, 1500)),
                                              nullptr));
        const int headerRows = m_plans.headerRows();
        const int rows = m_plans.rowsOf(plan);
        // The rows above headerRows stay frozen. For example, with headerRows 2 and bodyRows 100
        // the filter spans 0-based rows 1 to 101 over every column. The columns > 0 test keeps
        // columns - 1 from being taken on an empty unsigned count.
        if (headerRows > 0) {
            m_lib.worksheetFreezePanes(ws, static_cast<lxw_row_t>(headerRows), 0);
            if (columns > 0)
                check(m_lib.worksheetAutofilter(ws, static_cast<lxw_row_t>(headerRows - 1), 0,
                                           static_cast<lxw_row_t>(headerRows - 1 + plan.bodyRows), columns - 1));
        }
        // r counts this sheet's rows from 0, and place() maps it to the table part and the row in
        // that part to read.
        for (int r = 0; r < rows; ++r) {
            const SheetPlans::Place place = m_plans.place(plan, r);
            // The resize before readRow hands it a buffer of exactly the column count. The resize
            // after it makes m_cells[c] valid for every c below columns, whatever size readRow
            // leaves.
            m_cells.resize(columns);
            m_table.readRow(place.part, place.row, m_cells);
            m_cells.resize(columns);
            for (lxw_col_t c = 0; c < columns; ++c)
                writeCell(ws, static_cast<lxw_row_t>(r), c, m_cells[c]);
            // The error flags are probed without a flush at rows 0, 256, 512 and so on.
            if (r % ProgressEvery == 0)
                checkRows(ws, false);
            rowDone();
        }
        // The final flush surfaces a failed write of this sheet before the next sheet starts or
        // the workbook closes.
        checkRows(ws, true);
    }

    // A number that is NaN or infinite, and a text empty after cellText, both fall through to the
    // blank write below.
    void writeCell(lxw_worksheet *ws, lxw_row_t row, lxw_col_t column, const XlsCell &cell)
    {
        lxw_format *format = formatOf(cell.format);
        switch (cell.kind) {
        case XlsCell::Kind::Number:
            if (std::isfinite(cell.number)) {
                check(m_lib.worksheetWriteNumber(ws, row, column, cell.number, format));
                return;
            }
            break;
        case XlsCell::Kind::Text: {
            const QStringView text = XlsWriter::cellText(cell.text);
            if (text.isEmpty())
                break;
            // The UTF-8 bytes are kept in a member, so one buffer is reused from cell to cell.
            m_utf8 = text.toUtf8();
            check(m_lib.worksheetWriteString(ws, row, column, m_utf8.constData(), format));
            return;
        }
        case XlsCell::Kind::Blank:
            break;
        }
        // A blank keeps its look (the line under a caption, over a total).
        if (format)
            check(m_lib.worksheetWriteBlank(ws, row, column, format));
    }

    // The count runs across all sheets. With a total of 600 rows, progress is reported at 256, 512
    // and 600, and a false answer throws Cancelled, which write() catches.
    void rowDone()
    {
        ++m_rowsDone;
        if (m_progress && (m_rowsDone % ProgressEvery == 0 || m_rowsDone == m_plans.totalRows())
            && !m_progress(m_rowsDone, m_plans.totalRows()))
            throw Cancelled{};
    }

    const XlsxLibrary &m_lib;
    QString m_fileName;
    XlsTableSource &m_table;
    // This is a reference to the caller's callback, which lives through XlsxWriter::write and so
    // through this object.
    const XlsWriter::Progress &m_progress;
    SheetPlans m_plans;
    QList<int> m_widths;
    lxw_workbook *m_book = nullptr;
    std::vector<lxw_format *> m_formats;
    std::vector<XlsCell> m_cells;
    QByteArray m_utf8;
    qint64 m_rowsDone = 0;
};

} // namespace

// sheetRows is clamped to 2 through MaxSheetRows: 0 or 1 becomes 2, and 2,000,000 becomes
// 1,048,576.
bool XlsxWriter::write(const QString &fileName, XlsTableSource &table, const XlsWriter::Progress &progress,
                       int sheetRows)
{
    XlsxFile file(fileName, table, progress, std::clamp(sheetRows, 2, MaxSheetRows));
    return file.write();
}
