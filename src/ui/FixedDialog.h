#pragma once

#include "ModalWindow.h"

// A modal editing window of fixed size without buttons in its title bar, centred on the
// main window: the lookup-list editors and the cards. Its own buttons close it (through
// closeWindow()); Escape does nothing. A close asked for from outside, by the window
// manager, first runs the window's own cancel, so that rows it posted are not left
// uncommitted for the next save of another window to make permanent.
class FixedDialog : public ModalWindow
{
    Q_OBJECT
public:
    FixedDialog(const QString &caption, QSize clientSize, QWidget *parent = nullptr);

protected:
    // Closes the window the way its own buttons do.
    void closeWindow();
    // The cancel to run when the window is closed from outside; when it fails (the error
    // has been shown) the window stays open.
    virtual void cancelOnOutsideClose() {}

    void placeWindow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closingItself = false;
};
