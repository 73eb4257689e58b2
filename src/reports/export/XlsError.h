#pragma once

#include "AppError.h"

// A workbook that could not be written. The message is Turkish and names the file; the
// details carry the operating system's reason. When it is thrown, nothing is left behind:
// no partly written file, and an earlier file of the same name unchanged.
class XlsError : public AppError
{
public:
    using AppError::AppError;

    // No file can be made there (a folder that does not exist or takes no files).
    static XlsError notCreated(const QString &fileName, const QString &details);
    // The file could not be written to its end (a full disk, most likely).
    static XlsError notWritten(const QString &fileName, const QString &details);
    // The finished file could not take the place of the one there (open in another program).
    static XlsError notReplaced(const QString &fileName, const QString &details);
};
