#include "FbApi.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <mutex>

namespace FbApi {

Firebird::IMaster *master()
{
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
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

void shutdown()
{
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
