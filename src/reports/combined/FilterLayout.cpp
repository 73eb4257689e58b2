/*
 * Builds the filter panel, its currency and paid-state editors, and the caption layouts the
 * combined reports share; the editors write straight into the filter record they are given, under
 * the field names the statement's select reads.
 */
#include "FilterLayout.h"

#include "PictureComboEditor.h"

#include <QBoxLayout>
#include <QLabel>

namespace FilterLayout {

QWidget *panel(QWidget *parent)
{
    // Auto-filled with the palette's Base colour set as its Window colour, so the panel paints in
    // the colour of an editor's background.
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, white.color(QPalette::Base));
    panel->setPalette(white);
    return panel;
}

PictureComboEditor *currencyEditor(RecordSet *filter, QWidget *parent)
{
    auto *editor = new PictureComboEditor(filter, QStringLiteral("PARA_BIRIMI"), parent);
    editor->setObjectName(QStringLiteral("currencyEditor"));
    editor->addTexts({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"), QStringLiteral("GP")});
    editor->setClearOnDelete(true);
    return editor;
}

PictureComboEditor *paidEditor(RecordSet *filter, QWidget *parent)
{
    auto *editor = new PictureComboEditor(filter, QStringLiteral("ODEME"), parent);
    editor->setObjectName(QStringLiteral("paidEditor"));
    // TÜMÜ stores null, which the statement takes as no paid condition.
    editor->addValue(QStringLiteral("TÜMÜ"), QVariant());
    editor->addValue(QStringLiteral("ÖDENDİ"), 1);
    editor->addValue(QStringLiteral("ÖDENMEDİ"), 0);
    editor->setClearOnDelete(true);
    return editor;
}

QBoxLayout *labelAbove(const QString &caption, QWidget *editor)
{
    // The label goes on the editor's parent widget, so the editor must already sit on its panel
    // when this is called.
    auto *label = new QLabel(caption, editor->parentWidget());
    label->setBuddy(editor);
    auto *pair = new QVBoxLayout;
    pair->setSpacing(2);
    pair->addStretch(1);
    pair->addWidget(label);
    pair->addWidget(editor);
    pair->addStretch(1);
    return pair;
}

QBoxLayout *labelBeside(const QString &caption, QWidget *editor, int captionWidth)
{
    auto *label = new QLabel(caption, editor->parentWidget());
    label->setBuddy(editor);
    label->setFixedWidth(captionWidth);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(4);
    pair->addWidget(label);
    pair->addWidget(editor);
    return pair;
}

} // namespace FilterLayout
