/*
 * Turns spreadsheet bytes into statement lines. workbookOf picks the reader for the format, each
 * sheet's cells become a Table whose two-row header is joined, findHeaderRow finds the header, and
 * readRows runs the shared statement row reader over that table and layout. The one-argument
 * reader searches the sheets for the first with a header; the other reads a named sheet with a
 * layout the user chose.
 */
#include "SpreadsheetStatementReader.h"

namespace {

std::optional<Workbook> workbookOf(const QByteArray &bytes, SpreadsheetFormat format, QString &error)
{
    switch (format) {
    case SpreadsheetFormat::Xls:
        return readXlsWorkbook(bytes, error);
    case SpreadsheetFormat::Xlsx:
        return readOrcusWorkbook(bytes, OrcusFormat::Xlsx, error);
    case SpreadsheetFormat::Ods:
        // liborcus 0.17 (Debian's build keeps its assertions) ends the whole process on
        // some damaged content.xml styles (found by fuzzing): an import must never take the
        // program down, so .ods is refused until it is read by a reader of our own.
        error = QStringLiteral("OpenDocument (.ods) tabloları şimdilik okunmuyor. Dosyayı LibreOffice'te "
                               ".xlsx ya da .csv olarak kaydedip onu aktarın.");
        return std::nullopt;
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

// read.table and read.layout must be set before this call; lines, problems and the number form are
// taken over from readStatementRows.
void readRows(SpreadsheetStatementRead &read)
{
    StatementRows rows = readStatementRows(read.table, read.layout);
    read.lines = std::move(rows.lines);
    read.problems = std::move(rows.problems);
    read.numberForm = rows.numberForm;
}

const QString kNoHeader = QStringLiteral(
    "Çalışma kitabının hiçbir sayfasında başlık satırı bulunamadı: tarih ve tutar (ya da borç/alacak) "
    "sütunlarını adlandıran bir satır bekleniyordu.");
const QString kTooLarge = QStringLiteral(
    "Sayfa bir hesap özeti için fazla büyük: en çok %1 dolu hücre okunur.");

} // namespace

void joinTwoRowHeader(Table &table)
{
    const TableLayout layout = findHeaderRow(table);
    // Nothing to join without a header or when the header is the last row.
    if (!layout.isValid() || layout.headerIndex + 1 >= table.size())
        return;
    TableRow &header = table[layout.headerIndex];
    const TableRow &below = table[layout.headerIndex + 1];
    bool names = false;
    // Every filled cell below must name a column and none may be a date; a single other cell
    // leaves the table as it was.
    for (qsizetype c = 0; c < below.cells.size(); ++c) {
        const QString cell = below.cells[c].trimmed();
        if (cell.isEmpty())
            continue;
        if (roleOfCaption(cell) == ColumnRole::None || parseDate(cell))
            return;   // a transaction, or a note: not a second row of captions
        names = true;
    }
    // A wholly empty row below is not a caption row.
    if (!names)
        return;
    // Example: header "Tarih", "Tutar", "" over "", "Borç", "Alacak" becomes "Tarih", "Borç",
    // "Alacak"; the header is padded when the row below is wider, and the lower row is then
    // removed.
    for (qsizetype c = 0; c < below.cells.size(); ++c) {
        if (below.cells[c].trimmed().isEmpty())
            continue;
        while (header.cells.size() <= c)
            header.cells << QString();
        header.cells[c] = below.cells[c];
    }
    table.removeAt(layout.headerIndex + 1);
}

SpreadsheetStatementRead readSpreadsheetStatement(const QByteArray &bytes, SpreadsheetFormat format)
{
    SpreadsheetStatementRead read;
    const std::optional<Workbook> book = workbookOf(bytes, format, read.error);
    if (!book)
        return read;
    // Sheets are tried in file order; a sheet that overflowed stops the whole read, even if a
    // later sheet has a header.
    for (const SheetCells &sheet : *book) {
        if (sheet.overflowed()) {
            read.error = kTooLarge.arg(SheetCells::MaxCells);
            return read;
        }
        Table table = sheet.table();
        joinTwoRowHeader(table);
        // The header is found again on the joined table, whose captions may now be the lower
        // row's.
        const TableLayout layout = findHeaderRow(table);
        if (!layout.isValid())
            continue;
        read.sheetName = sheet.name;
        read.table = std::move(table);
        read.layout = layout;
        readRows(read);
        return read;
    }
    // With no sheet holding a header, the first sheet's table is still returned so it can be shown
    // and a layout chosen by hand.
    read.error = kNoHeader;
    if (!book->isEmpty()) {
        read.sheetName = book->first().name;
        read.table = book->first().table();
    }
    return read;
}

SpreadsheetStatementRead readSpreadsheetStatement(const QByteArray &bytes, SpreadsheetFormat format,
                                                  const QString &sheetName, const TableLayout &layout)
{
    SpreadsheetStatementRead read;
    const std::optional<Workbook> book = workbookOf(bytes, format, read.error);
    if (!book)
        return read;
    // The first sheet with exactly this name is read; the join happens before the layout is
    // applied, so a chosen headerIndex counts rows of the joined table.
    for (const SheetCells &sheet : *book) {
        if (sheet.name != sheetName)
            continue;
        read.sheetName = sheet.name;
        read.table = sheet.table();
        joinTwoRowHeader(read.table);
        // A negative headerIndex means no choice was made, so the header is found as in the other
        // overload.
        read.layout = layout.headerIndex >= 0 ? layout : findHeaderRow(read.table);
        if (!read.layout.isValid())
            read.error = kNoHeader;
        else
            readRows(read);
        return read;
    }
    read.error = QStringLiteral("Çalışma kitabında \"%1\" adlı sayfa yok.").arg(sheetName);
    return read;
}
