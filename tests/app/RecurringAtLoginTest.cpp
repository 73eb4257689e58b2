// The recurring entries posted at login, beside the main window, and the line that tells
// of them.

#include "ShellFixture.h"

#include "PostedRecordsWindow.h"
#include "RecurringRun.h"
#include "RecurringStore.h"
#include "Transaction.h"
#include "WindowOpener.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using RecurringAtLogin = ShellFixture;

TEST_F(RecurringAtLogin, PostsWhatIsDueAndTheMainWindowSaysWhatWithTheRecords)
{
    {
        // The recurring entry is saved through a connection of its own. It is committed and the
        // connection goes out of scope before the login opens the ledger.
        Connection ledger;
        ledger.setDatabaseName(db.ledgerFile());
        ledger.connect();
        Transaction t(ledger);
        RecurringEntry rent;
        rent.description = QStringLiteral("Dükkan kirası");
        rent.currency = QStringLiteral("TL");
        // Money::fromScaled(1500000, 2) is 15000.00. Two postings of it make the 30.000,00 TL the
        // line reports.
        rent.amount = Money::fromScaled(1500000, 2);
        rent.rule.day = 1;
        // Due on the 1st of last month and of this month, whatever day today is.
        const QDate today = QDate::currentDate();
        // Say today is the 17th of month M. The first of M, moved back a month, is the first of
        // M-1; one day less is the last day of M-2. So the day-1 dates in both M-1 and M fall
        // after the start, whatever today is.
        rent.rule.start = QDate(today.year(), today.month(), 1).addMonths(-1).addDays(-1);
        RecurringStore::save(t, rent);
        t.commit();
    }
    auto login = std::make_unique<TFrm_Giris>();
    login->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
    login->cxComboBox1->setEditText(QStringLiteral("DEMO"));
    login->cxTextEdit1->setText(TestDatabase::userName());
    login->cxTextEdit2->setText(TestDatabase::password());
    login->cxButton1->click();
    ASSERT_NE(FRMANAFORM, nullptr);

    // The line appears only after the posting has run, so the test waits for it for up to 30
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([] { return FRMANAFORM->postingLine != nullptr; }, 30000));
    EXPECT_EQ(FRMANAFORM->postingLine->text(), QStringLiteral("2 düzenli işlem kaydedildi: 2 harcama (30.000,00 TL)"));
    // Two new TBL_HARCAMA rows have no ODENDI value: one for each due date.
    EXPECT_EQ(scalar(db.ledgerFile(), "select count(*) from TBL_HARCAMA where ODENDI is null").toInt(), 2);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    ModalScript script;
    script.then([](QDialog &window) {
        auto *posted = qobject_cast<PostedRecordsWindow *>(&window);
        ASSERT_NE(posted, nullptr);
        EXPECT_EQ(posted->table->rowCount(), 2);
        // Row 0 shows the description in column 2 and the amount in column 3, with a point for
        // thousands and a comma for decimals.
        EXPECT_EQ(posted->table->item(0, 2)->text(), QStringLiteral("Dükkan kirası"));
        EXPECT_EQ(posted->table->item(0, 3)->text(), QStringLiteral("15.000,00"));
        window.close();
    });
    // The button opens the posted records modally. The script reads the window and closes it, and
    // zero pending steps proves that it opened.
    FRMANAFORM->postingButton->click();
    EXPECT_EQ(script.pendingSteps(), 0);
}
