/*
 * Times scrolling, resizing and paging on a `DataGrid` over the expense list, then the same on a
 * plain `QTableView` over `PlainModel`. `interact` runs three timed steps: scroll to the bottom
 * and back, widen one column, then ten PageDown presses. Each step ends in `settle`, which
 * processes events and repaints, so painting falls inside the time. The grid lives in its own
 * block, so it is destroyed and the list closed before the database is disconnected and the
 * reference runs.
 */
#include "GridScrollBench.h"

#include "BenchLedger.h"
#include "DataGrid.h"
#include "TFrm_DataModule.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include <stdexcept>

namespace {

constexpr int ListColumns = 10;

// The reference: the cheapest model a view can show, each cell made from its position.
class PlainModel : public QAbstractTableModel
{
public:
    explicit PlainModel(int rows) : m_rows(rows) {}

    // A valid parent means a child of a cell; returning 0 keeps the model a flat table.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ListColumns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Row 3, column 7 shows "3.7".
        return QStringLiteral("%1.%2").arg(index.row()).arg(index.column());
    }

private:
    int m_rows;
};

double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Lets queued work run and paints the window at once, so that painting is in the time.
void settle(QWidget &window)
{
    QCoreApplication::processEvents();
    window.repaint();
}

struct Timings
{
    double scroll = 0;
    double resize = 0;
    double pageDown = 0;
};

Timings interact(QWidget &window, QTableView &view, int resizedColumn)
{
    Timings t;
    QElapsedTimer timer;
    QScrollBar *bar = view.verticalScrollBar();
    timer.start();
    bar->setValue(bar->maximum());
    settle(window);
    bar->setValue(0);
    settle(window);
    t.scroll = elapsedMs(timer);

    timer.restart();
    // Widens the column by 60 pixels from its current width.
    view.horizontalHeader()->resizeSection(resizedColumn, view.columnWidth(resizedColumn) + 60);
    settle(window);
    t.resize = elapsedMs(timer);

    view.setFocus();
    timer.restart();
    for (int i = 0; i < 10; ++i) {
        // `sendEvent` delivers the key synchronously, so each page move is done before `settle`
        // paints it.
        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &pageDown);
        settle(window);
    }
    t.pageDown = elapsedMs(timer);
    return t;
}

} // namespace

GridScrollFigures benchGridScroll(int rows, const QString &scratchFolder)
{
    // A plain `QCoreApplication` fails this cast and cannot show widgets, so the run stops with
    // `std::logic_error`.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::logic_error("benchGridScroll needs a QApplication");
    const QString ledgerName = makeBenchLedger(rows, scratchFolder);

    GridScrollFigures figures;
    figures.rows = rows;
    TFrm_DataModule module;
    connectBenchLedger(module, scratchFolder, ledgerName);
    {
        DataGrid grid;
        setUpBenchExpenseGrid(grid);
        grid.resize(1200, 700);
        grid.show();
        QElapsedTimer timer;
        timer.start();
        openBenchExpenseList(module);
        grid.setDataSet(&module.Tbl_Harcama_Listesi);
        // The footer is asked for here so that computing it falls inside `openMs`.
        grid.footerText(2);
        settle(grid);
        figures.openMs = elapsedMs(timer);

        const Timings t = interact(grid, *grid.bandView(GridBand::Middle), 1);
        figures.scrollMs = t.scroll;
        figures.resizeMs = t.resize;
        figures.pageDownMs = t.pageDown;
        // The total is what is compared with `referenceMs`, which sums the same three steps on the
        // bare view.
        figures.ms = t.scroll + t.resize + t.pageDown;
        module.Tbl_Harcama_Listesi.close();
    }
    module.Database.disconnect();

    PlainModel plain(rows);
    QTableView view;
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setWordWrap(false);
    view.setModel(&plain);
    view.resize(1200, 700);
    view.show();
    // Page-downs move the current cell, so the view starts with a current index on the first row.
    view.setCurrentIndex(plain.index(0, 0));
    settle(view);
    const Timings r = interact(view, view, 1);
    figures.referenceMs = r.scroll + r.resize + r.pageDown;
    return figures;
}
