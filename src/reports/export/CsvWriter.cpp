/*
 * Writes a table to CSV. CsvFile opens a QSaveFile on the target, writes the byte-order mark and
 * then the header, body and footer rows in turn. Each row is read from the table into a vector
 * sized to the column count and turned into fields by CsvWriter::field. The file is committed only
 * once every row is in. Bytes collect in a buffer that is written out at 64 KiB. Progress is asked
 * before opening and every 256 rows, and a refusal throws Cancelled, which discards the file.
 */
#include "CsvWriter.h"

#include "XlsError.h"
#include "XlsNumberFormat.h"

#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int ProgressEvery = 256;   // rows between two progress reports
constexpr qint64 FlushBytes = 1 << 16;

// With no fixed decimals the shortest text that reads back as the same value is used. A fixed
// count rounds to maxDecimals, then drops trailing zeros beyond minDecimals: with maxDecimals 3
// and minDecimals 1, 2.5 gives "2.500", trimmed to "2.5"; with 2 and 0, 3.0 gives "3.00", then
// "3." and "3".
QString numberText(double value, const XlsNumberFormat::Shown &shown)
{
    QString text;
    if (shown.maxDecimals < 0) {
        text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    } else {
        text = QString::number(value, 'f', shown.maxDecimals);
        // Optional decimals ("#") go when they are zeros, as the grid leaves them out.
        if (shown.maxDecimals > shown.minDecimals) {
            qsizetype end = text.size();
            const qsizetype last = text.size() - (shown.maxDecimals - shown.minDecimals);
            while (end > last && text.at(end - 1) == u'0')
                --end;
            text.truncate(end);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    }
    // A value that rounds to nothing has no sign.
    if (text.startsWith(u'-') && text.count(u'0') + text.count(u'.') + 1 == text.size())
        text.remove(0, 1);
    // The decimal point becomes a comma only after rounding and trimming, which both work on the
    // point form.
    text.replace(u'.', u',');
    return text;
}

// A spreadsheet opening the file takes a field that begins with "=", "+", "-" or "@" for a
// formula and runs it: a description typed by anyone (or read in from a bank's file) could
// then fetch or change data on the machine that opens the export. Such a text is written
// with an apostrophe in front, which keeps it text. (The .xls and .xlsx writers store text
// as text and need no such care.)
QString neutralised(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // An empty text stays empty; the apostrophe is put in front of the text unchanged.
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

QString cellText(const XlsCell &cell, const XlsCellFormat &format)
{
    switch (cell.kind) {
    case XlsCell::Kind::Text: return neutralised(cell.text);
    case XlsCell::Kind::Blank: return {};
    case XlsCell::Kind::Number: break;
    }
    // Infinite and NaN numbers go out as an empty field.
    if (!std::isfinite(cell.number))
        return {};
    const XlsNumberFormat::Shown shown = XlsNumberFormat::shownAs(format.numberFormat);
    using Kind = XlsNumberFormat::Shown::Kind;
    if (shown.kind == Kind::Number)
        return numberText(cell.number, shown);
    // Date and time cells hold serial numbers; seconds appear only when the format shows them, and
    // a format that is neither date alone nor time alone gets both.
    const QDateTime moment = XlsWriter::momentOfSerial(cell.number);
    const QString time = moment.time().toString(shown.seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    const QString date = moment.date().toString(QStringLiteral("dd.MM.yyyy"));
    switch (shown.kind) {
    case Kind::Date: return date;
    case Kind::Time: return time;
    default: return date + u' ' + time;
    }
}

// The progress callback asked to stop.
struct Cancelled
{
};

class CsvFile
{
public:
    CsvFile(const QString &fileName, XlsTableSource &table, const XlsWriter::Progress &progress)
        : m_fileName(fileName), m_file(fileName), m_table(table), m_progress(progress),
          m_formats(table.formats()), m_cells(static_cast<size_t>(table.columnWidths().size()))
    {
        // A negative row count counts as zero, so the total used for progress is never below zero.
        for (const XlsTableSource::Part part :
             {XlsTableSource::Part::Header, XlsTableSource::Part::Body, XlsTableSource::Part::Footer})
            m_rowsTotal += std::max(0, table.rowCount(part));
    }

    bool write()
    {
        try {
            // A cancel at this point leaves no file at all, since nothing has been opened.
            if (m_progress && !m_progress(0, m_rowsTotal))
                return false;
            if (!m_file.open(QIODevice::WriteOnly))
                throw XlsError::notCreated(m_fileName, m_file.errorString());
            // The UTF-8 byte-order mark goes in first, before any row.
            m_buffer = QByteArrayLiteral("\xEF\xBB\xBF");
            for (const XlsTableSource::Part part :
                 {XlsTableSource::Part::Header, XlsTableSource::Part::Body, XlsTableSource::Part::Footer}) {
                const int rows = m_table.rowCount(part);
                for (int r = 0; r < rows; ++r)
                    writeRow(part, r);
            }
            flush();
            if (!m_file.flush())
                fail(XlsError::notWritten(m_fileName, m_file.errorString()));
            if (!m_file.commit())
                fail(XlsError::notReplaced(m_fileName, m_file.errorString()));
            return true;
        } catch (const Cancelled &) {
            m_file.cancelWriting();
            return false;
        } catch (...) {
            m_file.cancelWriting();
            throw;
        }
    }

private:
    [[noreturn]] void fail(const XlsError &error)
    {
        m_file.cancelWriting();
        throw error;
    }

    void writeRow(XlsTableSource::Part part, int row)
    {
        const size_t columns = m_cells.size();
        m_table.readRow(part, row, m_cells);
        // readRow may leave the vector another size; resizing back gives every line the same
        // number of fields.
        m_cells.resize(columns);
        for (size_t c = 0; c < columns; ++c) {
            if (c > 0)
                m_buffer += ';';
            const XlsCell &cell = m_cells[c];
            // A format index outside the table's formats falls back to a default format.
            const XlsCellFormat format = cell.format >= 0 && cell.format < m_formats.size() ? m_formats.at(cell.format)
                                                                                           : XlsCellFormat{};
            m_buffer += CsvWriter::field(cell, format);
        }
        m_buffer += "\r\n";
        if (m_buffer.size() >= FlushBytes)
            flush();
        ++m_rowsDone;
        // Reported every 256 rows and on the last row, so progress ends at its total.
        if (m_progress && (m_rowsDone % ProgressEvery == 0 || m_rowsDone == m_rowsTotal)
            && !m_progress(m_rowsDone, m_rowsTotal))
            throw Cancelled{};
    }

    void flush()
    {
        // A short write is a failure: the save is cancelled and the target is left as it was.
        if (m_file.write(m_buffer) != m_buffer.size())
            fail(XlsError::notWritten(m_fileName, m_file.errorString()));
        m_buffer.clear();
    }

    QString m_fileName;
    QSaveFile m_file;
    XlsTableSource &m_table;
    // A reference: the object lives only inside CsvWriter::write, while the caller's Progress
    // exists.
    const XlsWriter::Progress &m_progress;
    QList<XlsCellFormat> m_formats;
    std::vector<XlsCell> m_cells;
    QByteArray m_buffer;
    qint64 m_rowsDone = 0;
    qint64 m_rowsTotal = 0;
};

} // namespace

QByteArray CsvWriter::field(const XlsCell &cell, const XlsCellFormat &format)
{
    const QString text = cellText(cell, format);
    static const QString special = QStringLiteral(";\"\r\n");
    // For example a"b goes out as "a""b" in quotes; a text without ";", a quote or a line break
    // goes out bare.
    const bool quoted = std::any_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); });
    if (!quoted)
        return text.toUtf8();
    QString escaped = text;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return '"' + escaped.toUtf8() + '"';
}

bool CsvWriter::write(const QString &fileName, XlsTableSource &table, const XlsWriter::Progress &progress)
{
    CsvFile file(fileName, table, progress);
    return file.write();
}
