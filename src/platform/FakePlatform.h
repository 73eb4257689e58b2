#pragma once

#include "Desktop.h"
#include "Keyboard.h"
#include "PlatformServices.h"
#include "ShellLinks.h"
#include "StoredAliases.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// Test forms of the platform services. FakePlatform puts all four in use for its lifetime.

// A desktop of a given work area, 1024 × 768 at the origin unless told otherwise.
class FakeDesktop : public Desktop
{
public:
    QRect workArea() const override { return m_workArea; }
    void setWorkArea(const QRect &area) { m_workArea = area; }

private:
    QRect m_workArea{0, 0, 1024, 768};
};

// Caps Lock as a flag, off unless told otherwise; counts the calls that switch it on.
class FakeKeyboard : public Keyboard
{
public:
    bool capsLockOn() const override { return m_capsLockOn; }
    void switchCapsLockOn() override;

    void setCapsLockOn(bool on) { m_capsLockOn = on; }
    int switchCalls() const { return m_switchCalls; }

private:
    bool m_capsLockOn = false;
    int m_switchCalls = 0;
};

// Records the links it was asked to open, as the real one would hand them to the desktop.
class FakeShellLinks : public ShellLinks
{
public:
    void openUrl(const QString &url) override;
    void openMail(const QString &address, const QString &subject) override;

    const QList<QUrl> &opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
};

// Records the alias names it was asked to remove, in order.
class FakeStoredAliases : public StoredAliases
{
public:
    void removeStoredAlias(const QString &aliasName) override;

    const QStringList &removed() const { return m_removed; }

private:
    QStringList m_removed;
};

class FakePlatform
{
public:
    FakePlatform();

    FakeDesktop &desktop() { return m_desktop; }
    FakeKeyboard &keyboard() { return m_keyboard; }
    FakeShellLinks &links() { return m_links; }
    FakeStoredAliases &aliases() { return m_aliases; }

private:
    FakeDesktop m_desktop;
    FakeKeyboard m_keyboard;
    FakeShellLinks m_links;
    FakeStoredAliases m_aliases;
    Platform::ScopedServices m_installed; // last: installs the fakes above once they exist
};
