#pragma once

#include <QString>

class PictureComboEditor;
class QBoxLayout;
class QWidget;
class RecordSet;

// The filter editors and panel the two combined reports share.
namespace FilterLayout {

// A panel in the window colour (white), for the filters.
QWidget *panel(QWidget *parent);

// "Para Birimi": the four currency codes, shown as they are stored.
PictureComboEditor *currencyEditor(RecordSet *filter, QWidget *parent);
// "Ödeme": "TÜMÜ" sets no paid condition, "ÖDENDİ" stores 1, "ÖDENMEDİ" 0.
PictureComboEditor *paidEditor(RecordSet *filter, QWidget *parent);

// The caption over its editor, or beside it; the caption is the editor's buddy.
QBoxLayout *labelAbove(const QString &caption, QWidget *editor);
QBoxLayout *labelBeside(const QString &caption, QWidget *editor, int captionWidth);

} // namespace FilterLayout
