#include "Skin.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>

namespace {

// The silver of an office suite's light theme: grey-blue surfaces, white fields, a
// soft blue selection.
QPalette silverPalette()
{
    QPalette p;
    const QColor window(0xE8, 0xEC, 0xF1);
    const QColor button(0xF0, 0xF3, 0xF6);
    const QColor text(0x1E, 0x2B, 0x3A);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF3, 0xF6, 0xFA));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0xC5, 0xDA, 0xF2));
    p.setColor(QPalette::HighlightedText, QColor(0x10, 0x20, 0x30));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE8));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, QColor(0x1A, 0x4E, 0x9C));
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xDA, 0xE0, 0xE8));
    p.setColor(QPalette::Mid, QColor(0xB4, 0xBE, 0xCA));
    p.setColor(QPalette::Dark, QColor(0x8C, 0x98, 0xA6));
    p.setColor(QPalette::Shadow, QColor(0x5A, 0x64, 0x70));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8A, 0x94, 0xA0));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8A, 0x94, 0xA0));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9A, 0xA4, 0xB0));
    return p;
}

// Tahoma where it exists, otherwise the nearest sans-serif; the font database resolves
// the list when text is first drawn, so the start does not wait for it.
QFont programFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

// Fusion, with the frame of a group box drawn rather than stretched from Fusion's picture:
// decoding that picture makes Qt load every image format plugin it has, which the login
// window, the first window with a group box, would otherwise wait for before it shows.
class SilverStyle : public QProxyStyle
{
public:
    SilverStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameGroupBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Where Fusion puts the frame: below the title, or near the top without one.
        const int margin = 3;
        int top = margin;
        const auto *box = qobject_cast<const QGroupBox *>(widget);
        if (!box || box->isCheckable() || !box->title().isEmpty())
            top += qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height());
        const QRectF frame = QRectF(option->rect.adjusted(0, top, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(option->palette.color(QPalette::Window).darker(125));
        painter->setBrush(QColor(255, 255, 255, 40));
        painter->drawRoundedRect(frame, 2.5, 2.5);
        painter->restore();
    }
};

} // namespace

void Skin::apply(QApplication &app)
{
    app.setStyle(new SilverStyle);
    app.setPalette(silverPalette());
    app.setFont(programFont());
}

bool Skin::activateTurkishTexts()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *candidate = new QTranslator(qApp);
    if (!candidate->load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}
