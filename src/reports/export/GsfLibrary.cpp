#include "GsfLibrary.h"

#include "LoadedLibrary.h"

namespace {

#ifdef Q_OS_WIN
const char *const LibraryName = "libgsf-1-114.dll";
#else
const char *const LibraryName = "libgsf-1.so.114";
#endif

GsfLibrary load()
{
    // Its GObject types cannot be unloaded: it stays for the rest of the run.
    const LoadedLibrary library(LibraryName, "libgsf");
    GsfLibrary gsf{};
    library.bind(gsf.init, "gsf_init");
    library.bind(gsf.outputStdioNewFile, "gsf_output_stdio_new_FILE");
    library.bind(gsf.outfileMsoleNew, "gsf_outfile_msole_new");
    library.bind(gsf.outfileNewChild, "gsf_outfile_new_child");
    library.bind(gsf.outputWrite, "gsf_output_write");
    library.bind(gsf.outputClose, "gsf_output_close");
    library.bind(gsf.outputIsClosed, "gsf_output_is_closed");
    library.bind(gsf.outputError, "gsf_output_error");
    library.bind(gsf.objectUnref, "g_object_unref");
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
