#include "PdfExport.h"

#include "StagedFile.h"
#include "XlsError.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

// A text string of the PDF's document information: UTF-16 with its byte-order mark, in
// hex, so that any Turkish letter and any bracket stand as they are.
QByteArray pdfText(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// QPdfWriter has no author among its properties. The document information it wrote is
// replaced by one that has it, added as an update at the end of the file (the PDF's own
// way of changing a finished file): a new information object, a cross-reference section
// for it, and a trailer pointing back to the first. Every reader takes the newest.
void addAuthor(QFile &file, const QString &title, const QString &author, const QString &creator)
{
    const qint64 size = file.size();
    file.seek(std::max<qint64>(0, size - 4096));
    const QByteArray tail = file.read(4096);
    const QRegularExpression startxref(QStringLiteral("startxref\\s+(\\d+)"));
    const QRegularExpression sizeKey(QStringLiteral("/Size\\s+(\\d+)"));
    const QRegularExpression rootKey(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const QString text = QString::fromLatin1(tail);
    const auto last = [&text](const QRegularExpression &re) {
        QString found;
        for (auto it = re.globalMatch(text); it.hasNext();)
            found = it.next().captured(1);
        return found;
    };
    const QString previous = last(startxref);
    const QString count = last(sizeKey);
    const QString root = last(rootKey);
    if (previous.isEmpty() || count.isEmpty() || root.isEmpty())
        return;   // not the file we know: it keeps its own properties
    const int object = count.toInt();
    QByteArray update = "\n";
    const qint64 objectAt = size + update.size();
    update += QByteArray::number(object) + " 0 obj\n<<\n/Title " + pdfText(title) + "\n/Author " + pdfText(author)
              + "\n/Creator " + pdfText(creator) + "\n/Producer " + pdfText(creator) + "\n>>\nendobj\n";
    const qint64 xrefAt = size + update.size();
    update += "xref\n" + QByteArray::number(object) + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0')
              + " 00000 n \ntrailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.toLatin1()
              + "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + previous.toLatin1() + "\n>>\nstartxref\n"
              + QByteArray::number(xrefAt) + "\n%%EOF\n";
    file.seek(size);
    file.write(update);
}

QString creatorText()
{
    return QStringLiteral("Nurv Harcama %1").arg(QStringLiteral(NURV_VERSION));
}

} // namespace

QPageLayout PdfExport::defaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

int PdfExport::pageCount(XlsTableSource &table, const PrintHeading &heading, const PrintOptions &options,
                         const QPageLayout &layout)
{
    TablePages pages(table, heading, options);
    pages.layOut(pages.pageLayoutFor(layout).paintRect(QPageLayout::Point).size());
    return pages.pageCount();
}

bool PdfExport::write(const QString &fileName, XlsTableSource &table, const PrintHeading &heading,
                      const XlsWriter::Progress &progress, const PrintOptions &options, const QPageLayout &layout)
{
    StagedFile staged(fileName);
    QFile file(staged.temporaryName());
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw XlsError::notCreated(fileName, file.errorString());
    TablePages pages(table, heading, options);
    bool complete = false;
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(heading.title);
        pdf.setCreator(creatorText());
        pdf.setPageLayout(pages.pageLayoutFor(layout));
        complete = pages.print(pdf, progress);
    }
    if (!complete) {
        // Stopped by the user, or a painter that could not start on a file that takes no
        // bytes: the latter is a failure to write.
        if (file.error() != QFileDevice::NoError)
            throw XlsError::notWritten(fileName, file.errorString());
        return false;
    }
    // Checked before the update is added: a seek forgets an earlier failed write.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw XlsError::notWritten(fileName, file.errorString());
    addAuthor(file, heading.title, heading.company, creatorText());
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw XlsError::notWritten(fileName, file.errorString());
    file.close();
    staged.commit();
    return true;
}
