#pragma once

#include <QString>

// A file written by a library that takes a file name (libxlsxwriter), under a temporary
// name beside the target, and put in the target's place only when complete: the rule of
// QSaveFile, which the writers that write through a device use, for the writers that need
// a name. Without commit() the temporary file goes and the target stays as it was.
class StagedFile
{
public:
    // Makes the temporary file. Throws XlsError (naming the target) when the folder does
    // not exist or takes no files.
    explicit StagedFile(const QString &targetFileName);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // The name to write to.
    const QString &temporaryName() const { return m_temporary; }
    // Puts the written file in the target's place, replacing a file of that name at once.
    // Throws XlsError when it cannot.
    void commit();

private:
    QString m_target;
    QString m_temporary;
};
