/*
 * Loads a shared library by file name with the platform loader, LoadLibraryA on Windows and dlopen
 * elsewhere, and finds its functions by name. A failed load and a missing function both go through
 * missing(), which throws an XlsError naming the library by its shown name, with the loader's
 * reason as details.
 */
#include "LoadedLibrary.h"

#include "XlsError.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

LoadedLibrary::LoadedLibrary(const char *fileName, const char *shownName) : m_fileName(fileName), m_shownName(shownName)
{
#ifdef Q_OS_WIN
    m_handle = LoadLibraryA(fileName);
    if (!m_handle)
        missing(QStringLiteral("%1: hata %2").arg(QLatin1String(fileName)).arg(GetLastError()));
#else
    // RTLD_NOW resolves every symbol while loading, so unresolved dependencies fail here rather
    // than at a first call; RTLD_LOCAL keeps the library's symbols out of later global look-ups.
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        missing(QString::fromLocal8Bit(dlerror()));
#endif
}

void *LoadedLibrary::find(const char *name) const
{
#ifdef Q_OS_WIN
    void *address = reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
    // A handle's look-up covers the libraries it needs (GObject's functions under libgsf).
    void *address = dlsym(m_handle, name);
#endif
    // Both platforms report a missing function as a null address.
    if (!address)
        missing(QStringLiteral("%1: %2 yok").arg(QLatin1String(m_fileName), QLatin1String(name)));
    return address;
}

void LoadedLibrary::missing(const QString &details) const
{
    throw XlsError(QStringLiteral("Excel dosyası yazılamıyor: %1 kitaplığı yüklenemedi. Programın kurulumunu denetleyin.")
                       .arg(QLatin1String(m_shownName)),
                   details);
}
