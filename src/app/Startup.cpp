#include "Startup.h"

#include "AdministratorPasswordBox.h"
#include "AppError.h"
#include "DatabaseSettings.h"
#include "Dialogs.h"
#include "GuardedApplication.h"
#include "LeftoverFiles.h"
#include "Pictures.h"
#include "ProgramInfo.h"
#include "Skin.h"
#include "TFRMANAFORM.h"
#include "TFrm_Giris.h"
#include "WindowOpener.h"

#include <QTimer>

#include <cstdio>

namespace {

// The start-up benchmark sets this variable: the program then ends as soon as the login
// window has been painted for the first time, and says so on its output.
bool measuringStartup()
{
    return qEnvironmentVariableIsSet("NURV_STARTUP_PROBE");
}

class FirstPaintProbe : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == Frm_Giris && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, Frm_Giris, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                Frm_Giris->reject();
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

void Startup::removeLeftovers()
{
    try {
        const DatabaseSettings settings = readDatabaseSettings(databaseSettingsPath());
        LeftoverFiles::remove(settings.folder, settings, LeftoverFiles::runStart());
    } catch (const AppError &) {
        // The login reads the settings again and tells what is wrong with them.
    }
}

int Startup::run(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    Dialogs::setProgramTitle(ProgramInfo::Title);
    installAdministratorPasswordBox();
    app.setWindowIcon(Pictures::programIcon());
    Skin::apply(app);
    removeLeftovers();

    FirstPaintProbe probe;
    if (measuringStartup())
        app.installEventFilter(&probe);
    WindowOpener::openModal(Frm_Giris);
    // After "İ&ptal" there is no main window and the process ends here.
    if (!FRMANAFORM || measuringStartup())
        return 0;
    return app.exec();
}
