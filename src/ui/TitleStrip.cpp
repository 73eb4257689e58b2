/*
 * Builds a fixed-height strip with a square picture cell, a bold title, a stretch, and a nested
 * row of buttons that the stretch pushes to the right edge.
 */
#include "TitleStrip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int StripHeight = 41;
constexpr int TitlePixels = 16;

} // namespace

TitleStrip::TitleStrip(const QIcon &picture, const QString &title, QPalette::ColorRole background,
                       QPalette::ColorRole text, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("titleStrip"));
    setFixedHeight(StripHeight);
    setAutoFillBackground(true);
    // The colours are read from the application's palette by role, so the strip follows the shared
    // skin rather than its parent's palette.
    const QPalette application = QApplication::palette();
    QPalette shade = palette();
    shade.setColor(QPalette::Window, application.color(background));
    shade.setColor(QPalette::WindowText, application.color(text));
    setPalette(shade);

    auto *icon = new QLabel(this);
    // The cell is as tall as the strip, so the 32-pixel picture sits centred with about 4 pixels
    // to spare on each side.
    icon->setFixedSize(StripHeight, StripHeight);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(picture.pixmap(32, 32));

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPixelSize(TitlePixels);
    m_title->setFont(big);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(6);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(6);
    layout->addWidget(icon);
    layout->addWidget(m_title);
    layout->addStretch();
    layout->addLayout(m_buttons);
}

void TitleStrip::addButton(QPushButton *button)
{
    button->setParent(this);
    // Index 0 puts each new button leftmost, so the first one added stays at the right edge.
    m_buttons->insertWidget(0, button);
}
