#pragma once

#include <QDialog>
#include <QObject>

#include <QStringList>

#include <functional>

class QWidget;

// How every window of the program is opened: a new instance owned by the application,
// kept in the window's global instance reference, shown modally and freed when closed;
// its destruction clears the reference. The main window alone is shown without waiting.
namespace WindowOpener {

// Shows the dialog modally and frees it when it closes. When a test has installed a
// ModalScript, the script's next step runs inside the window's modal loop.
void runModal(QDialog *window);

template <class Window>
void keepGlobal(Window *window, Window *&global)
{
    global = window;
    QObject::connect(window, &QObject::destroyed, [&global, window] {
        if (global == window)
            global = nullptr;
    });
}

template <class Window, class... Args>
void openModal(Window *&global, Args &&...args)
{
    auto *window = new Window(std::forward<Args>(args)...);
    keepGlobal(window, global);
    runModal(window);
}

template <class Window, class... Args>
Window *openModeless(Window *&global, Args &&...args)
{
    auto *window = new Window(std::forward<Args>(args)...);
    window->setAttribute(Qt::WA_DeleteOnClose);
    keepGlobal(window, global);
    window->show();
    return window;
}

} // namespace WindowOpener

// Test seam: the steps to run inside the next modal windows, in the order they open.
// A step acts on the window (fills fields, presses buttons, which may open a nested
// window with its own step) and usually closes it. A modal window that opens with no step
// left is closed at once and counted, so that a test never hangs on a forgotten window.
// Scripts nest: one made while another lives takes the windows over until it ends, and
// the other then goes on where it was.
class ModalScript
{
public:
    using Step = std::function<void(QDialog &window)>;
    struct State;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    ModalScript &then(Step step);
    int pendingSteps() const;
    // Windows that opened when no step was left (each was closed at once).
    int unexpectedWindows() const;
    // Class names of every modal window opened while the script was in charge.
    const QStringList &opened() const;

private:
    State *m_state;
};
