// The password box that asks for a server's administrator goes through the Dialogs seam:
// it says what the password is for, and a box left without an answer stops the work.

#include "AdministratorPasswordBox.h"
#include "DataError.h"
#include "ScriptedDialogs.h"
#include "ServerAdministrator.h"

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
