#pragma once

#include <QLineEdit>

// The search box of the main window's bar and of the lists: Enter opens "Ara" on the
// text typed, and Ctrl+F anywhere in the box's window puts the focus in it.
class SearchBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchBox(QWidget *parent = nullptr);
};
