#pragma once

#include <xlsxwriter.h>

// libxlsxwriter, loaded when the first .xlsx file is written rather than when the program
// starts: with the zip and crypto libraries under it, it would otherwise be loaded and
// bound before the login window can show, for a feature many sessions never use.
struct XlsxLibrary
{
    lxw_workbook *(*workbookNewOpt)(const char *fileName, lxw_workbook_options *options);
    lxw_format *(*workbookAddFormat)(lxw_workbook *workbook);
    lxw_worksheet *(*workbookAddWorksheet)(lxw_workbook *workbook, const char *name);
    lxw_error (*workbookSetProperties)(lxw_workbook *workbook, lxw_doc_properties *properties);
    lxw_error (*workbookClose)(lxw_workbook *workbook);
    void (*workbookFree)(lxw_workbook *workbook);
    char *(*strerror)(lxw_error error);
    void (*formatSetFontName)(lxw_format *format, const char *name);
    void (*formatSetFontSize)(lxw_format *format, double size);
    void (*formatSetBold)(lxw_format *format);
    void (*formatSetNumFormat)(lxw_format *format, const char *code);
    void (*formatSetAlign)(lxw_format *format, uint8_t alignment);
    void (*formatSetTop)(lxw_format *format, uint8_t style);
    void (*formatSetBottom)(lxw_format *format, uint8_t style);
    void (*formatSetFontColor)(lxw_format *format, lxw_color_t color);
    void (*formatSetBgColor)(lxw_format *format, lxw_color_t color);
    void (*formatSetPattern)(lxw_format *format, uint8_t pattern);
    void (*worksheetSetDefaultRow)(lxw_worksheet *worksheet, double height, uint8_t hideUnusedRows);
    lxw_error (*worksheetSetColumnPixels)(lxw_worksheet *worksheet, lxw_col_t first, lxw_col_t last, uint32_t pixels,
                                          lxw_format *format);
    void (*worksheetFreezePanes)(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t column);
    lxw_error (*worksheetAutofilter)(lxw_worksheet *worksheet, lxw_row_t firstRow, lxw_col_t firstColumn,
                                     lxw_row_t lastRow, lxw_col_t lastColumn);
    lxw_error (*worksheetWriteNumber)(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t column, double number,
                                      lxw_format *format);
    lxw_error (*worksheetWriteString)(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t column, const char *text,
                                      lxw_format *format);
    lxw_error (*worksheetWriteBlank)(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t column, lxw_format *format);

    // The library, loaded on the first call. Throws XlsError (the loader's reason in the
    // details) when it is missing or lacks a function.
    static const XlsxLibrary &get();
};
