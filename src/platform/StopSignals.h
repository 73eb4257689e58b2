#pragma once

#include <chrono>
#include <functional>

// What the operating system's requests to end the process do: SIGTERM (a shutdown, a
// session manager, `kill`), SIGINT (Ctrl+C) and SIGHUP (the terminal closed). The first one
// makes the main thread run the given stop from its event loop, whichever loop is running
// (a modal window's or a message box's too), and then end the process with the status
// 128 + the signal's number. If the main thread does not get there within the grace time
// (it is busy in a long step), or a second signal comes, the process ends at once without
// it. Nothing else in the program knows about signals.
namespace StopSignals {

using namespace std::chrono_literals;

// Call once, from the main thread, after the application object exists.
void install(std::function<void()> stop, std::chrono::milliseconds grace = 1000ms);

// Puts the handlers back wherever a library has replaced them with its own (the Firebird
// client does, at its first attempt to attach). Cheap; does nothing before install().
void reclaim() noexcept;

} // namespace StopSignals
