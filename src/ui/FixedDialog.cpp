#include "FixedDialog.h"

#include "ErrorGuard.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>

FixedDialog::FixedDialog(const QString &caption, QSize clientSize, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
}

void FixedDialog::closeWindow()
{
    m_closingItself = true;
    close();
    m_closingItself = false;
}

void FixedDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowPlacement::centreOnMainWindow(this);
    ErrorGuard::run(this, [this] { FormShow(); });
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would close on Escape without the window's own cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedDialog::closeEvent(QCloseEvent *event)
{
    if (!m_closingItself && !ErrorGuard::run(this, [this] { cancelOnOutsideClose(); })) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    if (event->isAccepted())
        ErrorGuard::run(this, [this] { FormClose(); });
}
