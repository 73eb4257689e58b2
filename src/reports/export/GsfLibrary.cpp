#include "GsfLibrary.h"

#include "XlsError.h"

#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#ifdef Q_OS_WIN
const char *const LibraryName = "libgsf-1-114.dll";
#else
const char *const LibraryName = "libgsf-1.so.114";
#endif

[[noreturn]] void missing(const QString &details)
{
    throw XlsError(QStringLiteral("Excel dosyası yazılamıyor: libgsf kitaplığı yüklenemedi. "
                                  "Programın kurulumunu denetleyin."),
                   details);
}

GsfLibrary load()
{
#ifdef Q_OS_WIN
    HMODULE library = LoadLibraryA(LibraryName);
    if (!library)
        missing(QStringLiteral("%1: hata %2").arg(QLatin1String(LibraryName)).arg(GetLastError()));
    auto find = [library](const char *name) { return reinterpret_cast<void *>(GetProcAddress(library, name)); };
#else
    // Kept loaded for the rest of the run; its GObject types cannot be unloaded.
    void *library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        missing(QString::fromLocal8Bit(dlerror()));
    // A handle's look-up covers the libraries it needs, so GObject's functions come too.
    auto find = [library](const char *name) { return dlsym(library, name); };
#endif
    GsfLibrary gsf{};
    auto bind = [&](auto &function, const char *name) {
        void *address = find(name);
        if (!address)
            missing(QStringLiteral("%1: %2 yok").arg(QLatin1String(LibraryName), QLatin1String(name)));
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
    };
    bind(gsf.init, "gsf_init");
    bind(gsf.outputStdioNewFile, "gsf_output_stdio_new_FILE");
    bind(gsf.outfileMsoleNew, "gsf_outfile_msole_new");
    bind(gsf.outfileNewChild, "gsf_outfile_new_child");
    bind(gsf.outputWrite, "gsf_output_write");
    bind(gsf.outputClose, "gsf_output_close");
    bind(gsf.outputIsClosed, "gsf_output_is_closed");
    bind(gsf.outputError, "gsf_output_error");
    bind(gsf.objectUnref, "g_object_unref");
    gsf.init();
    return gsf;
}

} // namespace

const GsfLibrary &GsfLibrary::get()
{
    // A failed load throws out of the initialisation, so the next export tries again.
    static const GsfLibrary gsf = load();
    return gsf;
}
