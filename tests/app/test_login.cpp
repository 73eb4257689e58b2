#include "ShellFixture.h"

#include "IniFile.h"
#include "LinkLabel.h"
#include "PasswordHash.h"
#include "RememberedLogin.h"
#include "ShellLinks.h"
#include "TFrm_Giris.h"
#include "WindowOpener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class LoginTest : public ShellFixture
{
protected:
    // The login window as start-up shows it, once it has been drawn and filled.
    std::unique_ptr<TFrm_Giris> showLogin()
    {
        auto login = std::make_unique<TFrm_Giris>();
        login->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
        return login;
    }

    static void fill(TFrm_Giris &w, const QString &company, const QString &user, const QString &password)
    {
        w.cxComboBox1->setEditText(company);
        w.cxTextEdit1->setText(user);
        w.cxTextEdit2->setText(password);
    }

    bool loggedIn() const { return FRMANAFORM != nullptr && Frm_DataModule->Database.isConnected(); }
};

TEST_F(LoginTest, ShowingListsCompaniesAndCleansTheStoredAliasesFirst)
{
    execute(db.catalogueFile(), "insert into FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) values (90, 'İKİNCİ', 'x')");
    auto login = showLogin();
    EXPECT_EQ(platform.aliases().removed(), (QStringList{"Nurv_Harcama_Firma_101", "Nurv_Harcama_101"}));
    ASSERT_EQ(login->cxComboBox1->count(), 2);
    EXPECT_EQ(login->cxComboBox1->itemText(0), "DEMO");
    EXPECT_EQ(login->cxComboBox1->itemText(1), "İKİNCİ");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(login->focusWidget(), login->cxComboBox1);
}

TEST_F(LoginTest, StepsThatStopQuietlyChangeNothing)
{
    struct Case {
        const char *name;
        QString company, user, password;
    };
    const Case cases[] = {
        {"unknown company", "YOK", TestDatabase::userName(), TestDatabase::password()},
        {"company in other letter case", "demo", TestDatabase::userName(), TestDatabase::password()},
        {"empty user name", "DEMO", "", TestDatabase::password()},
        {"empty password", "DEMO", TestDatabase::userName(), ""},
    };
    auto login = showLogin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(*login, c.company, c.user, c.password);
        login->cxButton1->click();
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_FALSE(loggedIn());
        EXPECT_TRUE(login->isVisible());
        EXPECT_FALSE(QFile::exists(acilisPath()));
    }
}

TEST_F(LoginTest, WrongUserOrPasswordIsToldAndFocusMovesToTheField)
{
    auto login = showLogin();
    fill(*login, "DEMO", "TEST", TestDatabase::password()); // names are case-sensitive
    login->cxButton1->click();
    EXPECT_EQ(dialogs.last().text, "Yanlış Kullanıcı Adı");
    EXPECT_EQ(dialogs.last().caption, "Uyarı");
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(login->focusWidget(), login->cxTextEdit1);

    fill(*login, "DEMO", TestDatabase::userName(), "Secret");
    login->cxButton1->click();
    EXPECT_EQ(dialogs.last().text, "Yanlış Şifre");
    EXPECT_EQ(dialogs.last().caption, "Uyarı");
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(login->focusWidget(), login->cxTextEdit2);
    EXPECT_FALSE(loggedIn());
    EXPECT_FALSE(QFile::exists(acilisPath()));
}

TEST_F(LoginTest, SuccessOpensTheLedgerAndTheMainWindowAndRemembersInOrder)
{
    auto login = showLogin();
    fill(*login, "DEMO", TestDatabase::userName(), TestDatabase::password());
    login->cb1->setChecked(true);
    login->cxButton1->click();

    EXPECT_TRUE(loggedIn());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(Frm_DataModule_Firma->Tbl_Kullanicilar.field("KULLANICI_ADI").asString(), TestDatabase::userName());
    const QByteArray ini = acilisBytes();
    const qsizetype animsa = ini.indexOf("ANIMSA=True"), firma = ini.indexOf("FIRMA=DEMO"),
                    kullanici = ini.indexOf("KULLANICI=test"), sifre = ini.indexOf("SIFRE=");
    EXPECT_TRUE(animsa >= 0 && animsa < firma && firma < kullanici && kullanici < sifre) << ini.constData();
    EXPECT_FALSE(ini.contains("secret"));
    EXPECT_EQ(readRememberedLogin(acilisPath()).password, TestDatabase::password());
}

