#pragma once

#include <QString>

#include <optional>

// A password for the tool, never from its command line (which every user of the computer
// can read in the process list): one line of standard input. When standard input is a
// terminal the prompt goes to standard error and what is typed is not echoed. Nothing when
// the input ended before a line (or is no terminal and `fromPipe` was not asked for).
namespace SecretInput {

std::optional<QString> read(const QString &prompt, bool fromPipe);

} // namespace SecretInput
