#pragma once

#include <QList>
#include <QString>

class QFrame;
class QPushButton;
class QWidget;

// A button of an editing window's bottom bar ("Kaydet", "İptal", ...). Enter moves the
// focus on and never presses it. It is reached by Tab, but a click leaves the focus where
// it is: the text being typed is then still pending when the button acts, so a refused
// text stops a save instead of being dropped on the way to the button.
QPushButton *makeBarButton(const QString &text, const char *name, QWidget *parent, int minimumWidth = 80);

// The shaded bar along the bottom of an editing window: one button at the left ("Yeni",
// "Taksitlendir"), the others at the right ("Kaydet", "İptal").
QFrame *makeButtonBar(QWidget *parent, QPushButton *left, const QList<QPushButton *> &right);
// The same with several controls at the left: the buttons of a list ("Firma Ekle",
// "Firma Değiştir", "Firma Sil"), or a note beside the buttons.
QFrame *makeButtonBar(QWidget *parent, const QList<QWidget *> &left, const QList<QPushButton *> &right);