TEST_F(LoginTest, UncheckedRememberClearsWhatWasRemembered)
{
    writeRememberedLogin(acilisPath(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    auto login = showLogin();
    EXPECT_TRUE(login->cb1->isChecked());
    login->cb1->setChecked(false);
    login->cxButton1->click();
    ASSERT_TRUE(loggedIn());
    const RememberedLogin after = readRememberedLogin(acilisPath());
    EXPECT_EQ(after.remember, "False");
    EXPECT_EQ(after.company, "");
    EXPECT_EQ(after.user, "");
    EXPECT_EQ(after.password, "");
}

TEST_F(LoginTest, RememberedLoginLogsInWithEnter)
{
    writeRememberedLogin(acilisPath(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    auto login = showLogin();
    EXPECT_EQ(login->cxComboBox1->currentText(), "DEMO");
    EXPECT_EQ(login->cxTextEdit2->text(), TestDatabase::password());
    ASSERT_EQ(login->focusWidget(), login->cxButton1);
    QTest::keyClick(login->cxButton1, Qt::Key_Return);
    EXPECT_TRUE(loggedIn());
}

TEST_F(LoginTest, RememberFlagOtherThanTrueOrFalseStillFillsTheFields)
{
    for (const QString flag : {"true", "Evet", ""}) {
        SCOPED_TRACE(flag.toStdString());
        writeRememberedLogin(acilisPath(), true, "ESKİ", "ali", "şifre");
        IniFile edit(acilisPath());
        edit.setValue("ACILIS", "ANIMSA", flag);
        edit.save();
        auto login = showLogin();
        EXPECT_FALSE(login->cb1->isChecked());
        EXPECT_EQ(login->cxComboBox1->currentText(), "ESKİ");
        EXPECT_EQ(login->cxTextEdit1->text(), "ali");
        EXPECT_EQ(login->cxTextEdit2->text(), "şifre");
        EXPECT_EQ(login->focusWidget(), login->cxComboBox1);
    }
}

TEST_F(LoginTest, FailedLedgerOpenKeepsTheWindowAndTheRememberedLogin)
{
    writeRememberedLogin(acilisPath(), false, "", "", "");
    const QByteArray before = acilisBytes();
    execute(db.catalogueFile(), "update FIRMA_TANIM set DATA_YOL = 'kayip_defter'");
    auto login = showLogin();
    fill(*login, "DEMO", TestDatabase::userName(), TestDatabase::password());
    login->cb1->setChecked(true);
    login->cxButton1->click();

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_EQ(FRMANAFORM, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(acilisBytes(), before);
}

TEST_F(LoginTest, MissingCatalogueLeavesOnlyCancelUseful)
{
    writeDatabaseFolder(databaseSettingsPath(), db.folder() + "/yok");
    writeRememberedLogin(acilisPath(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    auto login = showLogin();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(login->cxComboBox1->count(), 0);
    EXPECT_EQ(login->cxTextEdit1->text(), ""); // the remembered login was not read

    fill(*login, "DEMO", TestDatabase::userName(), TestDatabase::password());
    login->cxButton1->click();
    login->cxButton1->click();
    EXPECT_EQ(dialogs.shown().size(), 3);
    EXPECT_FALSE(loggedIn());

    login->cxButton2->click();
    EXPECT_EQ(login->result(), QDialog::Rejected);
    EXPECT_FALSE(login->isVisible());
}

TEST_F(LoginTest, ClearPasswordOfTheOlderProgramIsHashedAtLogin)
{
    execute(db.catalogueFile(), "update KULLANICI set SIFRE = 'eski sifre'");
    auto login = showLogin();
    fill(*login, "DEMO", TestDatabase::userName(), "eski sifre");
    login->cxButton1->click();
    ASSERT_TRUE(loggedIn());
    const QString stored = scalar(db.catalogueFile(), "select SIFRE from KULLANICI").toString();
    EXPECT_TRUE(PasswordHash::isHash(stored)) << stored.toStdString();
    EXPECT_EQ(PasswordHash::verify("eski sifre", stored), PasswordHash::Match::Yes);
}

TEST_F(LoginTest, KeyboardMovesBetweenFieldsAndEnterInThePasswordLogsIn)
{
    auto login = showLogin();
    QApplication::setActiveWindow(login.get());
    login->cxComboBox1->setFocus();
    QTest::keyClick(login->cxComboBox1, Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), login->cxTextEdit1);
    QTest::keyClick(login->cxTextEdit1, Qt::Key_Up);
    EXPECT_EQ(login->focusWidget(), login->cxComboBox1);
    login->cxTextEdit1->setFocus();
    QTest::keyClick(login->cxTextEdit1, Qt::Key_Down);
    EXPECT_EQ(login->focusWidget(), login->cxTextEdit2);
    QTest::keyClick(login->cxTextEdit2, Qt::Key_Up);
    EXPECT_EQ(login->focusWidget(), login->cxTextEdit1);
    QTest::keyClick(login->cxTextEdit1, Qt::Key_Enter);
    EXPECT_EQ(login->focusWidget(), login->cxTextEdit2);

    // Enter on the remember box presses nothing.
    login->cb1->setFocus();
    QTest::keyClick(login->cb1, Qt::Key_Return);
    EXPECT_TRUE(login->isVisible());

    fill(*login, "DEMO", TestDatabase::userName(), TestDatabase::password());
    QTest::keyClick(login->cxTextEdit2, Qt::Key_Return);
    EXPECT_TRUE(loggedIn());
}

TEST_F(LoginTest, LinksOpenTheMakersAddresses)
{
    auto login = showLogin();
    QTest::mouseClick(login->Label23, Qt::LeftButton);
    QTest::mouseClick(login->Label25, Qt::LeftButton);
    ASSERT_EQ(platform.links().opened().size(), 2);
    EXPECT_EQ(platform.links().opened()[0].host(), "www.example.com");
    EXPECT_EQ(platform.links().opened()[1].scheme(), "mailto");
    EXPECT_EQ(platform.links().opened()[1].path(), "destek@example.com");
    EXPECT_EQ(platform.links().opened()[1].query(QUrl::FullyDecoded), "subject=Nurv Harcma Programı&body=");
}

} // namespace
