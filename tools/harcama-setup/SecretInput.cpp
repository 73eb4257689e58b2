/*
 * Reads one secret line. From a terminal the input is hidden. From a pipe or file it is read
 * plainly only when fromPipe is set; otherwise nothing is read or returned.
 */
#include "SecretInput.h"

#include "PasswordInput.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace SecretInput {

std::optional<QString> read(const QString &prompt, bool fromPipe)
{
    const bool terminal = isatty(fileno(stdin)) != 0;
    if (!terminal && !fromPipe)
        return std::nullopt;
    if (!terminal)
        return PasswordInput::readLine();
    return PasswordInput::readHidden(prompt.toLocal8Bit().constData());
}

} // namespace SecretInput
