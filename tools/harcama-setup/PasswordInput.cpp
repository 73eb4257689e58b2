/*
 * Reads passwords from standard input. readLine takes one raw line byte by byte. readHidden turns
 * terminal echo off around readLine, through the console mode on Windows or termios elsewhere.
 * readFromStandardInput picks between the two depending on whether standard input is a terminal.
 * On POSIX, the saved terminal settings and an echo-off flag live in file-level globals so that a
 * SIGINT or SIGTERM handler can put echo back. That handler is installed only for the length of
 * one readHidden call, and the previous handlers are put back afterwards.
 */
#include "PasswordInput.h"

#include <cstdio>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

bool stdinIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

} // namespace

std::optional<QString> PasswordInput::readLine()
{
    std::string line;
    int c = 0;
    bool any = false;
    // Bytes are collected unchanged and decoded by QString::fromStdString as UTF-8 only at the
    // end, so a multi-byte character is never split.
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    // `any` tells an empty line apart from end of input. A bare "\n" gives an empty QString, while
    // end of input before any byte gives nullopt. Input that ends without a newline still returns
    // its bytes.
    if (!any)
        return std::nullopt;
    // Only a trailing CR is dropped, for Windows line ends: "pw\r\n" gives "pw".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

namespace {

#ifndef Q_OS_WIN
termios g_saved;
// Set only while the hidden settings are in force, so the handler restores g_saved only when echo
// was actually changed.
volatile std::sig_atomic_t g_echoOff = 0;

// Ctrl+C while the password is asked: the terminal gets its echo back before the tool ends.
void restoreEchoAndStop(int signal)
{
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    // Putting the default handler back and raising the signal again ends the process with the same
    // signal that stopped it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

} // namespace

// The echo goes off before the question is shown, so that nothing typed after it shows,
// and nothing typed ahead is thrown away.
std::optional<QString> PasswordInput::readHidden(const char *prompt)
{
#ifdef Q_OS_WIN
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, mode & ~ENABLE_ECHO_INPUT);
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const std::optional<QString> line = readLine();
    SetConsoleMode(input, mode);
    // With echo off the Enter key is not shown either, so the newline is written here.
    std::fputs("\n", stderr);
#else
    // When tcgetattr fails, as on a non-terminal, echo is left alone but the prompt and the read
    // still happen.
    const bool saved = tcgetattr(STDIN_FILENO, &g_saved) == 0;
    auto previousInt = std::signal(SIGINT, restoreEchoAndStop);
    auto previousTerm = std::signal(SIGTERM, restoreEchoAndStop);
    if (saved) {
        termios hidden = g_saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL keeps the newline echoed, so the cursor moves on after Enter while the typed
        // characters stay hidden.
        hidden.c_lflag |= ECHONL;
        // The flag is raised before tcsetattr, so a signal that arrives between the two still
        // restores the saved settings.
        g_echoOff = 1;
        tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const std::optional<QString> line = readLine();
    if (saved) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        g_echoOff = 0;
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
#endif
    return line;
}

PasswordInput::Result PasswordInput::readFromStandardInput()
{
    // From a pipe or a file there is no confirmation: only the first line is taken.
    if (!stdinIsTerminal()) {
        const std::optional<QString> line = readLine();
        if (!line || line->isEmpty())
            return {std::nullopt, QStringLiteral("Standart girdide şifre yok (--password-stdin): ilk satırı şifre olmalı.")};
        return {line, {}};
    }
    const std::optional<QString> first = readHidden("İlk kullanıcının şifresi: ");
    if (!first || first->isEmpty())
        return {std::nullopt, QStringLiteral("Şifre yazılmadı.")};
    const std::optional<QString> again = readHidden("Şifre (yeniden): ");
    // A second read that hits end of input counts as a mismatch.
    if (!again || *again != *first)
        return {std::nullopt, QStringLiteral("Yazılan iki şifre aynı değil.")};
    return {first, {}};
}
