#pragma once

#include "PrintHeading.h"
#include "TablePages.h"
#include "XlsWriter.h"

#include <QPageLayout>
#include <QString>

// A table's printed pages as a PDF file (QPdfWriter: text that can be searched and
// copied, fonts embedded), with the title, the company as author and the program and its
// version as creator in the file's properties. Written under a temporary name beside the
// target and put in its place when complete, as every export is.
namespace PdfExport {

// A4 with 15 mm margins, the page a printer starts from too.
QPageLayout defaultPageLayout();

// Writes the file, replacing one of that name, on the page layout given (turned to
// landscape where the table is wide, TablePages::pageLayoutFor). Returns false when the
// progress stopped it: nothing is written then. Throws XlsError (Turkish, naming the file)
// when the file cannot be written; no file is left behind and an older one stays as it was.
bool write(const QString &fileName, XlsTableSource &table, const PrintHeading &heading,
           const XlsWriter::Progress &progress = {}, const PrintOptions &options = {},
           const QPageLayout &layout = defaultPageLayout());

// The number of pages the table would take in the file.
int pageCount(XlsTableSource &table, const PrintHeading &heading, const PrintOptions &options = {},
              const QPageLayout &layout = defaultPageLayout());

} // namespace PdfExport
