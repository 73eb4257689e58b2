#pragma once

// The one place that speaks to the Firebird client library's entry points. Everything
// else in the data layer calls the OO API through these helpers, so that a failed call
// always surfaces as a DbError and never as the library's own exception type.

#include "DataError.h"

#include <firebird/Interface.h>

#include <utility>

namespace FbApi {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// A status wrapper that throws Firebird::FbException; each call site turns it into a
// DbError with toDbError().
class Status : public Firebird::ThrowStatusWrapper
{
public:
    Status();
    ~Status();
};

[[noreturn]] void throwDbError(const Firebird::FbException &e);
[[noreturn]] void throwDbError(Firebird::IStatus *status);

// Runs f, turning the library's exception into a DbError.
template<typename F>
auto call(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException &e) {
        throwDbError(e);
    }
}

// Runs one attempt to attach (to a database or a service manager) like call(), then the
// function given to setAfterAttach, whether the attempt succeeded or not: the client
// library puts handlers of its own on SIGINT and SIGTERM at its first attempt, and the
// program takes them back there.
void setAfterAttach(void (*hook)());
void afterAttach();
template<typename F>
auto attach(F &&f) -> decltype(f())
{
    struct After
    {
        ~After() { afterAttach(); }
    } after;
    return call(std::forward<F>(f));
}

// Whether the client library has been loaded (by the first database opened).
bool isLoaded();

// Ends the embedded engine's threads cleanly, which also releases its database files;
// called once when the process ends. Does nothing if the library was never loaded.
void shutdown();

// Marks, while it lives, that its thread works with the engine in the background (a
// backup or a restore beside the windows). A stop asked for by the system must not shut the
// client library down under such work: it crashed in the middle of the background's
// statement or service call.
class BackgroundUse
{
public:
    BackgroundUse();
    ~BackgroundUse();
    BackgroundUse(const BackgroundUse &) = delete;
    BackgroundUse &operator=(const BackgroundUse &) = delete;
};
bool inBackgroundUse();

// Dates travel as ISC_DATE (days since 17 November 1858), times as ISC_TIME (1/10000 s).
constexpr qint64 IscDateToJulianDay = 2400001;
constexpr unsigned IscTimeUnitsPerSecond = 10000;

} // namespace FbApi
