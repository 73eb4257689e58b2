#include "ModalWindow.h"

#include "ErrorGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

ModalWindow::ModalWindow(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    qApp->installEventFilter(this);
}

ModalWindow::~ModalWindow()
{
    qApp->removeEventFilter(this);
}

void ModalWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;   // restored from the task bar: nothing runs again
    placeWindow();
    ErrorGuard::run(this, [this] { FormShow(); });
}

void ModalWindow::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (event->isAccepted())
        ErrorGuard::run(this, [this] { FormClose(); });
}

void ModalWindow::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject() on Escape, past closeEvent and so past the window's closing
    // step; the window closes through close() or not at all.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_escapeCloses)
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ModalWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_escapeCloses && event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && static_cast<QWidget *>(watched)->window() == this) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
