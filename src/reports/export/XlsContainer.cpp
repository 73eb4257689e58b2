#include "XlsContainer.h"

#include "XlsError.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// A stdio stream of its own on the save file's descriptor.
FILE *streamOn(int fd)
{
#ifdef Q_OS_WIN
    const int copy = _dup(fd);
    FILE *file = copy >= 0 ? _fdopen(copy, "wb") : nullptr;
    if (!file && copy >= 0)
        _close(copy);
#else
    const int copy = ::dup(fd);
    FILE *file = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
    if (!file && copy >= 0)
        ::close(copy);
#endif
    return file;
}

QString gsfReason(GsfOutput *output)
{
    const GError *error = output ? gsf_output_error(output) : nullptr;
    return error ? QString::fromUtf8(error->message) : QString();
}

} // namespace

XlsContainer::XlsContainer(const QString &fileName) : m_fileName(fileName), m_file(fileName)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });

    if (!m_file.open(QIODevice::WriteOnly))
        fail(XlsError::notCreated(fileName, m_file.errorString()));
    // libgsf writes through stdio into the save file's temporary file; the save file keeps
    // its own descriptor to put the file in place afterwards.
    FILE *file = streamOn(m_file.handle());
    if (!file)
        fail(XlsError::notWritten(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    m_sink = gsf_output_stdio_new_FILE(QFile::encodeName(fileName).constData(), file, FALSE);
    m_root = gsf_outfile_msole_new(m_sink);
    m_stream = gsf_outfile_new_child(m_root, "Workbook", FALSE);
    if (!m_root || !m_stream)
        fail(XlsError::notWritten(fileName, gsfReason(m_sink)));
}

XlsContainer::~XlsContainer()
{
    release();
    // Not committed: the temporary file goes, the target stays as it was.
    m_file.cancelWriting();
}

// libgsf closes what is still open when the last reference goes; the temporary file it
// writes then goes with the save file.
void XlsContainer::release()
{
    if (m_stream) {
        gsf_output_close(m_stream);
        g_object_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_root) {
        gsf_output_close(GSF_OUTPUT(m_root));
        g_object_unref(m_root);
        m_root = nullptr;
    }
    if (m_sink) {
        if (!gsf_output_is_closed(m_sink))
            gsf_output_close(m_sink);
        g_object_unref(m_sink);
        m_sink = nullptr;
    }
}

void XlsContainer::fail(const XlsError &error)
{
    release();
    m_file.cancelWriting();
    throw error;
}

// The compound file writes large streams straight to the file and does not pass on a
// refused write: the file's own error state tells.
void XlsContainer::checkSink()
{
    if (gsf_output_error(m_sink))
        fail(XlsError::notWritten(m_fileName, gsfReason(m_sink)));
}

void XlsContainer::write(const uchar *data, size_t size)
{
    if (!gsf_output_write(m_stream, size, data))
        fail(XlsError::notWritten(m_fileName, gsfReason(m_stream)));
    checkSink();
}

void XlsContainer::commit()
{
    bool closed = gsf_output_close(m_stream);
    g_object_unref(m_stream);
    m_stream = nullptr;
    // Closing the compound file writes its directory and closes the file under it.
    closed = gsf_output_close(GSF_OUTPUT(m_root)) && closed;
    g_object_unref(m_root);
    m_root = nullptr;
    if (!closed || gsf_output_error(m_sink))
        fail(XlsError::notWritten(m_fileName, gsfReason(m_sink)));
    g_object_unref(m_sink);
    m_sink = nullptr;
    if (!m_file.commit())
        fail(XlsError::notReplaced(m_fileName, m_file.errorString()));
}
