#pragma once

#include "Keyboard.h"

// Caps Lock through the windowing system: the keyboard state and a synthesised key stroke
// on Windows, the XKB lock modifiers on X11. Other platforms (offscreen, Wayland) give an
// application no such access: there it reads as off and cannot be switched.
class SystemKeyboard : public Keyboard
{
public:
    bool capsLockOn() const override;
    void switchCapsLockOn() override;
};
