/*
 * Loads libxlsxwriter under its platform file name the first time an export asks for it, and fills
 * an XlsxLibrary table with a function pointer for each library routine the writer uses. load()
 * binds every pointer by its exported symbol name, and get() keeps the one filled table for the
 * rest of the run.
 */
#include "XlsxLibrary.h"

#include "LoadedLibrary.h"

namespace {

#ifdef Q_OS_WIN
const char *const LibraryName = "xlsxwriter.dll";
#else
const char *const LibraryName = "libxlsxwriter.so.4";
#endif

// The table starts value-initialised, so every pointer is null until bound. A field added to
// XlsxLibrary needs its own bind line here, under the library's exported name.
XlsxLibrary load()
{
    const LoadedLibrary library(LibraryName, "libxlsxwriter");
    XlsxLibrary x{};
    library.bind(x.workbookNewOpt, "workbook_new_opt");
    library.bind(x.workbookAddFormat, "workbook_add_format");
    library.bind(x.workbookAddWorksheet, "workbook_add_worksheet");
    library.bind(x.workbookSetProperties, "workbook_set_properties");
    library.bind(x.workbookClose, "workbook_close");
    library.bind(x.workbookFree, "lxw_workbook_free");
    library.bind(x.strerror, "lxw_strerror");
    library.bind(x.formatSetFontName, "format_set_font_name");
    library.bind(x.formatSetFontSize, "format_set_font_size");
    library.bind(x.formatSetBold, "format_set_bold");
    library.bind(x.formatSetNumFormat, "format_set_num_format");
    library.bind(x.formatSetAlign, "format_set_align");
    library.bind(x.formatSetTop, "format_set_top");
    library.bind(x.formatSetBottom, "format_set_bottom");
    library.bind(x.formatSetFontColor, "format_set_font_color");
    library.bind(x.formatSetBgColor, "format_set_bg_color");
    library.bind(x.formatSetPattern, "format_set_pattern");
    library.bind(x.worksheetSetDefaultRow, "worksheet_set_default_row");
    library.bind(x.worksheetSetColumnPixels, "worksheet_set_column_pixels");
    library.bind(x.worksheetFreezePanes, "worksheet_freeze_panes");
    library.bind(x.worksheetAutofilter, "worksheet_autofilter");
    library.bind(x.worksheetWriteNumber, "worksheet_write_number");
    library.bind(x.worksheetWriteString, "worksheet_write_string");
    library.bind(x.worksheetWriteBlank, "worksheet_write_blank");
    return x;
}

} // namespace

// A function-local static is initialised once, and C++ makes that initialisation thread-safe.
// Every caller gets the same table.
const XlsxLibrary &XlsxLibrary::get()
{
    // A failed load throws out of the initialisation, so the next export tries again.
    static const XlsxLibrary library = load();
    return library;
}
