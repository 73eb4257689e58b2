/*
 * Drives the login window headless through the fixture. Each test shows a TFrm_Giris and waits for
 * formShown, the filling that follows its first paint. It then sets or types the company, user and
 * password and presses cxButton1 or a key. It checks the scripted message boxes, where the focus
 * went, the remembered login in the settings file, and whether the main window and ledger came up.
 * Catalogue rows, settings and remembered logins are arranged beforehand with execute,
 * writeDatabaseFolder and writeRememberedLogin.
 */
#include "ShellFixture.h"

#include "DataError.h"
#include "ExportChoice.h"
#include "PrintHeading.h"
#include "IniFile.h"
#include "LinkLabel.h"
#include "PasswordHash.h"
#include "RememberedLogin.h"
#include "ShellLinks.h"
#include "Transaction.h"
#include "UserAccounts.h"
#include "TFrm_Giris.h"
#include "WindowOpener.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class LoginTest : public ShellFixture
{
protected:
    // The login window as start-up shows it, once it has been drawn and filled.
    std::unique_ptr<TFrm_Giris> showLogin()
    {
        auto login = std::make_unique<TFrm_Giris>();
        login->show();
        // This is EXPECT rather than ASSERT because the helper returns a value. A window that
        // never fills is still returned, and the test's own checks fail on it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
        return login;
    }

    // Sets the texts directly, without key events, so the focus does not move and nothing is typed
    // into the fields.
    static void fill(TFrm_Giris &w, const QString &company, const QString &user, const QString &password)
    {
        w.cxComboBox1->setEditText(company);
        w.cxTextEdit1->setText(user);
        w.cxTextEdit2->setText(password);
    }

    // A main window alone does not count as logged in; the ledger connection must be open as well.
    bool loggedIn() const { return FRMANAFORM != nullptr && Frm_DataModule->Database.isConnected(); }
};

TEST_F(LoginTest, ShowingListsCompaniesAndCleansTheStoredAliasesFirst)
{
    // Adds a second company, so the list must hold two codes in catalogue order.
    execute(db.catalogueFile(), "insert into FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) values (90, 'İKİNCİ', 'x')");
    auto login = showLogin();
    // The alias names are removed before the catalogue is listed, in this order.
    EXPECT_EQ(platform.aliases().removed(), (QStringList{"Nurv_Harcama_Firma_101", "Nurv_Harcama_101"}));
    ASSERT_EQ(login->cxComboBox1->count(), 2);
    EXPECT_EQ(login->cxComboBox1->itemText(0), "DEMO");
    EXPECT_EQ(login->cxComboBox1->itemText(1), "İKİNCİ");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // With no remembered login, the focus starts on the company code.
    EXPECT_EQ(login->focusWidget(), login->cxComboBox1);
}

// The window is drawn before the catalogue is opened (opening it starts the database
// engine, which takes longer than drawing): at its first paint the company list is still
// empty and the catalogue closed; right after it the list is filled and the remembered
// login read.
TEST_F(LoginTest, TheWindowIsDrawnFirstAndFilledRightAfterItsFirstPaint)
{
    writeRememberedLogin(acilisPath(), catalogue(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    auto login = std::make_unique<TFrm_Giris>();
    // Records the window's state at its first Paint event only, since paints++ == 0 holds just
    // once. The starting values are the opposite of what the test expects, so a filter that never
    // ran fails the checks.
    struct AtFirstPaint : QObject
    {
        TFrm_Giris *window = nullptr;
        int paints = 0;
        int companies = -1;
        bool catalogueOpen = true;
        bool filled = true;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == window && event->type() == QEvent::Paint && paints++ == 0) {
                companies = window->cxComboBox1->count();
                catalogueOpen = Frm_DataModule_Firma->IBDatabase.isConnected();
                filled = window->formShown();
            }
            // Returning false lets the paint go on as usual.
            return false;
        }
    } firstPaint;
    firstPaint.window = login.get();
    login->installEventFilter(&firstPaint);
    login->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
    ASSERT_GT(firstPaint.paints, 0);
    EXPECT_EQ(firstPaint.companies, 0);
    EXPECT_FALSE(firstPaint.catalogueOpen);
    EXPECT_FALSE(firstPaint.filled);
    // After the filling, the company list and the remembered password are there.
    EXPECT_EQ(login->cxComboBox1->count(), 1);
    EXPECT_EQ(login->cxComboBox1->currentText(), "DEMO");
    EXPECT_EQ(login->cxTextEdit2->text(), TestDatabase::password());
}

