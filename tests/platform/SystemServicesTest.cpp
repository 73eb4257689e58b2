/*
 * Exercises the real ScreenDesktop and SystemKeyboard on the running system: the work area must
 * equal the primary screen's available geometry, and Caps Lock reads off and cannot be switched
 * where there is no system access, while on an X server it is switched on for real and checked
 * through Xkb.
 */
#include "PlatformTestSupport.h"
#include "ScreenDesktop.h"
#include "SystemKeyboard.h"

#include <QGuiApplication>
#include <QScreen>

// Xlib's macros after Qt's headers.
#if defined(NURV_HAVE_X11) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#define NURV_X11_CHECK
#endif

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

TEST(SystemServicesTest, WorkAreaIsThePrimaryScreens)
{
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(ScreenDesktop().workArea(), QGuiApplication::primaryScreen()->availableGeometry());
}

TEST(SystemServicesTest, CapsLockWithoutSystemAccessReadsOffAndStaysSo)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows gives access to Caps Lock";
#endif
    // Skipped on Windows and X11, so only a platform without access runs the checks below: off
    // before switching and still off after.
    if (onX11())
        GTEST_SKIP() << "X11 gives access to Caps Lock";
    SystemKeyboard keyboard;
    EXPECT_FALSE(keyboard.capsLockOn());
    keyboard.switchCapsLockOn();
    EXPECT_FALSE(keyboard.capsLockOn());
}

#ifdef NURV_X11_CHECK

// Runs only on an X server (QT_QPA_PLATFORM=xcb, e.g. under xvfb-run): starts with Caps
// Lock off and puts the server's state back as it found it.
class X11CapsLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "not on X11 (platform " << QGuiApplication::platformName().toStdString() << ")";
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        // Set only after the X11 checks pass, and TearDown restores the saved state only when it
        // is set, so a skipped test leaves the server's Caps Lock untouched.
        m_display = x11->display();
        m_wasOn = serverCapsLock();
        setServerCapsLock(false);
        ASSERT_FALSE(serverCapsLock());
    }

    void TearDown() override
    {
        if (m_display)
            setServerCapsLock(m_wasOn);
    }

    bool serverCapsLock() const
    {
        XkbStateRec state;
        EXPECT_EQ(XkbGetState(m_display, XkbUseCoreKbd, &state), Success);
        // Caps Lock is on when the Lock modifier is locked on the core keyboard.
        return (state.locked_mods & LockMask) != 0;
    }

    void setServerCapsLock(bool on) const
    {
        XkbLockModifiers(m_display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
        // XSync waits until the server has handled the request, so the next serverCapsLock read
        // sees the new state.
        XSync(m_display, False);
    }

    Display *m_display = nullptr;
    bool m_wasOn = false;
};

TEST_F(X11CapsLockTest, SwitchesCapsLockOnAndLeavesItOn)
{
    SystemKeyboard keyboard;
    EXPECT_FALSE(keyboard.capsLockOn());
    keyboard.switchCapsLockOn();
    EXPECT_TRUE(serverCapsLock());
    EXPECT_TRUE(keyboard.capsLockOn());
    // Switching again must not toggle it back off.
    keyboard.switchCapsLockOn();
    EXPECT_TRUE(serverCapsLock());
}

#endif

} // namespace
