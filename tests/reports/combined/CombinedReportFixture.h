#pragma once

#include "DataGrid.h"
#include "FakePlatform.h"
#include "Formats.h"
#include "GridModel.h"
#include "LedgerWindowFixture.h"
#include "Money.h"
#include "SqlScript.h"
#include "WindowOpener.h"

#include <QComboBox>
#include <QFile>

#include <functional>
#include <ostream>
#include <stdexcept>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline QString fixtureText(const char *name)
{
    QFile f(QStringLiteral(NURV_FIXTURES_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + name);
    return QString::fromUtf8(f.readAll());
}

// The texts a column shows, top to bottom (every row read first).
inline QStringList shownColumn(DataGrid &grid, const QString &field)
{
    grid.footerText(0);
    const int column = grid.columnIndex(field);
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts << grid.displayText(row, column);
    return texts;
}

// Picks the item as the user does, with the mouse or the keys.
inline void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline std::optional<GridCellStyle> styleAt(DataGrid &grid, int row, int column)
{
    return grid.model().cellStyle(grid.model().index(row, column));
}

// The small hand-made ledger (fixtures/small_ledger.sql: 2023 and 2024) with both modules
// connected as after a login, a work area, and the way to run a report window: opened as
// the main window opens it, the step run inside it, then closed.
class CombinedReportFixture : public LedgerWindowFixture
{
protected:
    void SetUp() override
    {
        LedgerWindowFixture::SetUp();
        runSqlScript(ledger.Database, ledger.Transaction2, fixtureText("small_ledger.sql"));
    }

    template <class Window>
    void run(Window *&global, const std::function<void(Window &)> &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            QApplication::setActiveWindow(&window);
            step(static_cast<Window &>(window));
            window.close();
        });
        WindowOpener::openModal(global);
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(script.unexpectedWindows(), 0);
        EXPECT_EQ(global, nullptr);
    }

    // One figure worked out by a plain select of its own on the tables, shown in a pattern.
    // (A sum over no rows is null: shown as zero.)
    QString outsideSum(const QString &pattern, const QString &sql)
    {
        const QVariant sum = outside(sql);
        return Formats::formatNumber(pattern, sum.isNull() ? Money() : sum.value<Money>());
    }

    FakePlatform platform;
};
