// The frame the report windows share: "Listele" on showing, closing by Escape or "KAPAT",
// what closing closes, and where the window stands.

#include "FakePlatform.h"
#include "LedgerWindowFixture.h"
#include "ReportWindow.h"
#include "TitleStrip.h"
#include "WindowOpener.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A report that counts its runs and exports, over the shared report dataset.
class CountingReport : public ReportWindow
{
public:
    explicit CountingReport(std::optional<QSize> clientSize)
        : ReportWindow({QStringLiteral("Deneme"), QStringLiteral("DENEME"), Pictures::ButtonIcon::PieReport, clientSize})
    {
        Tbl_Sorgu.addField(QStringLiteral("FTARIH"), FieldType::Date);
        listButton = makeListButton(QSize(180, 44));
    }

    void cxButton1Click() override
    {
        ++runs;
        Tbl_Sorgu.open();
        DataSet &report = Frm_DataModule->Tbl_Rapor;
        report.close();
        report.setSelectSql({QStringLiteral("select count(*) from TBL_HARCAMA")});
        report.open();
    }
    void cxButton26Click() override { ++exports; }

    QPushButton *listButton;
    int runs = 0;
    int exports = 0;
};

CountingReport *Frm_Counting = nullptr;

class ReportWindowTest : public LedgerWindowFixture
{
protected:
    void run(std::optional<QSize> clientSize, const std::function<void(CountingReport &)> &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            QApplication::setActiveWindow(&window);
            step(static_cast<CountingReport &>(window));
        });
        WindowOpener::openModal(Frm_Counting, clientSize);
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(Frm_Counting, nullptr);
    }

    FakePlatform platform;
};

TEST_F(ReportWindowTest, ListsOnShowingAndClosesByEscapeOrKapatClosingWhatItOpened)
{
    for (const bool escape : {true, false}) {
        run(QSize(687, 473), [&](CountingReport &w) {
            EXPECT_EQ(w.runs, 1) << "the report never opens empty";
            EXPECT_TRUE(ledger.Tbl_Rapor.isActive());
            EXPECT_EQ(w.headerStrip->titleLabel()->text(), QStringLiteral("DENEME"));
            w.listButton->click();
            w.cxButton26->click();
            EXPECT_EQ(w.runs, 2);
            EXPECT_EQ(w.exports, 1);
            if (escape)
                QTest::keyClick(w.listButton, Qt::Key_Escape, Qt::ShiftModifier);
            else
                w.cxButton5->click();
            EXPECT_FALSE(w.isVisible());
            EXPECT_FALSE(w.Tbl_Sorgu.isActive());
            EXPECT_FALSE(ledger.Tbl_Rapor.isActive());
        });
    }
}

TEST_F(ReportWindowTest, FixedSizeOrTheWholeWorkArea)
{
    run(QSize(687, 473), [](CountingReport &w) {
        EXPECT_EQ(w.size(), QSize(687, 473));
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        w.close();
    });
    platform.desktop().setWorkArea(QRect(60, 0, 1220, 1024));
    run(std::nullopt, [](CountingReport &w) {
        EXPECT_EQ(w.frameGeometry(), QRect(60, 0, 1220, 1024));
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        w.close();
    });
}

} // namespace
