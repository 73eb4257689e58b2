#pragma once

#include <QFrame>
#include <QIcon>
#include <QPalette>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The strip across the top of the lists and reports: the window's picture and its title
// in large bold letters at the left, and its buttons ("KAPAT", "Excel'e Aktar >>") held
// to the right edge.
class TitleStrip : public QFrame
{
    Q_OBJECT
public:
    // The strip's colour and its title's, as roles of the application's palette.
    TitleStrip(const QIcon &picture, const QString &title, QPalette::ColorRole background,
               QPalette::ColorRole text, QWidget *parent = nullptr);

    // Adds a button at the right edge, left of those added before.
    void addButton(QPushButton *button);

    QLabel *titleLabel() const { return m_title; }

private:
    QLabel *m_title;
    QHBoxLayout *m_buttons;
};
