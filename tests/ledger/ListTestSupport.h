#pragma once

#include <QString>

#include <ostream>

// Texts in failure messages as text, not as arrays of code units (before any header that
// compares texts).
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

#include "CardTestSupport.h"
#include "DataGrid.h"
#include "RecordList.h"
#include "TFrm_Harcama_Liste.h"
#include "TFrm_Tahsilat_Liste.h"

#include <QHeaderView>
#include <QTableView>

// What differs between the two lists, as the tests see it.
struct ListKind
{
    const char *name;
    const CardKind &card;
    QString amountColumn;
    std::function<void()> open;   // opens the list modally
};

inline const ListKind ExpenseList{"harcamalar", ExpenseCard, QStringLiteral("HARCAMA"),
                                  [] { WindowOpener::openModal(Frm_Harcama_Liste); }};
inline const ListKind CollectionList{"tahsilatlar", CollectionCard, QStringLiteral("TAHSILAT"),
                                     [] { WindowOpener::openModal(Frm_Tahsilat_Liste); }};

inline void PrintTo(const ListKind &kind, std::ostream *os)
{
    *os << kind.name;
}

// Opens the list, runs the step inside it (nested windows get the steps queued after it)
// and checks that no window was left over.
class ListFixture : public CardFixture
{
protected:
    void runList(const ListKind &kind, const std::function<void(RecordList &)> &step,
                 const std::function<void(ModalScript &)> &nested = {})
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            step(static_cast<RecordList &>(window));
            window.close();
        });
        if (nested)
            nested(script);
        kind.open();
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(script.unexpectedWindows(), 0);
    }

    // The rows the grid shows, as the user reads them: the text of one column.
    static QStringList shownColumn(RecordList &list, const QString &field)
    {
        DataGrid &grid = *list.cxGrid1;
        grid.footerText(0);   // every row read
        const int column = grid.columnIndex(field);
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts << grid.displayText(row, column);
        return texts;
    }

    // The text of the field's column in the row the grid has selected; empty for none.
    static QString selectedText(RecordList &list, const QString &field)
    {
        DataGrid &grid = *list.cxGrid1;
        const QModelIndex current = grid.bandView(GridBand::Middle)->currentIndex();
        return current.isValid() ? grid.displayText(current.row(), grid.columnIndex(field)) : QString();
    }

    // A click on the caption of the field's column, as the user sorts by it.
    static void clickCaption(RecordList &list, const QString &field)
    {
        DataGrid &grid = *list.cxGrid1;
        const int column = grid.columnIndex(field);
        QHeaderView *header = grid.bandView(GridBand::Middle)->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 8);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // A committed record of the list's table; the date as day.month.year, the group
    // "null" for none.
    void insertRecord(const ListKind &kind, int id, const QString &date, const QString &description,
                      const QString &amount, const QString &group = QStringLiteral("null"))
    {
        outsideExecute(QStringLiteral("insert into %1 (ID, TARIH, ACIKLAMA, PARA_BIRIMI, %2, TAKSIT_ID) "
                                      "values (%3, '%4', '%5', 'TL', %6, %7)")
                           .arg(kind.card.table, kind.amountColumn)
                           .arg(id)
                           .arg(date, description, amount, group));
    }

    // Moves the list to the record with the key, as a click on its row does.
    static void select(RecordList &list, int id)
    {
        ASSERT_TRUE(list.list().locate(QStringLiteral("ID"), id));
    }
};
