#include "PlatformServices.h"

#include "AliasCleanup.h"
#include "DesktopShellLinks.h"
#include "KeyStore.h"
#include "ScreenDesktop.h"
#include "SystemKeyboard.h"

namespace {

const PlatformServices *g_installed = nullptr;

// Made on first use, so that nothing touches the system in a run whose tests install fakes.
struct RealServices
{
    ScreenDesktop desktop;
    SystemKeyboard keyboard;
    DesktopShellLinks links;
    std::unique_ptr<KeyStore> store = KeyStore::forCurrentUser();
    AliasCleanup aliases{*store};
};

} // namespace

namespace Platform {

PlatformServices services()
{
    if (g_installed)
        return *g_installed;
    static RealServices real;
    return {real.desktop, real.keyboard, real.links, real.aliases};
}

ScopedServices::ScopedServices(const PlatformServices &services)
    : m_services(services)
    , m_previous(g_installed)
{
    g_installed = &m_services;
}

ScopedServices::~ScopedServices()
{
    g_installed = m_previous;
}

} // namespace Platform
