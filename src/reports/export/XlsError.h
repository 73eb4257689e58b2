#pragma once

#include "AppError.h"

// A workbook that could not be written. The message is Turkish and names the file; the
// details carry the operating system's reason. When it is thrown, nothing is left behind:
// no partly written file, and an earlier file of the same name unchanged.
class XlsError : public AppError
{
public:
    using AppError::AppError;
};
