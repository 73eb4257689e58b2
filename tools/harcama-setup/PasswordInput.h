#pragma once

#include <QString>

#include <optional>

// The first user's password read from standard input (--password-stdin), so that it never
// stands on the command line, where every user of the computer sees it in the process
// list and the shell keeps it in its history.
namespace PasswordInput {

struct Result
{
    std::optional<QString> password;
    QString error;   // Turkish, when there is no password
};

// On a terminal the password is asked twice, on standard error, with what is typed not
// shown; from a file or a pipe the first line is read. An empty password is refused.
Result readFromStandardInput();

// The two steps every password of the tool is read with (the first user's, the server
// administrator's): one line of standard input without its line end (nullopt at its end),
// and one line of the terminal with what is typed not shown, the prompt on standard error.
std::optional<QString> readLine();
std::optional<QString> readHidden(const char *prompt);

} // namespace PasswordInput
