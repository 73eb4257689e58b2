#pragma once

#include "LedgerWindowFixture.h"
#include "LookupEditor.h"
#include "WindowOpener.h"

#include <QStringList>

#include <functional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A ledger ready for the lookup-list editors, with helpers to fill the lists from outside,
// to read them back, and to run one editor window through a step.
class LookupEditorFixture : public LedgerWindowFixture
{
protected:
    using Step = std::function<void(LookupEditor &editor)>;

    // Opens the editor (through its global) and runs the step inside its modal loop. The
    // step is expected to close the window; one it leaves open is a failure and is closed
    // here, so that a fault cannot hang the test.
    void runEditor(void (*open)(), const Step &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            // The offscreen platform activates a window only once its events are
            // processed; the user meets it active, with the focus where it put it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            step(static_cast<LookupEditor &>(window));
            if (window.isVisible()) {
                ADD_FAILURE() << "the window is still open after the step";
                window.done(QDialog::Rejected);
            }
        });
        open();
        EXPECT_EQ(script.unexpectedWindows(), 0);
        EXPECT_EQ(script.pendingSteps(), 0);
    }

    // Committed entries 1, 2, ... with these names; the generator goes on after them.
    void addEntries(const QString &table, const QString &column, const QStringList &names)
    {
        for (qsizetype i = 0; i < names.size(); ++i)
            outsideExecute(QStringLiteral("insert into %1 (ID, %2) values (%3, '%4')").arg(table, column).arg(i + 1).arg(names.at(i)));
        outsideExecute(QStringLiteral("alter sequence GEN_%1_ID restart with %2").arg(table).arg(names.size()));
    }

    // The committed entries in key order, as "ID:name" (an empty name stays empty).
    QString committed(const QString &table, const QString &column)
    {
        return outside(QStringLiteral("select list(ID || ':' || coalesce(%2, ''), ',') from (select ID, %2 from %1 order by ID)")
                           .arg(table, column))
            .toString();
    }

    // The grid's rows from the top, as "ID:name".
    static QString shown(const LookupEditor &editor)
    {
        QStringList rows;
        for (int row = 0; row < editor.cxGrid1->rowCount(); ++row)
            rows << editor.cxGrid1->displayText(row, 1) + u':' + editor.cxGrid1->displayText(row, 0);
        return rows.join(u',');
    }

    // Key clicks into whatever has the focus, as the user types: on the grid the first
    // character opens the cell's editor, which takes the focus and the rest. Between two
    // keys the event loop runs, as it does for the user (the item views commit and close
    // an editor on Enter only then).
    static void typeIntoFocus(const QString &text)
    {
        for (QChar c : text) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "nothing has the focus";
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QCoreApplication::processEvents();
        }
    }

    static void pressInFocus(Qt::Key key)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has the focus";
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    }
};
