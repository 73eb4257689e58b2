#pragma once

#include <QTabWidget>

// The page control of the definitions windows: a page per tab, the tabs all of one width
// (wider only where a caption needs it, as with a font broader than Tahoma), so that the
// captions are never cut.
class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(int tabWidth, QWidget *parent = nullptr);
};
