#pragma once

#include "DataGrid.h"
#include "DataSet.h"
#include "PasswordHash.h"
#include "ScriptedDialogs.h"
#include "TFrm_DataModule_Firma.h"
#include "TFrm_Kullanici.h"
#include "TestDatabase.h"
#include "VerticalGrid.h"
#include "WindowOpener.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The catalogue as after a login of the test user (an administrator with every right),
// scripted message boxes, and helpers to run the user window through a step, to put users
// into the catalogue and to read it back from outside, where only committed rows show.
class UserWindowFixture : public ::testing::Test
{
protected:
    using Step = std::function<void(TFrm_Kullanici &window)>;

    void SetUp() override
    {
        catalogue.connectCatalogue(db.folder());
        loginAs(TestDatabase::userName());
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w))
                delete w;
    }

    // Makes the user the current user, as the login does.
    void loginAs(const QString &user)
    {
        catalogue.Tbl_Kullanicilar.close();
        catalogue.Tbl_Kullanicilar.open();
        ASSERT_TRUE(catalogue.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), user));
        catalogue.actForCurrentUser();
    }

    // Opens the window through its global, as the main window's menu does, and runs the
    // step inside its modal loop. A window the step leaves open is a failure and is closed.
    void runWindow(const Step &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            step(static_cast<TFrm_Kullanici &>(window));
            if (window.isVisible()) {
                ADD_FAILURE() << "the window is still open after the step";
                window.done(QDialog::Rejected);
            }
        });
        WindowOpener::openModal(Frm_Kullanici);
        EXPECT_EQ(script.unexpectedWindows(), 0);
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(Frm_Kullanici, nullptr) << "the closed window clears its global";
    }

    // A committed user with the password "x" (its hash made once), keyed from the
    // catalogue's generator as the window keys them, so key order is the order of making.
    void addUser(const QString &name, bool administrator = false, bool withPassword = true)
    {
        static const QString hashOfX = PasswordHash::hash(QStringLiteral("x"));
        execute(db.catalogueFile(),
                QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI) "
                               "values (gen_id(GEN_FIRMA_TANIM_ID, 1), '%1', %2, %3)")
                    .arg(name, withPassword ? u'\'' + hashOfX + u'\'' : QStringLiteral("null"),
                         administrator ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    }

    QVariant outside(const QString &sql) { return scalar(db.catalogueFile(), sql); }
    // The committed users in key order, as "name" (a nameless row as "-").
    QString committedUsers()
    {
        return outside(QStringLiteral("select list(coalesce(KULLANICI_ADI, '-'), ',') from (select KULLANICI_ADI from KULLANICI order by ID)"))
            .toString();
    }
    QString storedPassword(const QString &name)
    {
        return outside(QStringLiteral("select SIFRE from KULLANICI where KULLANICI_ADI = '%1'").arg(name)).toString();
    }
    // The flag as the rights check reads it: "True", "False", or "" for null.
    QString storedFlag(const QString &name, const QString &flag)
    {
        const QVariant v = outside(QStringLiteral("select %2 from KULLANICI where KULLANICI_ADI = '%1'").arg(name, flag));
        return v.isNull() ? QString() : v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }

    // The list's user names from the top, every row fetched (the grid fetches rows as it
    // shows them).
    static QString listed(const TFrm_Kullanici &w)
    {
        w.users().fetchAll();
        QCoreApplication::processEvents();
        QStringList names;
        for (int row = 0; row < w.cxGrid1->rowCount(); ++row)
            names << w.cxGrid1->displayText(row, 1);
        return names.join(u',');
    }
    // Moves the list to the user, as a click on the row does.
    static void select(TFrm_Kullanici &w, const QString &name)
    {
        ASSERT_TRUE(w.users().locate(QStringLiteral("KULLANICI_ADI"), name)) << name.toStdString();
    }
    static QWidget *editorOf(TFrm_Kullanici &w, const QString &field)
    {
        return w.cxVerticalGrid1->editor(w.rowOf(field))->widget();
    }

    // Key clicks into whatever has the focus, as the user types; the event loop runs
    // between two keys, as it does for the user.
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

    // "Kullanıcı Ekle" or "Kullanıcı Değiştir" done: the name typed over the one shown,
    // Enter, the password (when one is given), Enter.
    static void typeUser(const QString &name, const QString &password)
    {
        typeIntoFocus(name);
        pressInFocus(Qt::Key_Return);
        if (!password.isEmpty()) {
            typeIntoFocus(password);
            pressInFocus(Qt::Key_Return);
        }
    }

    TestDatabase db;
    TFrm_DataModule_Firma catalogue;
    ScriptedDialogs dialogs;
};
