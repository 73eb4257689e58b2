/*
 * Replaces the widget's tab bar with one that gives every tab the same width and never elides or
 * stretches a caption.
 */
#include "PageControl.h"

#include <QTabBar>

#include <algorithm>

namespace {

class FixedWidthTabBar : public QTabBar
{
public:
    FixedWidthTabBar(int width, QWidget *parent) : QTabBar(parent), m_width(width) {}

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        // Every tab takes the largest of the given width and each tab's natural width; with 80
        // given and captions needing 70 and 95, all tabs get 95.
        int width = m_width;
        for (int tab = 0; tab < count(); ++tab)
            width = std::max(width, QTabBar::tabSizeHint(tab).width());
        size.setWidth(width);
        return size;
    }
    // The minimum is reported as the same size, so the bar cannot squeeze a tab below it.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

private:
    int m_width;
};

} // namespace

PageControl::PageControl(int tabWidth, QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new FixedWidthTabBar(tabWidth, this));
    tabBar()->setElideMode(Qt::ElideNone);
    tabBar()->setExpanding(false);
}
