#pragma once

class Desktop;
class Keyboard;
class ShellLinks;
class StoredAliases;

// What the windows ask of the operating system, in one place so that tests can put fakes
// in its stead.
struct PlatformServices
{
    Desktop &desktop;
    Keyboard &keyboard;
    ShellLinks &links;
    StoredAliases &aliases;
};

namespace Platform {

// The services in use: the real ones unless a ScopedServices is alive.
PlatformServices services();

// Puts other services in use for its lifetime (not owned). Installers nest: the services
// of the one before come back when it goes.
class ScopedServices
{
public:
    explicit ScopedServices(const PlatformServices &services);
    ~ScopedServices();
    ScopedServices(const ScopedServices &) = delete;
    ScopedServices &operator=(const ScopedServices &) = delete;

private:
    PlatformServices m_services;
    const PlatformServices *m_previous;
};

} // namespace Platform
