/*
 * Sets up each fixed dialog with a title, a fixed size and no Escape close. closeWindow() marks
 * its own closes so that only a close from outside runs the cancel first.
 */
#include "FixedDialog.h"

#include "ErrorGuard.h"
#include "WindowPlacement.h"

#include <QCloseEvent>

FixedDialog::FixedDialog(const QString &caption, QSize clientSize, QWidget *parent)
    : ModalWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setClosesOnEscape(false);
}

void FixedDialog::closeWindow()
{
    // closeEvent runs synchronously inside close(), so the flag is set only for that call and is
    // cleared right after it.
    m_closingItself = true;
    close();
    m_closingItself = false;
}

void FixedDialog::placeWindow()
{
    WindowPlacement::centreOnMainWindow(this);
}

void FixedDialog::closeEvent(QCloseEvent *event)
{
    if (!m_closingItself && !ErrorGuard::run(this, [this] { cancelOnOutsideClose(); })) {
        event->ignore();
        return;
    }
    ModalWindow::closeEvent(event);
}
