/*
 * Test doubles that only record. Caps Lock switches are counted even when it is on already, and
 * links are kept as they are built for the desktop.
 */
#include "FakePlatform.h"

void FakeKeyboard::switchCapsLockOn()
{
    ++m_switchCalls;
    m_capsLockOn = true;
}

void FakeShellLinks::openUrl(const QString &url)
{
    m_opened.append(webLink(url));
}

void FakeShellLinks::openMail(const QString &address, const QString &subject)
{
    m_opened.append(mailLink(address, subject));
}

void FakeStoredAliases::removeStoredAlias(const QString &aliasName)
{
    m_removed.append(aliasName);
}

FakePlatform::FakePlatform()
    : m_installed(PlatformServices{m_desktop, m_keyboard, m_links, m_aliases})
{
}
