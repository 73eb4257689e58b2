// The login with the system's keychain: a remembered password goes there and comes back
// from there, and the settings file keeps none.

#include "ShellFixture.h"

#include "IniFile.h"
#include "PasswordCodec.h"
#include "RememberedLogin.h"
#include "TFrm_Giris.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every test here starts with the keychain available, although the fixture makes it unavailable.
// The tests check where a remembered password ends up: the keychain, the settings file, or
// nowhere.
class LoginKeychainTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The fixture builds its keychain with false, so this turns it on. The third test switches
        // it off again partway through.
        keychain.setAvailable(true);
    }

    std::unique_ptr<TFrm_Giris> showLogin()
    {
        auto login = std::make_unique<TFrm_Giris>();
        login->show();
        // This uses EXPECT, not ASSERT, because a failed ASSERT cannot return from a function that
        // returns a value; the window is returned either way.
        EXPECT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
        return login;
    }

    // Logs in as the test user, the remember box as given.
    void logIn(bool remember)
    {
        auto login = showLogin();
        login->cxComboBox1->setEditText("DEMO");
        login->cxTextEdit1->setText(TestDatabase::userName());
        login->cxTextEdit2->setText(TestDatabase::password());
        login->cb1->setChecked(remember);
        login->cxButton1->click();
        // A failed ASSERT here returns only from logIn. The test that called it keeps running.
        ASSERT_NE(FRMANAFORM, nullptr);
        delete FRMANAFORM;
    }

    // Reads the SIFRE key of the ACILIS section that the login writes. It stays empty when the
    // password went to the keychain.
    QString sifre() const { return IniFile(acilisPath()).value("ACILIS", "SIFRE"); }
};

TEST_F(LoginKeychainTest, RememberedPasswordGoesToTheKeychainAndComesBackFromIt)
{
    logIn(true);
    EXPECT_EQ(sifre(), "");
    EXPECT_FALSE(acilisBytes().contains(TestDatabase::password().toUtf8()));
    // Exactly one entry is expected, keyed by catalogue, company and user name and holding the
    // clear password. A second entry or a leftover would make the map compare unequal.
    EXPECT_EQ(keychain.entries(), (QMap<QString, QString>{{rememberedPasswordKey(catalogue(), "DEMO", "test"), TestDatabase::password()}}));

    auto login = showLogin();
    EXPECT_TRUE(login->cb1->isChecked());
    EXPECT_EQ(login->cxTextEdit2->text(), TestDatabase::password());
    // With a remembered login the focus lands on the login button, so Return presses it.
    ASSERT_EQ(login->focusWidget(), login->cxButton1);
    QTest::keyClick(login->cxButton1, Qt::Key_Return);
    EXPECT_NE(FRMANAFORM, nullptr) << "Enter logs in at once, as with the file";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(LoginKeychainTest, LoginNotRememberedTakesThePasswordOutOfTheKeychain)
{
    logIn(true);
    // A second login with the box unchecked has to undo the first. It takes the keychain entry out
    // and blanks the remembered user in the file.
    logIn(false);
    EXPECT_TRUE(keychain.entries().isEmpty());
    EXPECT_EQ(readRememberedLogin(acilisPath(), catalogue()).user, "");
}

TEST_F(LoginKeychainTest, KeychainGoneBetweenRunsLeavesThePasswordToType)
{
    logIn(true);
    // The keychain goes away after the remembering, as it would between runs. The file still names
    // the user but holds no password.
    keychain.setAvailable(false);
    auto login = showLogin();
    EXPECT_EQ(login->cxTextEdit1->text(), TestDatabase::userName());
    EXPECT_EQ(login->cxTextEdit2->text(), "");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "nothing to tell: the user types the password";

    // Remembered again, the password goes to the file, encoded, as there is no keychain.
    login->cxTextEdit2->setText(TestDatabase::password());
    // The remember box is still checked from the earlier login, so this click remembers again.
    // With no keychain, the password goes through encodePassword into SIFRE.
    login->cxButton1->click();
    EXPECT_EQ(sifre(), encodePassword(TestDatabase::password()));
}

} // namespace
