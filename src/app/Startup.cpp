#include "Startup.h"

#include "AdministratorPasswordBox.h"
#include "Dialogs.h"
#include "GuardedApplication.h"
#include "Pictures.h"
#include "ProgramInfo.h"
#include "Skin.h"
#include "TFRMANAFORM.h"
#include "TFrm_Giris.h"
#include "WindowOpener.h"

#include <QTimer>

#include <thread>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#endif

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

// Fontconfig reads its configuration (dozens of XML files) when text is first measured,
// which the login window would wait for. Read on a second core while the application
// object is being made, it is ready by then. The library is Qt's own dependency, already
// loaded; where it is not there, nothing is done ahead.
std::thread readFontConfiguration()
{
#ifdef Q_OS_LINUX
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        return std::thread(init);
#endif
    return {};
}

} // namespace

int Startup::run(int argc, char *argv[])
{
    std::thread fonts = readFontConfiguration();
    GuardedApplication app(argc, argv);
    if (fonts.joinable())
        fonts.join();
    Dialogs::setProgramTitle(ProgramInfo::Title);
    installAdministratorPasswordBox();
    app.setWindowIcon(Pictures::programIcon());
    Skin::apply(app);

    FirstPaintProbe probe;
    if (measuringStartup())
        app.installEventFilter(&probe);
    WindowOpener::openModal(Frm_Giris);
    // After "İ&ptal" there is no main window and the process ends here.
    if (!FRMANAFORM || measuringStartup())
        return 0;
    return app.exec();
}
