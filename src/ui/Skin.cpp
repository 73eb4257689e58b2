#include "Skin.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyleFactory>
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

} // namespace

void Skin::apply(QApplication &app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
