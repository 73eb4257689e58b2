/*
 * Adds the inline-string cells of an .xlsx to an already read Workbook, taking them straight from
 * each sheet's XML. sheetParts finds the sheet parts in workbook order through workbook.xml and
 * its relations. addXlsxInlineStrings pairs them with the Workbook's sheets by position, and
 * readSheet writes each inline cell's text. cellOfA1 turns a cell's r attribute into a zero-based
 * row and column.
 */
#include "XlsxInlineStrings.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QHash>
#include <QXmlStreamReader>

#include <vector>

namespace {

QByteArray entry(const orcus::zip_archive &archive, const QByteArray &name)
{
    std::vector<unsigned char> buffer;
    // A missing entry gives an empty array, and reading that array just ends with no elements.
    if (!archive.read_file_entry(std::string_view(name.constData(), size_t(name.size())), buffer))
        return {};
    return QByteArray(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size()));
}

// The sheets' parts in the workbook's order: workbook.xml names each sheet's relation,
// workbook.xml.rels the part it is.
QList<QByteArray> sheetParts(const orcus::zip_archive &archive)
{
    QHash<QString, QString> targets;
    QXmlStreamReader rels(entry(archive, "xl/_rels/workbook.xml.rels"));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship"))
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                           rels.attributes().value(QLatin1String("Target")).toString());
    QList<QByteArray> parts;
    QXmlStreamReader workbook(entry(archive, "xl/workbook.xml"));
    while (!workbook.atEnd()) {
        if (workbook.readNext() != QXmlStreamReader::StartElement || workbook.name() != QLatin1String("sheet"))
            continue;
        QString id;
        // Only the attribute's local name is matched, so the relationship-namespaced r:id is found
        // whatever its prefix is.
        for (const QXmlStreamAttribute &a : workbook.attributes())
            if (a.name() == QLatin1String("id"))
                id = a.value().toString();
        QString target = targets.value(id);
        // A leading slash makes the target relative to the archive root. Otherwise it is relative
        // to xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml". An unknown id
        // gives the part "xl/", which has no entry.
        if (target.startsWith(u'/'))
            target.remove(0, 1);
        else
            target.prepend(QStringLiteral("xl/"));
        parts << target.toUtf8();
    }
    return parts;
}

void readSheet(const QByteArray &xml, SheetCells &cells)
{
    QXmlStreamReader sheet(xml);
    qint64 row = -1, column = -1;
    bool inline_ = false, inText = false;
    QString text;
    while (!sheet.atEnd()) {
        const auto token = sheet.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = sheet.name();
            if (name == QLatin1String("row")) {
                const QString r = sheet.attributes().value(QLatin1String("r")).toString();
                // The row's r is one-based. Without it, the row follows the previous one. column
                // goes back to -1, so a first cell with no address lands in column 0.
                row = r.isEmpty() ? row + 1 : r.toLongLong() - 1;
                column = -1;
            } else if (name == QLatin1String("c")) {
                const QByteArray r = sheet.attributes().value(QLatin1String("r")).toLatin1();
                const auto at = cellOfA1(std::string_view(r.constData(), size_t(r.size())));
                if (at) {
                    row = at->first;
                    column = at->second;
                } else {
                    ++column;
                }
                // Only cells marked inlineStr collect text. The others are left as the workbook
                // already has them.
                inline_ = sheet.attributes().value(QLatin1String("t")) == QLatin1String("inlineStr");
                text.clear();
            } else if (name == QLatin1String("t") && inline_) {
                inText = true;
            }
        } else if (token == QXmlStreamReader::Characters && inText) {
            // The text of every <t> in the cell is joined, so rich inline strings split into runs
            // come out as one text.
            text += sheet.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (sheet.name() == QLatin1String("t"))
                inText = false;
            else if (sheet.name() == QLatin1String("c") && inline_) {
                cells.setText(row, column, text);
                inline_ = false;
            }
        }
    }
}

} // namespace

std::optional<std::pair<qint64, qint64>> cellOfA1(std::string_view address)
{
    // A sheet prefix is dropped up to the last '!'. Each '$' is optional, only uppercase letters
    // count, and at most 4 letters and 8 digits are read. Example: "$AA$12" gives column 1*26+1 =
    // 27 and row 12, which returns (11, 26).
    if (const size_t bang = address.rfind('!'); bang != std::string_view::npos)
        address.remove_prefix(bang + 1);
    size_t i = 0;
    const auto skipDollar = [&] {
        if (i < address.size() && address[i] == '$')
            ++i;
    };
    skipDollar();
    qint64 column = 0;
    size_t letters = 0;
    for (; i < address.size() && address[i] >= 'A' && address[i] <= 'Z' && letters < 4; ++i, ++letters)
        column = column * 26 + (address[i] - 'A' + 1);
    skipDollar();
    qint64 row = 0;
    size_t digits = 0;
    for (; i < address.size() && address[i] >= '0' && address[i] <= '9' && digits < 8; ++i, ++digits)
        row = row * 10 + (address[i] - '0');
    // Lowercase letters, leftover characters, a missing part or row 0 all give no address.
    if (letters == 0 || digits == 0 || row == 0 || i != address.size())
        return std::nullopt;
    return std::pair{row - 1, column - 1};
}

void addXlsxInlineStrings(const QByteArray &bytes, Workbook &book)
{
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    orcus::zip_archive archive(&stream);
    archive.load();
    const QList<QByteArray> parts = sheetParts(archive);
    // Parts and sheets are matched by position. Only parts whose XML mentions inlineStr are
    // parsed, and the loop stops at whichever list is shorter.
    for (qsizetype i = 0; i < parts.size() && i < book.size(); ++i) {
        const QByteArray xml = entry(archive, parts[i]);
        if (xml.contains("inlineStr"))
            readSheet(xml, book[i]);
    }
}
