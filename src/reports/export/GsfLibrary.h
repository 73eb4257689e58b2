#pragma once

#include <cstdio>

#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output.h>

// libgsf, loaded when the first workbook is written rather than when the program starts:
// with the GLib libraries under it, it would otherwise be loaded and bound before the
// login window can show, for a feature many sessions never use.
struct GsfLibrary
{
    void (*init)();
    GsfOutput *(*outputStdioNewFile)(const char *fileName, FILE *file, gboolean keepOpen);
    GsfOutfile *(*outfileMsoleNew)(GsfOutput *sink);
    GsfOutput *(*outfileNewChild)(GsfOutfile *outfile, const char *name, gboolean isDir);
    gboolean (*outputWrite)(GsfOutput *output, size_t size, const guint8 *data);
    gboolean (*outputClose)(GsfOutput *output);
    gboolean (*outputIsClosed)(const GsfOutput *output);
    const GError *(*outputError)(const GsfOutput *output);
    void (*objectUnref)(gpointer object);

    // The library, loaded and initialised on the first call. Throws XlsError (the
    // loader's reason in the details) when it is missing or lacks a function.
    static const GsfLibrary &get();
};
