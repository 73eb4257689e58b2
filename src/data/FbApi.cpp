#include "FbApi.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace FbApi {

namespace {

std::atomic<bool> g_loaded{false};
std::atomic<void (*)()> g_afterAttach{nullptr};
std::atomic<int> g_backgroundUses{0};

// The client library is loaded when the first database is opened, not when the program
// starts: the login window appears without waiting for it, and a machine without it gets
// a clear message in that window instead of a program that does not start at all.
Firebird::IMaster *loadMaster()
{
    using GetMaster = Firebird::IMaster *(*)();
    GetMaster getMaster = nullptr;
    QString reason;
#ifdef Q_OS_WIN
    if (HMODULE library = LoadLibraryW(L"fbclient.dll"))
        getMaster = reinterpret_cast<GetMaster>(GetProcAddress(library, "fb_get_master_interface"));
    else
        reason = QStringLiteral("fbclient.dll: hata %1").arg(GetLastError());
#else
    // Kept loaded for the whole run, as the engine's threads live in it.
    if (void *library = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_GLOBAL))
        getMaster = reinterpret_cast<GetMaster>(dlsym(library, "fb_get_master_interface"));
    else
        reason = QString::fromLocal8Bit(dlerror());
#endif
    if (!getMaster)
        throw DataError(QStringLiteral("Firebird istemci kitaplığı yüklenemedi; veri tabanı açılamıyor. "
                                       "Firebird istemcisinin kurulu olduğunu denetleyin."),
                        reason);
    Firebird::IMaster *m = getMaster();
    g_loaded = true;
    return m;
}

} // namespace

Firebird::IMaster *master()
{
    static Firebird::IMaster *m = loadMaster();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    static Firebird::IProvider *p = [] {
        Firebird::IProvider *prov = master()->getDispatcher();
        // The engine must stop its threads before the process unloads it.
        std::atexit(&shutdown);
        return prov;
    }();
    return p;
}

Status::Status()
    : ThrowStatusWrapper(master()->getStatus())
{
}

Status::~Status()
{
    dispose();
}

void throwDbError(Firebird::IStatus *status)
{
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, status);
    QList<qint64> codes;
    const intptr_t *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes.append(static_cast<qint64>(v[1]));
        // Every argument kind takes one value except the counted strings, which take two.
        v += (kind == isc_arg_cstring) ? 3 : 2;
    }
    throw DbError::fromStatusText(QString::fromUtf8(buffer).trimmed(), codes);
}

void throwDbError(const Firebird::FbException &e)
{
    throwDbError(e.getStatus());
}

void setAfterAttach(void (*hook)())
{
    g_afterAttach = hook;
}

void afterAttach()
{
    if (auto hook = g_afterAttach.load())
        hook();
}

bool isLoaded()
{
    return g_loaded;
}

BackgroundUse::BackgroundUse()
{
    ++g_backgroundUses;
}

BackgroundUse::~BackgroundUse()
{
    --g_backgroundUses;
}

bool inBackgroundUse()
{
    return g_backgroundUses.load() > 0;
}

void shutdown()
{
    if (!g_loaded)
        return;
    static std::once_flag once;
    std::call_once(once, [] {
        Status st;
        try {
            master()->getDispatcher()->shutdown(&st, 0, fb_shutrsn_app_stopped);
        } catch (const Firebird::FbException &) {
            // Nothing more can be done at exit.
        }
    });
}

} // namespace FbApi
