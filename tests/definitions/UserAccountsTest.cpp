// The user accounts window as the user drives it: the list and the edit page, adding,
// changing, cancelling and deleting users, every message it shows, the passwords kept as
// hashes and never shown, the rights an administrator sets, the last administrator kept,
// duplicate names refused and the current user's own rights applied at once.

#include "CheckEditor.h"
#include "DataError.h"
#include "Dialogs.h"
#include "OldCatalogue.h"
#include "PageControl.h"
#include "PasswordEditor.h"
#include "UserWindowFixture.h"

#include <QTabBar>

namespace {

const QString Title = QStringLiteral("Nurv Harcama 1.0.1");

// Adds to the fixture the program title and three checks that compare whole window states and
// whole messages. Each check asserts every part it covers, so one failing expectation names the
// part that differs.
class UserAccountsTest : public UserWindowFixture
{
protected:
    // The base SetUp connects the catalogue and logs in the test user first. The title is set
    // after that, so every message whose caption is the program title can be compared with Title.
    void SetUp() override
    {
        UserWindowFixture::SetUp();
        Dialogs::setProgramTitle(Title);
    }

    // Compares all four parts of a scripted message. The buttons default to Ok, so a plain notice
    // is checked with its text, caption and icon alone.
    static void expectMessage(const Dialogs::Message &m, const QString &text, const QString &caption, Dialogs::Icon icon,
                              Dialogs::Buttons buttons = Dialogs::Ok)
    {
        EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.caption, caption);
        EXPECT_EQ(m.icon, icon);
        EXPECT_EQ(m.buttons, buttons);
    }

    // The list page: not editing, the first tab current, the edit grid and the "Tamam" and "İptal"
    // buttons disabled, and the list grid usable.
    static void expectListPage(const TFrm_Kullanici &w)
    {
        EXPECT_FALSE(w.isEditing());
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet1);
        EXPECT_FALSE(w.cxVerticalGrid1->isEnabled());
        EXPECT_FALSE(w.cxButton5->isEnabled());
        EXPECT_FALSE(w.cxButton6->isEnabled());
        EXPECT_TRUE(w.cxGrid1->isEnabled());
    }

    // The edit page is the mirror of the list page, and it adds that the name row takes the focus
    // as editing starts.
    static void expectEditPage(TFrm_Kullanici &w)
    {
        EXPECT_TRUE(w.isEditing());
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet2);
        EXPECT_TRUE(w.cxVerticalGrid1->isEnabled());
        EXPECT_TRUE(w.cxButton5->isEnabled());
        EXPECT_TRUE(w.cxButton6->isEnabled());
        EXPECT_EQ(w.cxVerticalGrid1->currentRow(), w.rowOf("KULLANICI_ADI")) << "the name row has the focus";
    }
};

