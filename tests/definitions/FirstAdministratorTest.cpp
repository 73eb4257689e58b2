// A catalogue without an administrator (as one brought from an older installation is):
// nobody manages another's account until someone has taken the role; the user who opens
// the user window is offered it and confirms with their password. Also the rights of an
// older catalogue kept as text, shown and written as it keeps them, and the catalogue's own
// refusal to lose its last administrator reaching the window.

#include "CheckEditor.h"
#include "Connection.h"
#include "DatabaseFiles.h"
#include "Dialogs.h"
#include "OldCatalogue.h"
#include "Transaction.h"
#include "UserWindowFixture.h"

#include <functional>

namespace {

const QString Question = QStringLiteral("Bu firma kataloğunda henüz bir yönetici yok. Bir yönetici olana kadar kimse başka bir "
                                        "kullanıcının hesabını ekleyemez, değiştiremez ya da silemez.\n\n"
                                        "Yönetici siz olmak ister misiniz?");

class FirstAdministratorTest : public UserWindowFixture
{
protected:
    // The test user and VELİ, neither an administrator.
    void withoutAdministrators()
    {
        addUser("VELİ");
        OldCatalogue::withoutTheAdministratorRule(db.catalogueFile(), {QStringLiteral("update KULLANICI set YONETICI = FALSE")});
        loginAs(TestDatabase::userName());
    }

    static void expectQuestion(const Dialogs::Message &m)
    {
        EXPECT_EQ(m.text, Question);
        EXPECT_EQ(m.caption, "Yönetici");
        EXPECT_EQ(m.icon, Dialogs::Icon::Question);
        EXPECT_EQ(m.buttons, Dialogs::Yes | Dialogs::No);
    }

