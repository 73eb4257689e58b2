// The password box that asks for a server's administrator goes through the Dialogs seam:
// it says what the password is for, and a box left without an answer stops the work.

#include "AdministratorPasswordBox.h"
#include "DataError.h"
#include "ScriptedDialogs.h"
#include "ServerAdministrator.h"

#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

TEST(AdministratorPasswordBox, AsksThroughTheSeamAndStopsWhenDeclined)
{
    ScriptedDialogs dialogs;
    installAdministratorPasswordBox();
    DatabaseSettings program{QStringLiteral("sunucu:/srv/nurv"), QStringLiteral("NURV_HARCAMA"), QStringLiteral("x"), true};
    program.role = QStringLiteral("NURV_HARCAMA_ROL");
    try {
        ServerAdministrator::settingsFor(program, QStringLiteral("Firmanın veri tabanını sunucudan silmek"));
        ADD_FAILURE() << "a declined password box must stop the work";
    } catch (const DataError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Şifre girilmediği için yapılmadı"))) << error.message().toStdString();
    }
    ASSERT_EQ(dialogs.passwordRequests().size(), 1);
    EXPECT_EQ(dialogs.passwordRequests().constFirst().caption, QStringLiteral("Sunucu Yöneticisi"));
    EXPECT_TRUE(dialogs.passwordRequests().constFirst().label.startsWith(
        QStringLiteral("Firmanın veri tabanını sunucudan silmek için sunucu yöneticisinin (SYSDBA) şifresi gerekiyor.")));

    // Settings that are the administrator's already (SYSDBA, the embedded engine) ask nothing.
    const DatabaseSettings administrator{QStringLiteral("sunucu:/srv/nurv"), QStringLiteral("SYSDBA"), QStringLiteral("y"), true};
    EXPECT_EQ(ServerAdministrator::settingsFor(administrator, QStringLiteral("Yedeği geri yüklemek")).password, "y");
    EXPECT_EQ(dialogs.passwordRequests().size(), 1);
    ServerAdministrator::setPrompt({});
}

// The backup menu's work runs in a thread of its own: the box is still shown in the
// window's thread, and the work gets its answer.
TEST(AdministratorPasswordBox, WorkInAnotherThreadIsAskedInTheWindowsThread)
{
    ScriptedDialogs dialogs;
    installAdministratorPasswordBox();
    DatabaseSettings program{QStringLiteral("sunucu:/srv/nurv"), QStringLiteral("NURV_HARCAMA"), QStringLiteral("x"), true};
    program.role = QStringLiteral("NURV_HARCAMA_ROL");
    QString failure;
    QThread *work = QThread::create([&] {
        try {
            ServerAdministrator::settingsFor(program, QStringLiteral("Firmanın veri tabanını yedeklemek"));
        } catch (const DataError &error) {
            failure = error.message();
        }
    });
    QEventLoop loop;
    QObject::connect(work, &QThread::finished, &loop, &QEventLoop::quit);
    work->start();
    loop.exec();
    work->wait();
    delete work;
    EXPECT_TRUE(failure.contains(QStringLiteral("Şifre girilmediği için yapılmadı"))) << failure.toStdString();
    ASSERT_EQ(dialogs.passwordRequests().size(), 1);
    EXPECT_TRUE(dialogs.passwordRequests().constFirst().label.startsWith(QStringLiteral("Firmanın veri tabanını yedeklemek için")));
    ServerAdministrator::setPrompt({});
}
