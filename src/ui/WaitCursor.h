#pragma once

#include <QCursor>
#include <QGuiApplication>

// The wait cursor over the whole application while long work runs in the interface's
// thread (reading every row and writing a file, laying out pages for a printer).
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
