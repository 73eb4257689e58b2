#include "SystemKeyboard.h"

#include <QGuiApplication>

// The system headers come last: Xlib defines macros (Bool, None, Status) that Qt's own
// headers use as names.
#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(NURV_HAVE_X11) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#define NURV_X11_KEYBOARD
#endif

#if defined(Q_OS_WIN)

bool SystemKeyboard::capsLockOn() const
{
    // The low bit is the toggle; the high bit only says the key is held down.
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

void SystemKeyboard::switchCapsLockOn()
{
    // A key stroke toggles, so it is sent only when the light is off.
    if (capsLockOn())
        return;
    INPUT strokes[2] = {};
    for (INPUT &stroke : strokes) {
        stroke.type = INPUT_KEYBOARD;
        stroke.ki.wVk = VK_CAPITAL;
        stroke.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_CAPITAL, MAPVK_VK_TO_VSC));
        stroke.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    }
    strokes[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, strokes, sizeof(INPUT));
}

#elif defined(NURV_X11_KEYBOARD)

namespace {

// The X connection Qt uses, or none when the application does not run on X11.
Display *x11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

bool SystemKeyboard::capsLockOn() const
{
    Display *display = x11Display();
    XkbStateRec state;
    if (!display || XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & LockMask) != 0;
}

void SystemKeyboard::switchCapsLockOn()
{
    // Locking the modifier sets it rather than toggling it, so no check is needed first.
    Display *display = x11Display();
    if (!display)
        return;
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
    XFlush(display);
}

#else

bool SystemKeyboard::capsLockOn() const
{
    return false;
}

void SystemKeyboard::switchCapsLockOn()
{
}

#endif