// What the user types before the window has been filled is kept: the remembered login
// fills only the fields left untouched, and the focus stays where the user put it.
TEST_F(LoginTest, WhatIsTypedBeforeTheFillingIsKept)
{
    writeRememberedLogin(acilisPath(), catalogue(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    struct Case
    {
        const char *name;
        std::function<void(TFrm_Giris &)> type;
        QString company, user, password;
        // When the user typed nothing, the remembered login puts the focus on the login button.
        bool focusStays;   // on the field typed into; otherwise on "&Tamam", as remembered
    };
    const Case cases[] = {
        {"the company code",
         [](TFrm_Giris &w) { QTest::keyClicks(w.cxComboBox1, "BASKA"); }, "BASKA", TestDatabase::userName(), TestDatabase::password(), true},
        {"the user name",
         [](TFrm_Giris &w) {
             w.cxTextEdit1->setFocus();
             QTest::keyClicks(w.cxTextEdit1, "ali");
         },
         "DEMO", "ali", TestDatabase::password(), true},
        {"nothing", [](TFrm_Giris &) {}, "DEMO", TestDatabase::userName(), TestDatabase::password(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto login = std::make_unique<TFrm_Giris>();
        login->show();
        // Before any event is handled: the window has not been painted, let alone filled.
        ASSERT_FALSE(login->formShown());
        c.type(*login);
        // Taken before the filling, so the check below proves the filling did not move the focus.
        QWidget *typedInto = login->focusWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
        EXPECT_EQ(login->cxComboBox1->count(), 1);
        EXPECT_EQ(login->cxComboBox1->currentText(), c.company);
        EXPECT_EQ(login->cxTextEdit1->text(), c.user);
        EXPECT_EQ(login->cxTextEdit2->text(), c.password);
        if (c.focusStays)
            EXPECT_EQ(login->focusWidget(), typedInto);
        else
            EXPECT_EQ(login->focusWidget(), login->cxButton1);
    }
}

// A company code the catalogue does not hold (compared whole and case-sensitively) is
// told, with the focus back on the code; a missing user name or password stops quietly.
TEST_F(LoginTest, UnknownCompanyIsToldAndEmptyFieldsStopQuietly)
{
    struct Case {
        const char *name;
        QString company, user, password;
        QString message;   // empty: nothing shown
    };
    const QString notFound = QStringLiteral("Firma bulunamadı.");
    const Case cases[] = {
        {"unknown company", "YOK", TestDatabase::userName(), TestDatabase::password(), notFound},
        {"company in other letter case", "demo", TestDatabase::userName(), TestDatabase::password(), notFound},
        {"company with a blank after it", "DEMO ", TestDatabase::userName(), TestDatabase::password(), notFound},
        {"no company", "", TestDatabase::userName(), TestDatabase::password(), notFound},
        {"empty user name", "DEMO", "", TestDatabase::password(), {}},
        {"empty password", "DEMO", TestDatabase::userName(), "", {}},
    };
    auto login = showLogin();
    // The window is made active so that the focus changes checked below take effect.
    QApplication::setActiveWindow(login.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each case, so shown() counts only this case's messages.
        dialogs.clear();
        fill(*login, c.company, c.user, c.password);
        // The focus is put on the button first, so an unknown company must move it back to the
        // combo itself.
        login->cxButton1->setFocus();
        login->cxButton1->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, c.message);
            EXPECT_EQ(dialogs.last().caption, "Uyarı");
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
            EXPECT_EQ(login->focusWidget(), login->cxComboBox1);
            EXPECT_EQ(login->cxComboBox1->currentText(), c.company) << "the typed code is kept for correcting";
        }
        EXPECT_FALSE(loggedIn());
        EXPECT_TRUE(login->isVisible());
        // No failed attempt writes the settings file, whatever the remember box says.
        EXPECT_FALSE(QFile::exists(acilisPath()));
    }
}

TEST_F(LoginTest, WrongUserOrPasswordIsToldAndFocusMovesToTheField)
{
    auto login = showLogin();
    // "TEST" is not "test": user names are compared case-sensitively.
    fill(*login, "DEMO", "TEST", TestDatabase::password()); // names are case-sensitive
    login->cxButton1->click();
    EXPECT_EQ(dialogs.last().text, "Yanlış Kullanıcı Adı");
    EXPECT_EQ(dialogs.last().caption, "Uyarı");
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    // A wrong user moves the focus to the user name; a wrong password, below, moves it to the
    // password.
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
    // The exports keep their choices for the user logged in.
    EXPECT_EQ(ExportChoice::user(), TestDatabase::userName());
    // ExportChoice and PrintHeading hold state beyond the window, so both are reset here.
    // Otherwise later tests would still see this user.
    ExportChoice::setUser({});
    // Printed pages name the company (its title, or its code without one) and the user.
    const QString title = Frm_DataModule_Firma->Tbl_Firmalar.field("UNVANI").asString().trimmed();
    // The heading uses the trimmed title, or "DEMO" when the title is blank.
    EXPECT_EQ(PrintHeading::signedInCompany(), title.isEmpty() ? QStringLiteral("DEMO") : title);
    EXPECT_EQ(PrintHeading::signedInUser(), TestDatabase::userName());
    PrintHeading::setSignedIn({}, {});
    const QByteArray ini = acilisBytes();
    const qsizetype animsa = ini.indexOf("ANIMSA=True"), firma = ini.indexOf("FIRMA=DEMO"),
                    kullanici = ini.indexOf("KULLANICI=test"), sifre = ini.indexOf("SIFRE=");
    // A missing key gives -1, which breaks at least one of the comparisons. So the chain checks
    // both that all four keys are present and their order.
    EXPECT_TRUE(animsa >= 0 && animsa < firma && firma < kullanici && kullanici < sifre) << ini.constData();
    // The test user's clear password is not in the file, yet reading it back gives it. The file
    // holds it in another form.
    EXPECT_FALSE(ini.contains("secret"));
    EXPECT_EQ(readRememberedLogin(acilisPath(), catalogue()).password, TestDatabase::password());
}

TEST_F(LoginTest, UncheckedRememberClearsWhatWasRemembered)
{
    // The arguments are: file, catalogue, remember flag, company, user, password.
    writeRememberedLogin(acilisPath(), catalogue(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    auto login = showLogin();
    EXPECT_TRUE(login->cb1->isChecked());
    login->cb1->setChecked(false);
    login->cxButton1->click();
    ASSERT_TRUE(loggedIn());
    const RememberedLogin after = readRememberedLogin(acilisPath(), catalogue());
    // The flag is kept as the text "False", and all three fields are blanked.
    EXPECT_EQ(after.remember, "False");
    EXPECT_EQ(after.company, "");
    EXPECT_EQ(after.user, "");
    EXPECT_EQ(after.password, "");
}

TEST_F(LoginTest, RememberedLoginLogsInWithEnter)
{
    writeRememberedLogin(acilisPath(), catalogue(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    auto login = showLogin();
    EXPECT_EQ(login->cxComboBox1->currentText(), "DEMO");
    EXPECT_EQ(login->cxTextEdit2->text(), TestDatabase::password());
    ASSERT_EQ(login->focusWidget(), login->cxButton1);
    // Return on the focused button logs in, with nothing typed.
    QTest::keyClick(login->cxButton1, Qt::Key_Return);
    EXPECT_TRUE(loggedIn());
}

TEST_F(LoginTest, RememberFlagOtherThanTrueOrFalseStillFillsTheFields)
{
    // The flag is neither "True" nor "False": one differs only in case, one is another word, and
    // one is empty.
    for (const QString flag : {"true", "Evet", ""}) {
        SCOPED_TRACE(flag.toStdString());
        // Written afresh on each round, then its ANIMSA value is overwritten with the flag.
        writeRememberedLogin(acilisPath(), catalogue(), true, "ESKİ", "ali", "şifre");
        IniFile edit(acilisPath());
        edit.setValue("ACILIS", "ANIMSA", flag);
        edit.save();
        auto login = showLogin();
        EXPECT_FALSE(login->cb1->isChecked());
        EXPECT_EQ(login->cxComboBox1->currentText(), "ESKİ");
        EXPECT_EQ(login->cxTextEdit1->text(), "ali");
        EXPECT_EQ(login->cxTextEdit2->text(), "şifre");
        // With the box unchecked, the focus starts on the company code, as when nothing is
        // remembered.
        EXPECT_EQ(login->focusWidget(), login->cxComboBox1);
    }
}

TEST_F(LoginTest, FailedLedgerOpenKeepsTheWindowAndTheRememberedLogin)
{
    // The bytes before the attempt are kept. A failed ledger open must leave the file untouched
    // even with the box checked.
    writeRememberedLogin(acilisPath(), catalogue(), false, "", "", "");
    const QByteArray before = acilisBytes();
    // DATA_YOL points at a ledger that does not exist in the folder.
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
    writeRememberedLogin(acilisPath(), catalogue(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    auto login = showLogin();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(login->cxComboBox1->count(), 0);
    // With the catalogue unopenable, the remembered login is not read, so the fields stay blank.
    EXPECT_EQ(login->cxTextEdit1->text(), ""); // the remembered login was not read

    fill(*login, "DEMO", TestDatabase::userName(), TestDatabase::password());
    login->cxButton1->click();
    login->cxButton1->click();
    // The message at showing plus one for each of the two clicks makes three.
    EXPECT_EQ(dialogs.shown().size(), 3);
    EXPECT_FALSE(loggedIn());

    // Cancel (cxButton2) still works: the dialog is rejected and hidden.
    login->cxButton2->click();
    EXPECT_EQ(login->result(), QDialog::Rejected);
    EXPECT_FALSE(login->isVisible());
}

// What a new user meets when the settings or the folder are not right: each cause said
// with its path, once when the window is shown and again at every "&Tamam".
TEST_F(LoginTest, SettingsErrorsNameTheCauseAndThePath)
{
    const QString ini = databaseSettingsPath();
    const QString folder = db.folder();
    const QString catalogue = db.catalogueFile();
    // Replaces the settings file with raw bytes, for contents that writeDatabaseFolder would not
    // write.
    const auto writeIni = [&](const QByteArray &bytes) {
        QFile::remove(ini);
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const auto pointAt = [&](const QString &path) {
        QFile::remove(ini);
        writeDatabaseFolder(ini, path);
    };
    const auto replaceCatalogue = [&](const QByteArray &bytes) {
        QFile::remove(catalogue);
        QFile f(catalogue);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QString settingsLine = QStringLiteral("Veri tabanı klasörünü belirten ayar dosyası: ") + ini;
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QStringList says;
    };
    // The cases run in this order, and each one's arrange undoes what the one before it left
    // behind. Examples: a folder made at the settings path, or the catalogue renamed to .yedek.
    // Reordering them breaks the arrangements.
    const Case cases[] = {
        {"no settings file", [&] { QFile::remove(ini); },
         {"Ayar dosyası bulunamadı: " + ini, "[DB_YOL] bölümünde \"Veri Tabani Yol=<klasör>\" satırıyla"}},
        {"settings file that cannot be read", [&] { QFile::remove(ini); QDir().mkpath(ini); },
         {"Ayar dosyası okunamadı: " + ini}},
        {"no folder in the settings", [&] { QDir(ini).removeRecursively(); writeIni("[DB_YOL]\r\nVeri Tabani Yol=\r\n"); },
         {"Ayar dosyasında veri tabanı klasörü belirtilmemiş: " + ini}},
        {"folder missing", [&] { pointAt(folder + "/yok"); },
         {"Firma kataloğu (FIRMA.FDB) açılamadı; veri tabanı klasörü bulunamadı: " + folder + "/yok", settingsLine}},
        {"folder is a file", [&] { pointAt(catalogue); },
         {"veri tabanı klasörü olarak verilen yol bir klasör değil, bir dosya: " + catalogue, settingsLine}},
        {"no catalogue in the folder", [&] { pointAt(folder); QFile::rename(catalogue, catalogue + ".yedek"); },
         {"Firma kataloğu (FIRMA.FDB) bulunamadı: " + catalogue, settingsLine}},
        {"catalogue is a text file", [&] { QFile::remove(catalogue + ".yedek"); replaceCatalogue("[DB_YOL]\nbu bir metin\n"); },
         {"Firma kataloğu (FIRMA.FDB) açılamadı; dosya bir Firebird veri tabanı değil ya da bozuk: " + catalogue, settingsLine}},
        {"catalogue is some other file", [&] { replaceCatalogue(QByteArray(16384, '\x5a')); },
         {"dosya bir Firebird veri tabanı değil ya da bozuk: " + catalogue}},
        {"catalogue is a folder", [&] { QFile::remove(catalogue); QDir().mkdir(catalogue); },
         {"bu ad bir klasörün, veri tabanı dosyasının değil: " + catalogue}},
    };
    // This is qualified because the local catalogue variable, the catalogue file path, hides the
    // fixture's method.
    writeRememberedLogin(acilisPath(), ShellFixture::catalogue(), true, "DEMO", TestDatabase::userName(), TestDatabase::password());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        dialogs.clear();
        auto login = showLogin();
        ASSERT_EQ(dialogs.shown().size(), 1);
        const Dialogs::Message shown = dialogs.last();
        for (const QString &part : c.says)
            EXPECT_TRUE(shown.text.contains(part)) << shown.text.toStdString();
        // Each cause has its own text; the generic one must not appear in any case.
        EXPECT_FALSE(shown.text.contains("Veri tabanı dosyası açılamadı")) << shown.text.toStdString();
        EXPECT_EQ(shown.icon, Dialogs::Icon::Error);
        EXPECT_EQ(login->cxComboBox1->count(), 0);
        EXPECT_EQ(login->cxTextEdit1->text(), "");

        fill(*login, "DEMO", TestDatabase::userName(), TestDatabase::password());
        login->cxButton1->click();
        // One more message after the click, with the same text as at showing.
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.last().text, shown.text);
        EXPECT_FALSE(loggedIn());
        EXPECT_TRUE(login->isVisible());
    }
}

TEST_F(LoginTest, MissingLedgerFileIsNamed)
{
    execute(db.catalogueFile(), "update FIRMA_TANIM set DATA_YOL = 'kayip_defter'");
    auto login = showLogin();
    fill(*login, "DEMO", TestDatabase::userName(), TestDatabase::password());
    login->cxButton1->click();
    // The path is the folder, DATA_YOL and ".FDB".
    EXPECT_EQ(dialogs.last().text, "Firmanın veri tabanı dosyası bulunamadı: " + db.folder() + "/kayip_defter.FDB");
    EXPECT_FALSE(loggedIn());
}

// The company is looked up whole and case-sensitively: nothing completes a typed "de".
TEST_F(LoginTest, TypedCompanyCodeIsNotCompleted)
{
    auto login = showLogin();
    QApplication::setActiveWindow(login.get());
    login->cxComboBox1->setFocus();
    // Typed into the combo's line edit key by key. Nothing completes the partial "de" to the
    // listed code.
    QTest::keyClicks(login->cxComboBox1->lineEdit(), "de");
    EXPECT_EQ(login->cxComboBox1->currentText(), "de");
    // Return takes the text as typed and moves the focus to the user name.
    QTest::keyClick(login->cxComboBox1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(login->cxComboBox1->currentText(), "de");
    EXPECT_EQ(login->focusWidget(), login->cxTextEdit1);
    QTest::keyClicks(login->cxTextEdit1, TestDatabase::userName());
    QTest::keyClick(login->cxTextEdit1, Qt::Key_Return);
    QTest::keyClicks(login->cxTextEdit2, TestDatabase::password());
    QTest::keyClick(login->cxTextEdit2, Qt::Key_Return);
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(dialogs.last().text, "Firma bulunamadı.");
    EXPECT_EQ(login->focusWidget(), login->cxComboBox1);

    // The list is still there to choose from.
    ASSERT_EQ(login->cxComboBox1->count(), 1);
    // Choosing the code from the popup list still works after the failure.
    login->cxComboBox1->showPopup();
    QAbstractItemView *list = login->cxComboBox1->view();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(login->cxComboBox1->currentText(), "DEMO");
    login->cxButton1->click();
    EXPECT_TRUE(loggedIn());
}

TEST_F(LoginTest, ClearPasswordOfTheOlderProgramIsHashedAtLogin)
{
    // The stored password is the clear text an older program kept. Login must accept it and
    // replace it with a hash.
    execute(db.catalogueFile(), "update KULLANICI set SIFRE = 'eski sifre'");
    auto login = showLogin();
    fill(*login, "DEMO", TestDatabase::userName(), "eski sifre");
    login->cxButton1->click();
    ASSERT_TRUE(loggedIn());
    const QString stored = scalar(db.catalogueFile(), "select SIFRE from KULLANICI").toString();
    EXPECT_TRUE(PasswordHash::isHash(stored)) << stored.toStdString();
    EXPECT_EQ(PasswordHash::verify("eski sifre", stored), PasswordHash::Match::Yes);
}

// The login tells the catalogue which user it let in: from then on the catalogue holds the
// program's connection to that user's rights, and only an administrator changes a right.
TEST_F(LoginTest, TheCatalogueKnowsWhoLoggedIn)
{
    // A non-administrator user with a hashed password. Its ID comes from the generator.
    execute(db.catalogueFile(), QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI)"
                                               " values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'AYŞE', '%1', FALSE)")
                                    .arg(PasswordHash::hash(QStringLiteral("ayşe"))));
    // A right changed through the program's own connection, refused or not; nothing kept.
    const auto refusedAsNoAdministrator = [](const QString &sql) {
        // Uses the program's own catalogue connection in a separate transaction that is always
        // rolled back. So no attempt keeps a change.
        Connection &catalogue = Frm_DataModule_Firma->IBDatabase;
        ::Transaction own(catalogue, QStringLiteral("deneme"));
        bool refused = false;
        try {
            catalogue.executeImmediate(own, sql);
        } catch (const DbError &error) {
            refused = UserAccounts::isRightsRefusal(error);
            // Only a rights refusal counts. Any other DbError fails here.
            EXPECT_TRUE(refused) << error.details().toStdString();
        }
        own.rollback();
        return refused;
    };
    auto login = showLogin();
    fill(*login, "DEMO", "AYŞE", "yanlış");
    login->cxButton1->click();
    ASSERT_FALSE(loggedIn());
    const QString selfAppointed = QStringLiteral("update KULLANICI set YONETICI = TRUE where KULLANICI_ADI = 'AYŞE'");
    const QString administratorsRightTaken = QStringLiteral("update KULLANICI set EKLE = FALSE where KULLANICI_ADI = 'test'");
    // Before anyone logs in, the same change goes through the same connection unrefused.
    EXPECT_FALSE(refusedAsNoAdministrator(selfAppointed)) << "nobody has logged in: the connection is a tool's";

    fill(*login, "DEMO", "AYŞE", "ayşe");
    login->cxButton1->click();
    ASSERT_TRUE(loggedIn());
    // Once AYŞE is logged in, she can neither make herself an administrator nor take a right from
    // "test".
    EXPECT_TRUE(refusedAsNoAdministrator(selfAppointed));
    EXPECT_TRUE(refusedAsNoAdministrator(administratorsRightTaken));
}

TEST_F(LoginTest, KeyboardMovesBetweenFieldsAndEnterInThePasswordLogsIn)
{
    auto login = showLogin();
    QApplication::setActiveWindow(login.get());
    login->cxComboBox1->setFocus();
    // Return and keypad Enter move down a field, and Up and Down move between the fields.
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
    // The window stays visible: Return on the check box does not press the login button.
    QTest::keyClick(login->cb1, Qt::Key_Return);
    EXPECT_TRUE(login->isVisible());

    fill(*login, "DEMO", TestDatabase::userName(), TestDatabase::password());
    // Return in the password field logs in.
    QTest::keyClick(login->cxTextEdit2, Qt::Key_Return);
    EXPECT_TRUE(loggedIn());
}

TEST_F(LoginTest, LinksOpenTheMakersAddresses)
{
    auto login = showLogin();
    // Both labels open links through the fake platform: first a web address, then a mail link with
    // a subject and an empty body.
    QTest::mouseClick(login->Label23, Qt::LeftButton);
    QTest::mouseClick(login->Label25, Qt::LeftButton);
    ASSERT_EQ(platform.links().opened().size(), 2);
    EXPECT_EQ(platform.links().opened()[0].host(), "www.example.com");
    EXPECT_EQ(platform.links().opened()[1].scheme(), "mailto");
    EXPECT_EQ(platform.links().opened()[1].path(), "destek@example.com");
    EXPECT_EQ(platform.links().opened()[1].query(QUrl::FullyDecoded), "subject=Nurv Harcma Programı&body=");
}

} // namespace
