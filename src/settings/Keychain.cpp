/*
 * Keeps a pointer to the installed keychain, falling back to one system keychain made on first use
 * when none is installed.
 */
#include "Keychain.h"

#include "SystemKeychain.h"

namespace {

Keychain *g_installed = nullptr;

} // namespace

Keychain &Keychain::current()
{
    if (g_installed)
        return *g_installed;
    static SystemKeychain system;
    return system;
}

ScopedKeychain::ScopedKeychain(Keychain &keychain)
    : m_previous(g_installed)
{
    g_installed = &keychain;
}

ScopedKeychain::~ScopedKeychain()
{
    g_installed = m_previous;
}
