#pragma once

// The keyboard state the main window sets when it opens: amounts and names are typed in
// capitals.
class Keyboard
{
public:
    virtual ~Keyboard() = default;

    // Whether Caps Lock is on. Where the system does not tell, it reads as off.
    virtual bool capsLockOn() const = 0;
    // Switches Caps Lock on; when it is on already it stays so. Where the system gives no
    // way to do it, nothing happens.
    virtual void switchCapsLockOn() = 0;
};
