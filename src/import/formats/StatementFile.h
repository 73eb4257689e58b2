#pragma once

#include "CsvStatementReader.h"
#include "StatementLine.h"

#include <QByteArray>
#include <QString>

// The kinds of file the importer reads, found from the bytes, never from the file's name.
enum class StatementFormat { Unknown, Csv, Xls, Xlsx, Ods, Ofx, Camt053, Mt940, UblInvoice };

// The name shown to the user: "CSV / metin", "Excel 97-2003 (.xls)", "e-Fatura (UBL-TR)", ...
QString statementFormatName(StatementFormat format);

// The kind of file the bytes hold: an OLE2 compound file is .xls; a zip with xl/ is .xlsx and
// one with an OpenDocument spreadsheet mimetype .ods; XML by its root element (a camt.053
// Document, a UBL Invoice or an envelope of them, OFX 2.x); OFX 1.x by its header; MT940 by
// its :20: and :61: fields; any other text is CSV. Unknown for bytes that are none of these
// (a PDF, an image, a zip of something else, binary noise).
StatementFormat detectStatementFormat(const QByteArray &bytes);

// Files above this are refused before they are read: every reader holds the file in memory
// (the libraries read whole files too), and no statement or batch of invoices comes near it.
constexpr qint64 MaxStatementFileBytes = 50 * 1024 * 1024;

// A whole file read by the reader its content calls for.
struct StatementFileRead
{
    StatementFormat format = StatementFormat::Unknown;
    QList<StatementLine> lines;
    QList<StatementProblem> problems;
    QString error;                  // Turkish, naming the file; nothing is imported when set
    QString account;
    std::optional<Money> openingBalance;
    std::optional<Money> closingBalance;
    // Tabular files (CSV, spreadsheets): the table and the layout found on it, for the
    // column-mapping window.
    Table table;
    TableLayout layout;
    QString sheetName;
    TextEncoding encoding = TextEncoding::Utf8;
    QChar delimiter = u';';
};

// Reads the bytes of a file (its name only for the messages).
StatementFileRead readStatement(const QByteArray &bytes, const QString &fileName);

// Reads a file from disk, refusing one larger than MaxStatementFileBytes without reading it.
StatementFileRead readStatementFile(const QString &path);
