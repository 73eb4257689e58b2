#pragma once

#include "DataGrid.h"
#include "GridModel.h"
#include "MemoryRows.h"
#include "ScriptedDialogs.h"
#include "SqlScript.h"
#include "TFrm_DataModule.h"
#include "TFrm_Harcama_Liste.h"
#include "TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The expense list's grid as the list window shows it.
inline void setUpExpenseColumns(DataGrid &grid)
{
    RecordList::setUpGrid(grid, expenseListDescription());
}

// A grid over generated rows (no database) with a column of every kind.
inline void setUpMemoryColumns(DataGrid &grid)
{
    const auto column = [](const char *caption, const char *field, int width) {
        return GridColumn{.caption = QString::fromUtf8(caption), .fieldName = QString::fromUtf8(field), .width = width};
    };
    QList<GridColumn> columns = {
        column("No", "NO", 50), column("Tarih", "TARIH", 80), column("Açıklama", "ACIKLAMA", 174),
        column("Tutar", "TUTAR", 90), column("Ödendi", "ODENDI", 39), column("Zaman", "ZAMAN", 130),
        column("Saat", "SAAT", 60), column("Oran", "ORAN", 60), column("Onay", "ONAY", 50),
    };
    columns[0].numberPattern = QStringLiteral("#,##0");
    columns[3].numberPattern = QStringLiteral(",0.00 ;-,0.00 ");
    columns[4].checkBox = true;
    grid.setColumns(columns);
    grid.setSummaries({
        {.column = 3, .kind = GridSummary::Kind::Sum, .pattern = QStringLiteral(",0.00")},
        {.column = 1, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral("Kayıt Sayısı : ,0")},
    });
}

inline QString fixtureText(const char *name)
{
    QFile f(QStringLiteral(NURV_FIXTURES_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + name);
    return QString::fromUtf8(f.readAll());
}

// The small hand-made ledger (tests/fixtures/small_ledger.sql) with the ledger module
// connected, the expense list opened over it as the list window opens it, and a grid with
// the list's columns; scripted message boxes and a folder for the files.
class ExpenseListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m.Database.setDatabaseName(db.ledgerFile());
        m.Database.connect();
        runSqlScript(m.Database, m.Transaction2, fixtureText("small_ledger.sql"));
        grid = std::make_unique<DataGrid>();
        setUpExpenseColumns(*grid);
        openList();
        grid->setDataSet(&m.Tbl_Harcama_Listesi);
    }

    void TearDown() override { grid.reset(); }

    void openList(const QString &condition = QStringLiteral(" where 1=1"))
    {
        DataSet &list = m.Tbl_Harcama_Listesi;
        list.close();
        list.clearSelectSql();
        for (const QString &line : TFrm_DataModule::expenseListSql())
            list.addSelectLine(line);
        list.addSelectLine(condition);
        list.open();
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // The grid's shown texts of a row, in the order of its shown columns.
    QStringList shownRow(const DataGrid &g, int row) const
    {
        QStringList texts;
        for (const int c : g.shownColumns())
            texts << g.displayText(row, c);
        return texts;
    }

    TestDatabase db;
    TFrm_DataModule m;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<DataGrid> grid;
};
