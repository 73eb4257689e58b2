// The company and user windows share the catalogue's one transaction. Each add, change and
// delete is committed when it is made, so an edit given up in either window rolls back
// that edit alone: it never brings back what the other window deleted, nor undoes what it
// saved.

#include "CompanyWindowFixture.h"
#include "TFrm_Kullanici.h"

namespace {

class CatalogueCommit : public CompanyWindowFixture
{
protected:
    void runUserWindow(const std::function<void(TFrm_Kullanici &)> &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            step(static_cast<TFrm_Kullanici &>(window));
            if (window.isVisible()) {
                ADD_FAILURE() << "the user window is still open after the step";
                window.done(QDialog::Rejected);
            }
        });
        WindowOpener::openModal(Frm_Kullanici);
        EXPECT_EQ(script.pendingSteps(), 0);
    }

    QString usersCommitted()
    {
        return scalar(db.catalogueFile(), QStringLiteral("select list(KULLANICI_ADI, ',') from "
                                                         "(select KULLANICI_ADI from KULLANICI order by ID)"))
            .toString();
    }
};

TEST_F(CatalogueCommit, AnEditGivenUpRollsBackThatEditAlone)
{
    using Edit = std::function<void()>;
    // What one window does and commits, then what the other window starts and gives up.
    const Edit deleteUser = [this] {
        runUserWindow([&](TFrm_Kullanici &w) {
            ASSERT_TRUE(w.users().locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("VELİ")));
            dialogs.answer(Dialogs::Yes);
            w.cxButton3->click();
            w.cxButton4->click();
        });
    };
    const Edit deleteCompany = [this] {
        runWindow([&](TFrm_Firma_Tanimlari &w) {
            ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("İKİNCİ")));
            dialogs.answer(Dialogs::Yes);
            w.cxButton3->click();
            w.cxButton4->click();
        });
    };
    const Edit addCompanyGivenUp = [this] {
        runWindow([&](TFrm_Firma_Tanimlari &w) {
            w.cxButton1->click();
            type(QStringLiteral("VAZGEÇ"));
            w.cxButton6->click();
            w.cxButton4->click();
        });
    };
    const Edit changeCompanyGivenUp = [this] {
        runWindow([&](TFrm_Firma_Tanimlari &w) {
            w.cxButton2->click();
            type(QStringLiteral("VAZGEÇ"));
            w.cxButton6->click();
            w.cxButton4->click();
        });
    };
    const Edit addUserGivenUp = [this] {
        runUserWindow([&](TFrm_Kullanici &w) {
            w.cxButton1->click();
            w.cxButton6->click();
            w.cxButton4->click();
        });
    };
    struct Case
    {
        const char *name;
        Edit done;
        Edit givenUp;
        QString users;
        QString companies;   // %1: DEMO's ledger
    };
    const Case cases[] = {
        {"a user deleted, a company addition given up", deleteUser, addCompanyGivenUp, "test", "DEMO:%1,İKİNCİ:2022_10_00_00"},
        {"a user deleted, a company change given up", deleteUser, changeCompanyGivenUp, "test", "DEMO:%1,İKİNCİ:2022_10_00_00"},
        {"a company deleted, a user addition given up", deleteCompany, addUserGivenUp, "test,VELİ", "DEMO:%1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        catalogueExecute(QStringLiteral("delete from KULLANICI where KULLANICI_ADI <> 'test'"));
        catalogueExecute(QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI) values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'VELİ')"));
        catalogueExecute(QStringLiteral("delete from FIRMA_TANIM where FIRMA_KODU <> 'DEMO'"));
        addCompany(QStringLiteral("İKİNCİ"), QStringLiteral("2022_10_00_00"), false);
        catalogue.IBTransaction.commitRetaining();
        dialogs.clear();

        c.done();
        c.givenUp();
        EXPECT_EQ(usersCommitted(), c.users);
        EXPECT_EQ(companiesCommitted(), QString(c.companies).arg(db.ledgerName()));
        // Nothing is left waiting in the transaction for a later commit either.
        catalogue.IBTransaction.commitRetaining();
        EXPECT_EQ(usersCommitted(), c.users);
        EXPECT_EQ(companiesCommitted(), QString(c.companies).arg(db.ledgerName()));
    }
}

} // namespace
