#pragma once

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

// A PDF read back by poppler's tools, which know nothing of the program.
namespace PdfReadBack {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page, laid out as printed (pdftotext -layout), one string a page.
inline QStringList pages(const QString &file)
{
    // A folder named in NURV_KEEP_PDF gets a copy of every file read, to look at.
    if (const QString keep = qEnvironmentVariable("NURV_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(file, keep + u'/' + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'-' + QFileInfo(file).fileName());
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                            .split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The value of one line of pdfinfo ("Title", "Author", "Creator", "Pages", "Page size").
inline QString info(const QString &file, const QString &key)
{
    const QStringList lines = run(QStringLiteral("pdfinfo"), {file}).split(u'\n');
    for (const QString &line : lines)
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// Every page's size: "595.276 x 841.89 pts (A4)" and so on.
inline QStringList pageSizes(const QString &file)
{
    QStringList sizes;
    const QStringList lines =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), file})
            .split(u'\n');
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("Page")) && line.contains(QLatin1String("size:")))
            sizes << line.mid(line.indexOf(u':') + 1).trimmed();
    return sizes;
}

// The fonts of the file and whether each is embedded (pdffonts' "emb" column).
inline QStringList fontLines(const QString &file)
{
    QStringList lines = run(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(2);
}

// One page rendered by pdftoppm, at a low resolution.
inline QImage pageImage(const QString &file, int page)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("sayfa"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), file, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The pixels of the image within a few steps of the colour.
inline int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8
                && std::abs(c.blue() - colour.blue()) < 8)
                ++count;
        }
    return count;
}

} // namespace PdfReadBack
