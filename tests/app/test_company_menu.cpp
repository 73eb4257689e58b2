/*
 * Opens the main window without going through the login, with both data modules already connected
 * to the test catalogue and ledger. The test checks the "Şirketim" entry of the "Ayarlar" menu: it
 * must be there, be enabled, and open the company definitions as a modal window that the script
 * closes again.
 */
#include "ShellFixture.h"

#include "TFrm_Firma_Tanimlari.h"
#include "WindowOpener.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {

class CompanyMenuTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The data modules are made and connected here because the login window, which would
        // otherwise open catalogue and ledger, is skipped.
        new TFrm_DataModule_Firma(qApp);
        new TFrm_DataModule(qApp);
        Frm_DataModule_Firma->connectCatalogue(db.folder());
        Frm_DataModule->connectLedger(db.folder(), db.ledgerName());
    }
};

// "Ayarlar" → "Şirketim" opens the company definitions modally, with no rights check.
TEST_F(CompanyMenuTest, SirketimOpensTheCompanyDefinitions)
{
    TFRMANAFORM *w = WindowOpener::openModeless(FRMANAFORM);
    ASSERT_TRUE(w->pm_ayarlar->actions().contains(w->dxBarButton2));
    EXPECT_EQ(w->dxBarButton2->text(), QStringLiteral("Şirketim"));
    EXPECT_TRUE(w->dxBarButton2->isEnabled());

    QString opened;
    ModalScript script;
    script.then([&](QDialog &window) {
        opened = QString::fromLatin1(window.metaObject()->className());
        EXPECT_TRUE(window.isModal());
        EXPECT_EQ(Frm_Firma_Tanimlari, &window);
        // Closing through cxButton4 leaves Frm_Firma_Tanimlari null again, as the checks after the
        // trigger expect.
        static_cast<TFrm_Firma_Tanimlari &>(window).cxButton4->click();
    });
    w->dxBarButton2->trigger();
    EXPECT_EQ(opened, QStringLiteral("TFrm_Firma_Tanimlari"));
    EXPECT_EQ(Frm_Firma_Tanimlari, nullptr);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
