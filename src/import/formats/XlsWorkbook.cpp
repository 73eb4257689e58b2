#include "SpreadsheetFiles.h"

#include <QTemporaryFile>

#include <freexl.h>

namespace {

// Closes the FreeXL handle however the reading ends (freexl_open wants a close even when it
// fails).
struct XlsHandle
{
    const void *handle = nullptr;
    ~XlsHandle() { freexl_close(handle); }
};

} // namespace

std::optional<Workbook> readXlsWorkbook(const QByteArray &bytes, QString &error)
{
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        error = QStringLiteral("Geçici dosya yazılamadı: %1").arg(file.errorString());
        return std::nullopt;
    }
    XlsHandle xls;
    if (freexl_open(QFile::encodeName(file.fileName()).constData(), &xls.handle) != FREEXL_OK) {
        error = QStringLiteral("Dosya bir Excel 97-2003 (.xls) çalışma kitabı olarak okunamadı.");
        return std::nullopt;
    }
    unsigned int password = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        error = QStringLiteral("Çalışma kitabı parolayla korunuyor: parolasız kaydedilmiş hâli bekleniyordu.");
        return std::nullopt;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        error = QStringLiteral("Çalışma kitabının sayfaları okunamadı.");
        return std::nullopt;
    }
    Workbook book;
    for (unsigned int s = 0; s < sheets && s < 256; ++s) {
        SheetCells cells;
        const char *name = nullptr;
        if (freexl_get_worksheet_name(xls.handle, static_cast<unsigned short>(s), &name) == FREEXL_OK && name)
            cells.name = QString::fromUtf8(name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(xls.handle, static_cast<unsigned short>(s)) != FREEXL_OK
            || freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
            continue;
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns && column < SheetCells::MaxColumns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(xls.handle, row, column, &value) != FREEXL_OK)
                    continue;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cells.setNumber(row, column, value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cells.setNumber(row, column, value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (value.value.text_value)
                        cells.setText(row, column, QString::fromUtf8(value.value.text_value));
                    break;
                default:
                    break;
                }
            }
            if (cells.overflowed())
                break;
        }
        book << cells;
    }
    return book;
}