    // Tries to add a user, to change VELİ and to delete VELİ: each refused.
    void expectOthersRefused(TFrm_Kullanici &w)
    {
        dialogs.clear();
        w.cxButton1->click();
        select(w, "VELİ");
        w.cxButton2->click();
        EXPECT_FALSE(w.isEditing());
        w.cxButton3->click();
        ASSERT_EQ(dialogs.shown().size(), 3);
        for (const Dialogs::Message &m : dialogs.shown())
            EXPECT_EQ(m.text, "Yetkiniz Yok !");
        EXPECT_EQ(listed(w), "test,VELİ");
    }
};

TEST_F(FirstAdministratorTest, DeclinedEachAccountStaysWithItsUser)
{
    withoutAdministrators();
    dialogs.answer(Dialogs::No);
    runWindow([&](TFrm_Kullanici &w) {
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectQuestion(dialogs.last());
        EXPECT_TRUE(dialogs.passwordRequests().isEmpty());
        expectOthersRefused(w);

        // Their own account stays theirs; its rights are not shown.
        select(w, TestDatabase::userName());
        w.cxButton2->click();
        EXPECT_TRUE(w.isEditing());
        EXPECT_FALSE(w.cxVerticalGrid1->isRowVisible(w.rowOf("YONETICI")));
        typeUser("test", "yeni");
        w.cxButton5->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(storedFlag(TestDatabase::userName(), "YONETICI"), "False");
    EXPECT_EQ(committedUsers(), "test,VELİ");
    EXPECT_EQ(PasswordHash::verify("yeni", storedPassword(TestDatabase::userName())), PasswordHash::Match::Yes);

    // Asked again at the next opening, as long as nobody has taken the role.
    dialogs.clear();
    runWindow([&](TFrm_Kullanici &w) { w.cxButton4->click(); });
    ASSERT_FALSE(dialogs.shown().isEmpty());
    expectQuestion(dialogs.shown().first());
}

TEST_F(FirstAdministratorTest, AcceptedWithTheRightPasswordTheUserBecomesTheAdministrator)
{
    withoutAdministrators();
    dialogs.answer(Dialogs::Yes);
    dialogs.typePassword(TestDatabase::password());
    runWindow([&](TFrm_Kullanici &w) {
        ASSERT_EQ(dialogs.passwordRequests().size(), 1);
        EXPECT_EQ(dialogs.passwordRequests().first().caption, "Yönetici");
        EXPECT_EQ(dialogs.passwordRequests().first().label, "Yönetici olmak için şifrenizi yeniden yazınız:");
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.last().text, "Artık bu firma kataloğunun yöneticisisiniz.");
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
        EXPECT_TRUE(catalogue.hasRight("Yonetici")) << "holds for the session at once";

        // Another's account is theirs to manage now, rights included.
        select(w, "VELİ");
        w.cxButton2->click();
        EXPECT_TRUE(w.isEditing());
        EXPECT_TRUE(w.cxVerticalGrid1->isRowVisible(w.rowOf("YONETICI")));
        w.cxButton6->click();
        // Their own row in the list carries the new right: saving it keeps the right.
        select(w, TestDatabase::userName());
        w.cxButton2->click();
        typeUser("test", "");
        w.cxButton5->click();
        EXPECT_FALSE(w.isEditing()) << dialogs.last().text.toStdString();
        w.cxButton4->click();
    });
    EXPECT_EQ(storedFlag(TestDatabase::userName(), "YONETICI"), "True");
    EXPECT_EQ(storedFlag("VELİ", "YONETICI"), "False");

    // Not asked again.
    dialogs.clear();
    runWindow([&](TFrm_Kullanici &w) { w.cxButton4->click(); });
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FirstAdministratorTest, AWrongOrNoPasswordMakesNobodyAdministrator)
{
    withoutAdministrators();
    struct Case
    {
        const char *name;
        std::optional<QString> typed;
        int boxes;
    };
    const Case cases[] = {
        {"wrong password", QStringLiteral("yanlış"), 2},
        {"empty password", QString(), 2},
        {"password box cancelled", std::nullopt, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        dialogs.answer(Dialogs::Yes);
        if (c.typed)
            dialogs.typePassword(*c.typed);
        runWindow([&](TFrm_Kullanici &w) {
            EXPECT_EQ(dialogs.passwordRequests().size(), 1);
            ASSERT_EQ(dialogs.shown().size(), c.boxes);
            if (c.boxes == 2) {
                EXPECT_EQ(dialogs.last().text, "Yanlış Şifre");
                EXPECT_EQ(dialogs.last().caption, "Uyarı");
                EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
            }
            EXPECT_FALSE(catalogue.hasRight("Yonetici"));
            expectOthersRefused(w);
            w.cxButton4->click();
        });
        EXPECT_EQ(storedFlag(TestDatabase::userName(), "YONETICI"), "False");
    }
}

// An older installation's catalogue, brought up to date when connected: its text rights are
// shown as granted for "1", "T" and "true", the administrator's right is written as its
// column keeps it ("true"), and so is every right the administrator then sets.
TEST_F(FirstAdministratorTest, AnOlderCatalogueKeepsItsRightsInItsOwnForm)
{
    catalogue.Tbl_Kullanicilar.close();
    catalogue.IBDatabase.disconnect();
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    catalogue.connectCatalogue(db.folder());
    loginAs(OldCatalogue::Ali);
    const auto stored = [&](const QString &user, const QString &column) {
        return outside(QStringLiteral("select %2 from KULLANICI where KULLANICI_ADI = '%1'").arg(user, column)).toString().trimmed();
    };
    const auto checked = [](TFrm_Kullanici &w, const char *field) {
        return static_cast<CheckEditor *>(editorOf(w, QString::fromLatin1(field)))->isChecked();
    };

    dialogs.answer(Dialogs::Yes);
    dialogs.typePassword(OldCatalogue::AliPassword);
    runWindow([&](TFrm_Kullanici &w) {
        EXPECT_EQ(dialogs.last().text, "Artık bu firma kataloğunun yöneticisisiniz.");
        EXPECT_EQ(stored(OldCatalogue::Ali, "YONETICI"), "true");

        select(w, OldCatalogue::Ali);
        w.cxButton2->click();
        for (const char *field : {"EKLE", "SIL", "DEGISTIR", "INCELE", "YONETICI"})
            EXPECT_TRUE(checked(w, field)) << field;
        w.cxButton6->click();

        select(w, OldCatalogue::Ayse);
        w.cxButton2->click();
        for (const char *field : {"EKLE", "SIL", "DEGISTIR", "YONETICI"})
            EXPECT_FALSE(checked(w, field)) << field;
        for (const char *field : {"EKLE", "SIL", "DEGISTIR"})
            static_cast<CheckEditor *>(editorOf(w, QString::fromLatin1(field)))->click();
        w.cxButton5->click();
        EXPECT_FALSE(w.isEditing());

        // Giving up their own right is refused while they are the only administrator.
        select(w, OldCatalogue::Ali);
        w.cxButton2->click();
        static_cast<CheckEditor *>(editorOf(w, "YONETICI"))->click();
        w.cxButton5->click();
        EXPECT_EQ(dialogs.last().text, "En az bir yönetici kalmalıdır.");
        w.cxButton6->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(stored(OldCatalogue::Ayse, "EKLE"), "1");
    EXPECT_EQ(stored(OldCatalogue::Ayse, "SIL"), "T");
    EXPECT_EQ(stored(OldCatalogue::Ayse, "DEGISTIR"), "true");
    EXPECT_EQ(stored(OldCatalogue::Ayse, "YONETICI"), "false");
    EXPECT_EQ(stored(OldCatalogue::Ali, "YONETICI"), "true");
}

// The dialogs of the test, with a step run when the next message box is shown: what
// another workstation does while this one's question is open.
class DialogsWithAnInterruption : public ScriptedDialogs
{
public:
    Button message(QWidget *parent, const Message &message) override
    {
        if (m_interruption) {
            const std::function<void()> interruption = std::move(m_interruption);
            m_interruption = {};
            interruption();
        }
        return ScriptedDialogs::message(parent, message);
    }
    std::function<void()> m_interruption;
};

// Another workstation takes the right from the other administrator while this one's
// question to delete is open: the window's check passed, the catalogue refuses, and the
// window says why and keeps the user.
TEST_F(FirstAdministratorTest, TheCatalogueKeepsTheLastAdministratorTheWindowsCheckMissed)
{
    addUser("VELİ", true);
    DialogsWithAnInterruption interrupted;
    interrupted.m_interruption = [&] {
        execute(db.catalogueFile(), QStringLiteral("update KULLANICI set YONETICI = FALSE where KULLANICI_ADI = 'VELİ'"));
    };
    interrupted.answer(Dialogs::Yes);
    runWindow([&](TFrm_Kullanici &w) {
        select(w, TestDatabase::userName());
        w.cxButton3->click();
        ASSERT_EQ(interrupted.shown().size(), 2);
        EXPECT_EQ(interrupted.shown().first().text, "Kullanıcı kaydını silmek istiyor musunuz ?");
        EXPECT_EQ(interrupted.last().text, "En az bir yönetici kalmalıdır.");
        EXPECT_EQ(interrupted.last().caption, "Uyarı");
        EXPECT_EQ(listed(w), "test,VELİ");
        w.cxButton4->click();
    });
    Dialogs::install(&dialogs);
    EXPECT_EQ(committedUsers(), "test,VELİ");
    EXPECT_EQ(storedFlag(TestDatabase::userName(), "YONETICI"), "True");
}

// Another workstation is taking the right from the other administrator and has not
// committed yet: saving this one's own right away waits for nothing and is refused as
// another user's work in the way; the edit stays for another try.
TEST_F(FirstAdministratorTest, TwoAdministratorsGivingUpTheRightAtOnce)
{
    addUser("VELİ", true);
    Connection other(QStringLiteral("baska"));
    other.setDatabaseName(db.catalogueFile());
    other.connect();
    Transaction otherWork(other);
    other.executeImmediate(otherWork, QStringLiteral("update KULLANICI set YONETICI = FALSE where KULLANICI_ADI = 'VELİ'"));
    runWindow([&](TFrm_Kullanici &w) {
        select(w, TestDatabase::userName());
        w.cxButton2->click();
        static_cast<CheckEditor *>(editorOf(w, "YONETICI"))->click();
        w.cxButton5->click();
        EXPECT_TRUE(w.isEditing());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, "Kayıt şu anda başka bir kullanıcı tarafından düzenleniyor. Biraz sonra tekrar deneyin.");
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);

        // The other workstation's change is saved: now this one is the last administrator.
        otherWork.commit();
        w.cxButton5->click();
        EXPECT_EQ(dialogs.last().text, "En az bir yönetici kalmalıdır.");
        EXPECT_TRUE(w.isEditing());
        w.cxButton6->click();
        w.cxButton4->click();
    });
    other.disconnect();
    EXPECT_EQ(storedFlag(TestDatabase::userName(), "YONETICI"), "True");
    EXPECT_EQ(storedFlag("VELİ", "YONETICI"), "False");
}

// Another workstation took the right from this window's administrator after the login:
// the window still offers them the rights, the catalogue refuses the change as made by no
// administrator, and the window says "Yetkiniz Yok !", keeps the edit for "İptal" and no
// longer shows them the rights.
TEST_F(FirstAdministratorTest, AnAdministratorDemotedElsewhereChangesNoRight)
{
    addUser("VELİ", true);
    addUser("AYŞE");
    runWindow([&](TFrm_Kullanici &w) {
        select(w, "AYŞE");
        w.cxButton2->click();
        ASSERT_TRUE(w.cxVerticalGrid1->isRowVisible(w.rowOf("EKLE")));
        static_cast<CheckEditor *>(editorOf(w, "EKLE"))->click();
        execute(db.catalogueFile(),
                QStringLiteral("update KULLANICI set YONETICI = FALSE where KULLANICI_ADI = '%1'").arg(TestDatabase::userName()));
        w.cxButton5->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, "Yetkiniz Yok !");
        EXPECT_EQ(dialogs.last().caption, "Uyarı");
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
        EXPECT_TRUE(w.isEditing());
        EXPECT_FALSE(w.cxVerticalGrid1->isRowVisible(w.rowOf("EKLE")));
        w.cxButton6->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(storedFlag("AYŞE", "EKLE"), "True");
    EXPECT_FALSE(catalogue.hasRight("Yonetici"));
}

} // namespace
