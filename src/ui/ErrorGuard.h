#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// Every handler of every window runs inside the guard: an error ends the step where it
// happened (the steps after it do not run), the standard error box shows the message,
// and the window stays open. No exception reaches Qt's event loop.
namespace ErrorGuard {

// Runs the step; returns false when it failed (the error has then been shown).
bool run(QWidget *window, const std::function<void()> &step);

// The standard error box for a caught error: the Turkish message of the program's own
// errors with their details (Turkish, or the database engine's own words), a Turkish
// message for an amount too large and for memory running out, or a general message for
// anything else. A record another user changed, deleted or is changing right now is no
// error of anyone's: it is shown as a warning ("Uyarı").
void show(QWidget *window, const std::exception &error);

// Connects a signal to a handler that runs inside the guard. The handler takes the
// signal's arguments or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connect(Sender *sender, Signal signal, QWidget *window, Handler handler)
{
    return QObject::connect(sender, signal, window, [window, handler = std::move(handler)](auto &&...args) {
        run(window, [&] {
            if constexpr (std::is_invocable_v<const Handler &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    });
}

} // namespace ErrorGuard