// Checks the window's fixed layout, captions and masks as it opens, then closes it from the list
// without any message.
TEST_F(UserAccountsTest, ListAndEditPageAsTheyOpen)
{
    // VELİ is added without a password, so the second list row shows the empty password column
    // checked below.
    addUser("VELİ", false, false);
    runWindow([&](TFrm_Kullanici &w) {
        EXPECT_EQ(w.windowTitle(), "Kullanıcı Bilgisi");
        EXPECT_EQ(w.size(), QSize(404, 287));
        ASSERT_EQ(w.cxPageControl1->count(), 2);
        EXPECT_EQ(w.cxPageControl1->tabText(0), "Kullanıcı Listesi");
        EXPECT_EQ(w.cxPageControl1->tabText(1), "Kullanıcı Tanımları");
        // One width for both tabs: 125 pixels, or what the wider caption needs in a font
        // broader than Tahoma.
        const QTabBar *tabs = w.cxPageControl1->tabBar();
        EXPECT_EQ(tabs->tabRect(0).width(), tabs->tabRect(1).width());
        EXPECT_GE(tabs->tabRect(0).width(), 125);
        expectListPage(w);
        EXPECT_TRUE(w.cxGrid1->isAncestorOf(QApplication::focusWidget())) << "the list has the focus";

        // The list has three columns: an unnamed picture column 23 pixels wide that the focus
        // skips, then the name and the password.
        const QList<GridColumn> &columns = w.cxGrid1->columns();
        ASSERT_EQ(columns.size(), 3);
        EXPECT_FALSE(columns[0].picture.isNull());
        EXPECT_EQ(columns[0].width, 23);
        EXPECT_FALSE(columns[0].focusable);
        EXPECT_EQ(columns[1].caption, "Kullanıcı Adı");
        EXPECT_EQ(columns[2].caption, "Şifre");
        EXPECT_TRUE(w.cxGrid1->isReadOnly());
        // The test user comes from the test database and VELİ is keyed after it, so the list order
        // follows the catalogue keys.
        EXPECT_EQ(listed(w), "test,VELİ");
        // A set password shows as the same mask however long its hash; none as nothing.
        EXPECT_EQ(w.cxGrid1->displayText(0, 2), "********");
        EXPECT_EQ(w.cxGrid1->displayText(1, 2), "");

        const QStringList buttons{w.cxButton1->text(), w.cxButton2->text(), w.cxButton3->text(), w.cxButton4->text(),
                                  w.cxButton5->text(), w.cxButton6->text()};
        EXPECT_EQ(buttons, (QStringList{"Kullanıcı Ekle", "Kullanıcı Değiştir", "Kullanıcı Sil", "Kapat", "Tamam", "İptal"}));

        const VerticalGrid &g = *w.cxVerticalGrid1;
        EXPECT_EQ(g.captionWidth(), 106);
        QStringList rows;
        // Each caption gets "|kategori" when its row is a category, so one comparison checks the
        // order of the rows and which row is the heading; the heading's caption ends in a space.
        for (int r = 0; r < g.rowCount(); ++r)
            rows << g.caption(r) + (g.isCategory(r) ? "|kategori" : "");
        EXPECT_EQ(rows, (QStringList{"KULLANICI TANIMLARI |kategori", "Kullanıcı Adı", "Şifre", "Ekle", "Değiştir", "Sil",
                                     "İncele", "Yönetici"}));
        // Only the name row is checked for the emphasized option.
        EXPECT_EQ(g.rowOptions(w.rowOf("KULLANICI_ADI")), VerticalGrid::Emphasized);

        // The edit page, chosen from the list, shows the current user and takes no input.
        w.cxPageControl1->setCurrentIndex(1);
        EXPECT_FALSE(w.cxVerticalGrid1->isEnabled());
        EXPECT_EQ(static_cast<QLineEdit *>(editorOf(w, "KULLANICI_ADI"))->text(), "test");
        w.cxPageControl1->setCurrentIndex(0);
        // The fourth button is "Kapat", by the order of the captions checked above.
        w.cxButton4->click();
    });
    EXPECT_FALSE(catalogue.Tbl_Kullanici.isActive()) << "closing closes the list";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Adds a user through the window and then reads the stored row from outside, checking the password
// hash and the rights the catalogue fills in.
TEST_F(UserAccountsTest, AddedUserIsSavedWithAHashOfThePasswordAndTheCatalogueDefaults)
{
    runWindow([&](TFrm_Kullanici &w) {
        // "Kullanıcı Ekle" opens the edit page on a new row that is already posted but not
        // committed.
        w.cxButton1->click();
        expectEditPage(w);
        EXPECT_EQ(w.users().state(), RecordSet::State::Browse) << "posted at once";
        // The new row has no name yet, so it shows as an empty entry ahead of the test user.
        EXPECT_EQ(listed(w), ",test") << "the new row stands at the current one";
        // committedUsers reads through a separate connection, so a posted row shows there only
        // once it is committed.
        EXPECT_EQ(committedUsers(), "test") << "not committed yet";
        EXPECT_FALSE(w.cxGrid1->isEnabled()) << "the list keeps its row while a user is edited";
        EXPECT_FALSE(w.cxButton1->isEnabled());

        typeUser("AYŞE", "Çok Gizli 1");
        w.cxButton5->click();
        expectListPage(w);
        // After "Tamam" the list is read again, and it stands on the first row rather than on the
        // new user.
        EXPECT_EQ(w.users().currentRow(), 0) << "the list is read again from its first row";
        EXPECT_EQ(listed(w), "test,AYŞE");
        w.cxButton4->click();
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(committedUsers(), "test,AYŞE");
    const QString stored = storedPassword("AYŞE");
    EXPECT_TRUE(PasswordHash::isHash(stored)) << stored.toStdString();
    EXPECT_EQ(PasswordHash::verify("Çok Gizli 1", stored), PasswordHash::Match::Yes);
    // The window sets no rights for a new user, so these four True values and the False
    // administrator flag come from the catalogue's defaults.
    for (const char *flag : {"EKLE", "SIL", "DEGISTIR", "INCELE"})
        EXPECT_EQ(storedFlag("AYŞE", flag), "True") << flag;
    EXPECT_EQ(storedFlag("AYŞE", "YONETICI"), "False");
}

// "Tamam" checks the name first and the password second; each refusal keeps the page and what was
// typed.
TEST_F(UserAccountsTest, TamamWantsANameThenAPassword)
{
    runWindow([&](TFrm_Kullanici &w) {
        w.cxButton1->click();
        // Nothing typed at all: only the name message shows, because the password check is not
        // reached.
        w.cxButton5->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectMessage(dialogs.last(), "Kullanıcı Adı boş bırakılamaz", Title, Dialogs::Icon::None);
        expectEditPage(w);

        // An empty password makes typeUser stop after the name and its Enter, which leaves the
        // focus in the password row.
        typeUser("MEHMET", "");
        w.cxButton5->click();
        ASSERT_EQ(dialogs.shown().size(), 2);
        expectMessage(dialogs.last(), "Şifre boş bırakılamaz", Title, Dialogs::Icon::None);
        EXPECT_TRUE(w.isEditing());
        // After the password refusal the focus moves to the password row, so the next keys land
        // there.
        EXPECT_EQ(w.cxVerticalGrid1->currentRow(), w.rowOf("SIFRE"));
        EXPECT_EQ(static_cast<QLineEdit *>(editorOf(w, "KULLANICI_ADI"))->text(), "MEHMET") << "what was typed stays";
        EXPECT_EQ(committedUsers(), "test") << "nothing saved";

        // The characters go into the password row that still has the focus, with no Enter after
        // them.
        typeIntoFocus("m1");
        w.cxButton5->click();   // the password still being typed is taken along
        expectListPage(w);
        w.cxButton4->click();
    });
    // The count stays at two, so the third "Tamam" passed both checks silently.
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(committedUsers(), "test,MEHMET");
    EXPECT_EQ(PasswordHash::verify("m1", storedPassword("MEHMET")), PasswordHash::Match::Yes);
}

// "İptal" after typing a new user removes the posted row as well as what was typed.
TEST_F(UserAccountsTest, CancelledAdditionLeavesNoRow)
{
    runWindow([&](TFrm_Kullanici &w) {
        w.cxButton1->click();
        typeUser("GEÇİCİ", "g");
        w.cxButton6->click();
        expectListPage(w);
        EXPECT_EQ(listed(w), "test");
        w.cxButton4->click();
    });
    EXPECT_EQ(committedUsers(), "test");
    // The count catches a nameless leftover too, since committedUsers would show one only as "-".
    EXPECT_EQ(outside("select count(*) from KULLANICI").toInt(), 1);
}

// The stored hash stays unless a password is typed and ended with Enter. Typing alone changes
// nothing, and Enter hashes the text and clears it from the editor.
TEST_F(UserAccountsTest, ChangingKeepsTheStoredHashUnlessAPasswordIsTyped)
{
    addUser("VELİ");
    const QString before = storedPassword("VELİ");
    runWindow([&](TFrm_Kullanici &w) {
        select(w, "VELİ");
        w.cxButton2->click();
        expectEditPage(w);
        auto *password = static_cast<PasswordEditor *>(editorOf(w, "SIFRE"));
        EXPECT_EQ(password->text(), "") << "the stored hash is never the editor's text";
        // The mask has a fixed length whatever the stored hash is, so it tells nothing about the
        // password.
        EXPECT_EQ(password->shownMask().size(), PasswordEditor::MaskLength);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);

        typeUser("VELİ BEY", "");
        // This Enter ends the password row with nothing typed, which must keep the old hash.
        pressInFocus(Qt::Key_Return);   // through the password row without typing
        w.cxButton5->click();
        expectListPage(w);

        select(w, "VELİ BEY");
        w.cxButton2->click();
        // The name is left as it is: this Enter moves straight from the name row to the password
        // row.
        pressInFocus(Qt::Key_Return);
        typeIntoFocus("yeni şifre");
        // The record still holds the old hash while the new password is only in the editor.
        EXPECT_EQ(w.users().field("SIFRE").asString(), before) << "nothing is written while typing";
        pressInFocus(Qt::Key_Return);
        EXPECT_EQ(password->text(), "") << "the typed password leaves the editor once hashed";
        EXPECT_EQ(password->shownMask().size(), PasswordEditor::MaskLength);
        w.cxButton5->click();
        w.cxButton4->click();
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
    const QString after = storedPassword("VELİ BEY");
    // A new hash is stored, and verify accepts the new text against it.
    EXPECT_NE(after, before);
    EXPECT_EQ(PasswordHash::verify("yeni şifre", after), PasswordHash::Match::Yes);
}

// Compares the stored strings exactly, so even re-hashing the same password would fail this test.
TEST_F(UserAccountsTest, NameOnlyChangeKeepsTheHashByteForByte)
{
    addUser("VELİ");
    const QString before = storedPassword("VELİ");
    runWindow([&](TFrm_Kullanici &w) {
        select(w, "VELİ");
        w.cxButton2->click();
        typeUser("VELİ EFENDİ", "");
        w.cxButton5->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(storedPassword("VELİ EFENDİ"), before);
}

// Empties the catalogue from outside so that the change, delete and close paths meet an empty
// list.
TEST_F(UserAccountsTest, NothingToChangeOrDeleteIsTold)
{
    catalogue.Tbl_Kullanicilar.close();   // the current user's row goes with the others
    // A list without users: no program can leave one now, an older catalogue may be one.
    OldCatalogue::withoutTheAdministratorRule(db.catalogueFile(), {"delete from KULLANICI"});
    runWindow([&](TFrm_Kullanici &w) {
        // With no rows, "Kullanıcı Değiştir" and "Kullanıcı Sil" each show an information message
        // and leave the list page as it was.
        w.cxButton2->click();
        expectMessage(dialogs.last(), "Değiştirilecek kullanici kaydı bulunamadı !", "Bilgi", Dialogs::Icon::Information);
        w.cxButton3->click();
        expectMessage(dialogs.last(), "Silinecek kullanıcı kaydı bulunamadı !", "Bilgi", Dialogs::Icon::Information);
        expectListPage(w);

        // A list without users cannot be left.
        w.cxButton4->click();
        // This message uses the program title as its caption and has no icon, unlike the "Bilgi"
        // messages before it.
        expectMessage(dialogs.last(), "Kullanıcı ekleyiniz", Title, Dialogs::Icon::None);
        EXPECT_TRUE(w.isVisible());

        // Adding a user is the way out: after it "Kapat" closes the window without another
        // message.
        w.cxButton1->click();
        typeUser("YENİ", "y");
        w.cxButton5->click();
        w.cxButton4->click();
    });
    // Three messages in all: the two information messages and the one refusing to close.
    EXPECT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(committedUsers(), "YENİ");
}

// A deletion is written when it is made: no later "İptal" brings the user back, and a
// program stopped before its normal end has still deleted them.
TEST_F(UserAccountsTest, DeletionAsksAndIsCommittedAtOnce)
{
    addUser("VELİ");
    addUser("AYŞE");
    runWindow([&](TFrm_Kullanici &w) {
        select(w, "VELİ");
        // dialogs.answer scripts the reply to the next question, so the first delete is declined.
        dialogs.answer(Dialogs::No);
        w.cxButton3->click();
        expectMessage(dialogs.last(), "Kullanıcı kaydını silmek istiyor musunuz ?", "Bilgi", Dialogs::Icon::Warning,
                      Dialogs::Yes | Dialogs::No);
        EXPECT_EQ(listed(w), "test,VELİ,AYŞE");
        // The refused deletion leaves both the list and the committed rows untouched.
        EXPECT_EQ(committedUsers(), "test,VELİ,AYŞE");

        dialogs.answer(Dialogs::Yes);
        w.cxButton3->click();
        EXPECT_EQ(listed(w), "test,AYŞE");
        EXPECT_EQ(committedUsers(), "test,AYŞE") << "committed by the deletion";

        // An addition given up rolls back only itself ...
        w.cxButton1->click();
        typeUser("GEÇİCİ", "g");
        w.cxButton6->click();
        EXPECT_EQ(listed(w), "test,AYŞE");
        EXPECT_EQ(committedUsers(), "test,AYŞE");

        // ... and so does a change given up.
        select(w, "AYŞE");
        // AYŞE is deleted first, so the test user is left alone for the change that is given up
        // next.
        dialogs.answer(Dialogs::Yes);
        w.cxButton3->click();
        select(w, TestDatabase::userName());
        w.cxButton2->click();
        typeUser("BAŞKA AD", "");
        w.cxButton6->click();
        // Both the given-up rename and AYŞE's deletion hold: only the test user is listed.
        EXPECT_EQ(listed(w), "test");
        EXPECT_EQ(committedUsers(), "test");
        w.cxButton4->click();
    });
    EXPECT_EQ(committedUsers(), "test");
}

// "Kapat" during an addition asks once whether to save; the answer decides what is committed, with
// or without a typed name.
TEST_F(UserAccountsTest, ClosingWhileEditingAsksWhetherToSave)
{
    // One closing case: its label, the scripted answer, whether a name is typed, and the committed
    // users expected afterwards.
    struct Case
    {
        const char *name;
        Dialogs::Button answer;
        bool typeName;
        QString committed;
    };
    const Case cases[] = {
        {"yes saves what was typed", Dialogs::Yes, true, "test,KAPAT"},
        // Without the checks of "Tamam": the nameless new user is saved as it is.
        {"yes saves a user without a name", Dialogs::Yes, false, "test,-"},
        {"no gives it up", Dialogs::No, true, "test"},
        // Posted at once but nothing typed: still a user being added, still asked.
        {"no gives up an untouched new user", Dialogs::No, false, "test"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "is distinct from" also removes rows whose name is null, which a plain "<>" would keep,
        // so a nameless user saved by an earlier case is gone.
        execute(db.catalogueFile(), "delete from KULLANICI where KULLANICI_ADI is distinct from 'test'");
        // Clearing the dialogs lets each case count exactly its own single question.
        dialogs.clear();
        runWindow([&](TFrm_Kullanici &w) {
            w.cxButton1->click();
            if (c.typeName)
                typeUser("KAPAT", "");
            dialogs.answer(c.answer);
            w.cxButton4->click();
            // The window closes in every case, whether the answer is Yes or No.
            EXPECT_FALSE(w.isVisible());
        });
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectMessage(dialogs.last(), "Yaptığınız değişiklikleri kaydetmek istiyor musunuz?", "Onay",
                      Dialogs::Icon::Information, Dialogs::Yes | Dialogs::No);
        EXPECT_EQ(committedUsers(), c.committed);
    }
}

// Entering a change and giving it up with "İptal" returns to the list, so "Kapat" then has nothing
// to ask about.
TEST_F(UserAccountsTest, ClosingInTheListAsksNothing)
{
    addUser("VELİ");
    runWindow([&](TFrm_Kullanici &w) {
        select(w, "VELİ");
        w.cxButton2->click();
        w.cxButton6->click();
        w.cxButton4->click();
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(UserAccountsTest, RightsAreShownAndSetOnlyByAnAdministrator)
{
    addUser("VELİ");
    addUser("AYŞE");
    // The field names of the five right rows, which are checked as a group for visibility.
    const QStringList rights{"EKLE", "DEGISTIR", "SIL", "INCELE", "YONETICI"};
    struct Case
    {
        const char *name;
        QString currentUser;
        const char *edited;
        bool administrator;
    };
    // The administrator sets VELİ's rights; the plain user renames herself and her rights
    // stay as they were.
    const Case cases[] = {{"administrator", TestDatabase::userName(), "VELİ", true}, {"plain user", "AYŞE", "AYŞE", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // loginAs switches the session's current user, and the window reads from that user whether
        // the right rows show.
        loginAs(c.currentUser);
        runWindow([&](TFrm_Kullanici &w) {
            select(w, QString::fromUtf8(c.edited));
            w.cxButton2->click();
            for (const QString &right : rights)
                EXPECT_EQ(w.cxVerticalGrid1->isRowVisible(w.rowOf(right)), c.administrator) << right.toStdString();
            if (c.administrator) {
                // Takes "Sil" away and makes VELİ an administrator.
                static_cast<CheckEditor *>(editorOf(w, "SIL"))->click();
                static_cast<CheckEditor *>(editorOf(w, "YONETICI"))->click();
                pressInFocus(Qt::Key_Return);
            } else {
                // AYŞE retypes her own name with no password, so the save goes through without
                // touching her rights.
                typeUser("AYŞE", "");
            }
            w.cxButton5->click();
            w.cxButton4->click();
        });
    }
    // Checked after both cases: VELİ lost only "Sil" and gained the administrator flag, and AYŞE's
    // rights stayed at their defaults.
    EXPECT_EQ(storedFlag("VELİ", "SIL"), "False");
    EXPECT_EQ(storedFlag("VELİ", "EKLE"), "True");
    EXPECT_EQ(storedFlag("VELİ", "YONETICI"), "True");
    EXPECT_EQ(storedFlag("AYŞE", "YONETICI"), "False");
    EXPECT_EQ(storedFlag("AYŞE", "SIL"), "True");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A plain user may change their own account and no other, nor add or delete one: else
// they could set the administrator's password and log in as the administrator.
TEST_F(UserAccountsTest, APlainUserManagesOnlyTheirOwnAccount)
{
    addUser("AYŞE");
    loginAs(QStringLiteral("AYŞE"));
    // The administrator's hash is taken before the window runs, so any write to it would show as a
    // difference.
    const QString adminHash = storedPassword(TestDatabase::userName());
    runWindow([&](TFrm_Kullanici &w) {
        // Adding, changing another user and deleting are each refused with the same warning, and
        // none of them leaves the list page.
        w.cxButton1->click();
        select(w, TestDatabase::userName());
        w.cxButton2->click();
        EXPECT_FALSE(w.isEditing());
        w.cxButton3->click();
        ASSERT_EQ(dialogs.shown().size(), 3);
        for (const Dialogs::Message &m : dialogs.shown())
            expectMessage(m, "Yetkiniz Yok !", "Uyarı", Dialogs::Icon::Warning);
        EXPECT_EQ(listed(w), "test,AYŞE");

        select(w, "AYŞE");
        // Her own row opens for editing, and the new password is stored as a hash that verify
        // accepts.
        w.cxButton2->click();
        EXPECT_TRUE(w.isEditing());
        typeUser("AYŞE", "yeni");
        w.cxButton5->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(storedPassword(TestDatabase::userName()), adminHash);
    EXPECT_EQ(PasswordHash::verify(QStringLiteral("yeni"), storedPassword(QStringLiteral("AYŞE"))), PasswordHash::Match::Yes);
}

TEST_F(UserAccountsTest, LastAdministratorStays)
{
    // VELİ is added as a plain user, so the test user is the only administrator.
    addUser("VELİ");
    runWindow([&](TFrm_Kullanici &w) {
        // Deleting the only administrator is refused before anything is asked.
        select(w, TestDatabase::userName());
        w.cxButton3->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        expectMessage(dialogs.last(), "En az bir yönetici kalmalıdır.", "Uyarı", Dialogs::Icon::Warning);
        EXPECT_EQ(listed(w), "test,VELİ");

        // So is taking the right away from the only one.
        w.cxButton2->click();
        // Clicking the ticked administrator box clears it; "Tamam" then refuses and moves the
        // focus to that row.
        static_cast<CheckEditor *>(editorOf(w, "YONETICI"))->click();
        w.cxButton5->click();
        expectMessage(dialogs.last(), "En az bir yönetici kalmalıdır.", "Uyarı", Dialogs::Icon::Warning);
        EXPECT_TRUE(w.isEditing());
        EXPECT_EQ(w.cxVerticalGrid1->currentRow(), w.rowOf("YONETICI"));
        // Closing with Yes saves nothing either.
        dialogs.answer(Dialogs::Yes);
        // Answering Yes on closing runs the same check: the warning shows again and the window
        // stays open.
        w.cxButton4->click();
        EXPECT_EQ(dialogs.last().text, "En az bir yönetici kalmalıdır.");
        EXPECT_TRUE(w.isVisible());
        // "İptal" gives up the refused change, so the test user is still an administrator.
        w.cxButton6->click();

        // With a second administrator both go through.
        select(w, "VELİ");
        w.cxButton2->click();
        // VELİ is made an administrator first, so deleting the test user afterwards is allowed.
        static_cast<CheckEditor *>(editorOf(w, "YONETICI"))->click();
        w.cxButton5->click();
        select(w, TestDatabase::userName());
        dialogs.answer(Dialogs::Yes);
        w.cxButton3->click();
        EXPECT_EQ(listed(w), "VELİ");
        // The last one left cannot go.
        select(w, "VELİ");
        w.cxButton3->click();
        EXPECT_EQ(dialogs.last().text, "En az bir yönetici kalmalıdır.");
        EXPECT_EQ(listed(w), "VELİ");
        // A plain user is added after the refusal, and the committed result shows the test user's
        // deletion stayed.
        w.cxButton1->click();
        typeUser("AYŞE", "a");
        w.cxButton5->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(committedUsers(), "VELİ,AYŞE");
    EXPECT_EQ(storedFlag("VELİ", "YONETICI"), "True");
}

// The window compares names without regard to letter case and under Turkish rules; the warning
// quotes the stored name, not the typed one.
TEST_F(UserAccountsTest, DuplicateNamesAreRefusedInAnyLetterCase)
{
    addUser("ALİ");
    struct Case
    {
        QString typed;
        bool refused;
    };
    // I and ı, İ and i are the Turkish pairs: "ALI" is another name than "ALİ".
    const Case cases[] = {{"ALİ", true}, {"ali", true}, {"Ali", true}, {"aLİ", true}, {"ALI", false}, {"alı", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.clear();
        runWindow([&](TFrm_Kullanici &w) {
            w.cxButton1->click();
            typeUser(c.typed, "p");
            w.cxButton5->click();
            // A refused name keeps the edit page open; an accepted one returns to the list.
            EXPECT_EQ(w.isEditing(), c.refused);
            if (c.refused) {
                expectMessage(dialogs.last(), "\"ALİ\" adında bir kullanıcı zaten var. Başka bir kullanıcı adı yazınız.",
                              "Uyarı", Dialogs::Icon::Warning);
                EXPECT_EQ(w.cxVerticalGrid1->currentRow(), w.rowOf("KULLANICI_ADI"));
                // "İptal" drops the refused new row before closing.
                w.cxButton6->click();
            }
            w.cxButton4->click();
        });
        // An accepted name is committed after ALİ, in the order of its key.
        EXPECT_EQ(committedUsers(), c.refused ? "test,ALİ" : "test,ALİ," + c.typed);
        // Removes what an accepted case added, so each case starts from the test user and ALİ
        // alone.
        execute(db.catalogueFile(), "delete from KULLANICI where KULLANICI_ADI not in ('test', 'ALİ')");
    }

    // A user keeps its own name, in another letter case too.
    runWindow([&](TFrm_Kullanici &w) {
        select(w, "ALİ");
        w.cxButton2->click();
        // Retyping ALİ's own name in another case is not treated as a clash with itself.
        typeUser("Ali", "");
        w.cxButton5->click();
        EXPECT_FALSE(w.isEditing());
        w.cxButton4->click();
    });
    EXPECT_EQ(committedUsers(), "test,Ali");
}

// Drops the catalogue's unique name index, so only the window's own check stands between a typed
// name and a duplicate.
TEST_F(UserAccountsTest, OldCatalogueWithoutTheIndexIsGuardedByTheWindow)
{
    // The connection is closed while the index is dropped from outside and then opened again, and
    // the login is repeated on the new connection.
    catalogue.Tbl_Kullanicilar.close();
    catalogue.IBDatabase.disconnect();
    execute(db.catalogueFile(), "drop index UQ_KULLANICI_ADI");
    catalogue.connectCatalogue(db.folder());
    loginAs(TestDatabase::userName());
    runWindow([&](TFrm_Kullanici &w) {
        w.cxButton1->click();
        typeUser("TEST", "p");
        w.cxButton5->click();
        // The warning quotes the stored lower-case name, although "TEST" was typed.
        EXPECT_EQ(dialogs.last().text, "\"test\" adında bir kullanıcı zaten var. Başka bir kullanıcı adı yazınız.");
        w.cxButton6->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(committedUsers(), "test");
}

// Inserts straight into the catalogue, bypassing the window, so only the unique index decides
// whether each name is accepted.
TEST_F(UserAccountsTest, CatalogueRefusesTheSameNameInAnyLetterCase)
{
    addUser("İLKER");
    struct Case
    {
        const char *name;
        bool refused;
    };
    // "ILKER" is a name of its own, and "ılker" is that name again.
    const Case cases[] = {{"ilker", true}, {"İlker", true}, {"ILKER", false}, {"ılker", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal comes back from addUser as a DbError, which must be a unique-key violation
        // rather than any other failure.
        try {
            addUser(QString::fromUtf8(c.name));
            EXPECT_FALSE(c.refused);
        } catch (const DbError &error) {
            EXPECT_TRUE(c.refused);
            EXPECT_TRUE(error.isUniqueViolation()) << error.details().toStdString();
        }
    }
    // Users not named yet never clash.
    for (const QString name : {"x", "y"}) {
        addUser(name);
        // Each row is inserted with a name and then has it set to null, so both nameless rows
        // stand side by side in the check below.
        execute(db.catalogueFile(), QStringLiteral("update KULLANICI set KULLANICI_ADI = null where KULLANICI_ADI = '%1'").arg(name));
    }
    // Only ILKER of the four variants was accepted, followed by the two nameless rows.
    EXPECT_EQ(committedUsers(), "test,İLKER,ILKER,-,-");
}

// Changing the current user's own rights takes effect in the session as soon as "Tamam" saves it.
TEST_F(UserAccountsTest, OwnRightsChangeHoldsForTheSessionAtOnce)
{
    // A second administrator lets the test user give up its own administrator right without the
    // last-administrator refusal.
    addUser("YÖNETİCİ 2", true);
    ASSERT_TRUE(catalogue.hasRight("Ekle"));
    ASSERT_TRUE(catalogue.hasRight("Yonetici"));
    runWindow([&](TFrm_Kullanici &w) {
        select(w, TestDatabase::userName());
        w.cxButton2->click();
        // These clicks clear both ticked boxes on the current user's own row.
        static_cast<CheckEditor *>(editorOf(w, "EKLE"))->click();
        static_cast<CheckEditor *>(editorOf(w, "YONETICI"))->click();
        EXPECT_TRUE(catalogue.hasRight("Ekle")) << "not before it is saved";
        w.cxButton5->click();
        EXPECT_FALSE(catalogue.hasRight("Ekle"));
        EXPECT_FALSE(catalogue.hasRight("Yonetici"));
        // "Sil" was not touched, so it still holds after the save.
        EXPECT_TRUE(catalogue.hasRight("Sil"));

        // No longer an administrator: the rights are hidden from now on.
        w.cxButton2->click();
        EXPECT_FALSE(w.cxVerticalGrid1->isRowVisible(w.rowOf("EKLE")));
        w.cxButton6->click();
        w.cxButton4->click();
    });
    // After the window closes, the session's user table still stands on the test user.
    EXPECT_EQ(catalogue.Tbl_Kullanicilar.field("KULLANICI_ADI").asString(), TestDatabase::userName());
}

TEST_F(UserAccountsTest, OtherUsersRightsLeaveTheSessionAlone)
{
    // VELİ is an administrator with every right, so clearing one of VELİ's rights is a change to
    // someone other than the current user.
    addUser("VELİ", true);
    runWindow([&](TFrm_Kullanici &w) {
        select(w, "VELİ");
        w.cxButton2->click();
        static_cast<CheckEditor *>(editorOf(w, "EKLE"))->click();
        w.cxButton5->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(storedFlag("VELİ", "EKLE"), "False");
    // VELİ's stored flag changed while the session's own "Ekle" right held.
    EXPECT_TRUE(catalogue.hasRight("Ekle"));
}

TEST_F(UserAccountsTest, EnterMovesDownTheEditPage)
{
    runWindow([&](TFrm_Kullanici &w) {
        // "Kullanıcı Değiştir" opens the user the list stands on, here the first row.
        w.cxButton2->click();
        EXPECT_EQ(w.cxVerticalGrid1->currentRow(), w.rowOf("KULLANICI_ADI"));
        pressInFocus(Qt::Key_Return);
        EXPECT_EQ(w.cxVerticalGrid1->currentRow(), w.rowOf("SIFRE"));
        pressInFocus(Qt::Key_Return);
        // The rights rows follow the password row, so the second Enter lands on "EKLE".
        EXPECT_EQ(w.cxVerticalGrid1->currentRow(), w.rowOf("EKLE"));
        w.cxButton6->click();
        w.cxButton4->click();
    });
}

} // namespace
