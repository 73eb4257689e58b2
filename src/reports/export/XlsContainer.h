#pragma once

#include "BiffStream.h"

#include <QSaveFile>
#include <QString>

class XlsError;
typedef struct _GsfOutput GsfOutput;
typedef struct _GsfOutfile GsfOutfile;

// The OLE2 compound file that holds a workbook's "Workbook" stream, made by libgsf. It
// is written to a temporary file beside the target and takes the target's name only in
// commit(), when it is complete: a failure or a cancel (the object destroyed without a
// commit) leaves no temporary file and never touches an existing file of that name.
class XlsContainer : public BiffSink
{
public:
    // Throws XlsError when the file cannot be created there.
    explicit XlsContainer(const QString &fileName);
    ~XlsContainer() override;
    XlsContainer(const XlsContainer &) = delete;
    XlsContainer &operator=(const XlsContainer &) = delete;

    // Appends to the workbook stream. Throws XlsError when the disk refused it.
    void write(const uchar *data, size_t size) override;
    // Finishes the compound file and puts it in place of the target. Throws XlsError.
    void commit();

private:
    [[noreturn]] void fail(const XlsError &error);
    void release();
    void checkSink();
    // The compound file as the output it is (the GObject cast macro would bind GObject
    // at link time).
    GsfOutput *rootOutput() const { return reinterpret_cast<GsfOutput *>(m_root); }

    QString m_fileName;
    QSaveFile m_file;
    GsfOutput *m_sink = nullptr;    // the temporary file
    GsfOutfile *m_root = nullptr;   // the compound file
    GsfOutput *m_stream = nullptr;  // its "Workbook" stream
};
