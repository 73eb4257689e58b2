#pragma once

#include <QDialog>

// A modal editing window of fixed size without buttons in its title bar, centred on the
// main window: the lookup-list editors and the cards. Its showing and closing steps run
// inside the error guard each time it shows and closes. Its own buttons close it (through
// closeWindow()); Escape does nothing. A close asked for from outside, by the window
// manager, first runs the window's own cancel, so that rows it posted are not left
// uncommitted for the next save of another window to make permanent.
class FixedDialog : public QDialog
{
    Q_OBJECT
public:
    FixedDialog(const QString &caption, QSize clientSize, QWidget *parent = nullptr);

    // What the window does each time it shows, and when it closes however it closes.
    virtual void FormShow() {}
    virtual void FormClose() {}

protected:
    // Closes the window the way its own buttons do.
    void closeWindow();
    // The cancel to run when the window is closed from outside; when it fails (the error
    // has been shown) the window stays open.
    virtual void cancelOnOutsideClose() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closingItself = false;
};
