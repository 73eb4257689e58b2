#include "XlsContainer.h"

#include "GsfLibrary.h"
#include "XlsError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    const GError *error = output ? GsfLibrary::get().outputError(output) : nullptr;
    return error ? QString::fromUtf8(error->message) : QString();
}

} // namespace

XlsContainer::XlsContainer(const QString &fileName) : m_fileName(fileName), m_file(fileName)
{
    const GsfLibrary &gsf = GsfLibrary::get();
    if (!m_file.open(QIODevice::WriteOnly))
        fail(XlsError::notCreated(fileName, m_file.errorString()));
    // libgsf writes through stdio into the save file's temporary file; the save file keeps
    // its own descriptor to put the file in place afterwards.
    FILE *file = streamOn(m_file.handle());
    if (!file)
        fail(XlsError::notWritten(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    m_sink = gsf.outputStdioNewFile(QFile::encodeName(fileName).constData(), file, FALSE);
    m_root = gsf.outfileMsoleNew(m_sink);
    m_stream = gsf.outfileNewChild(m_root, "Workbook", FALSE);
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
    const GsfLibrary &gsf = GsfLibrary::get();
    if (m_stream) {
        gsf.outputClose(m_stream);
        gsf.objectUnref(m_stream);
        m_stream = nullptr;
    }
    if (m_root) {
        gsf.outputClose(rootOutput());
        gsf.objectUnref(m_root);
        m_root = nullptr;
    }
    if (m_sink) {
        if (!gsf.outputIsClosed(m_sink))
            gsf.outputClose(m_sink);
        gsf.objectUnref(m_sink);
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
    const GsfLibrary &gsf = GsfLibrary::get();
    if (gsf.outputError(m_sink))
        fail(XlsError::notWritten(m_fileName, gsfReason(m_sink)));
}

void XlsContainer::write(const uchar *data, size_t size)
{
    const GsfLibrary &gsf = GsfLibrary::get();
    if (!gsf.outputWrite(m_stream, size, data))
        fail(XlsError::notWritten(m_fileName, gsfReason(m_stream)));
    checkSink();
}

void XlsContainer::commit()
{
    const GsfLibrary &gsf = GsfLibrary::get();
    bool closed = gsf.outputClose(m_stream);
    gsf.objectUnref(m_stream);
    m_stream = nullptr;
    // Closing the compound file writes its directory and closes the file under it.
    closed = gsf.outputClose(rootOutput()) && closed;
    gsf.objectUnref(m_root);
    m_root = nullptr;
    if (!closed || gsf.outputError(m_sink))
        fail(XlsError::notWritten(m_fileName, gsfReason(m_sink)));
    gsf.objectUnref(m_sink);
    m_sink = nullptr;
    if (!m_file.commit())
        fail(XlsError::notReplaced(m_fileName, m_file.errorString()));
}
