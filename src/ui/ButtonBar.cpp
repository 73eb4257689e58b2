/*
 * Builds the bottom bar of editing windows and its buttons; the one-button form of makeButtonBar
 * wraps its button in a list and calls the list form, which lays out the left controls, a stretch,
 * then the right buttons in a shaded frame.
 */
#include "ButtonBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

QPushButton *makeBarButton(const QString &text, const char *name, QWidget *parent, int minimumWidth)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(minimumWidth, 25);
    button->setAutoDefault(false);
    // Tab focus only, so a click on the button does not take the focus from the field being
    // edited.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QFrame *makeButtonBar(QWidget *parent, QPushButton *left, const QList<QPushButton *> &right)
{
    return makeButtonBar(parent, QList<QWidget *>{left}, right);
}

QFrame *makeButtonBar(QWidget *parent, const QList<QWidget *> &left, const QList<QPushButton *> &right)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("bar"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setAutoFillBackground(true);
    QPalette shade = bar->palette();
    shade.setColor(QPalette::Window, shade.color(QPalette::Window).darker(106));
    bar->setPalette(shade);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 5, 6, 5);
    buttons->setSpacing(6);
    for (QWidget *widget : left)
        buttons->addWidget(widget);
    // The stretch pushes the right-hand buttons to the far edge of the bar.
    buttons->addStretch();
    for (QPushButton *button : right)
        buttons->addWidget(button);
    return bar;
}
