#pragma once

#include "DataGrid.h"
#include "PdfReadBack.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>

// A window's PDF checked against what the window shows.
namespace GridOnPages {

// The lines of the pages whose text (spaces made single) starts with the label.
inline QStringList linesOf(const QStringList &pages, const QString &label)
{
    QStringList found;
    for (const QString &page : pages)
        for (const QString &line : page.split(u'\n')) {
            const QString simple = line.simplified();
            if (label.isEmpty() || simple == label || simple.startsWith(label + u' '))
                found << simple;
        }
    return found;
}

// Every row of the grid on the pages: a line starting with its first column's text holds
// each of its cells as the grid shows them (a table wider than the page has several such
// lines, the label column repeated); the footer's figures on the pages.
inline void expectGridOnPages(DataGrid &grid, const QStringList &pages)
{
    ASSERT_FALSE(pages.isEmpty());
    if (qEnvironmentVariableIsSet("NURV_SHOW_PAGES"))
        for (const QString &page : pages)
            std::fprintf(stderr, "%s\n----\n", page.toUtf8().constData());
    const QList<int> columns = grid.shownColumns();
    ASSERT_FALSE(columns.isEmpty());
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QString label = grid.displayText(row, columns.first()).simplified();
        const QStringList lines = linesOf(pages, label);
        EXPECT_FALSE(lines.isEmpty()) << "row " << row << " " << label.toStdString();
        for (const int column : columns) {
            const QString cell = grid.displayText(row, column).simplified();
            if (cell.isEmpty())
                continue;
            bool seen = false;
            for (const QString &line : lines)
                seen = seen || line.contains(cell);
            EXPECT_TRUE(seen) << "row " << row << " column " << column << ": " << cell.toStdString();
        }
    }
    for (const int column : columns) {
        const QString total = grid.footerText(column).simplified();
        // A footer of several currencies shows them on lines of their own.
        for (const QString &part : total.split(u'\n', Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty() && grid.rowCount() > 0)
                EXPECT_TRUE(pages.join(u'\n').simplified().contains(part.simplified())) << part.toStdString();
    }
}

// The heading on every page and "Sayfa N / M" at every foot.
inline void expectHeadedPages(const QStringList &pages, const QStringList &heading)
{
    for (qsizetype p = 0; p < pages.size(); ++p) {
        for (const QString &text : heading)
            EXPECT_TRUE(pages.at(p).contains(text)) << "page " << p + 1 << ": " << text.toStdString();
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(pages.size()))) << p + 1;
    }
}

} // namespace GridOnPages
